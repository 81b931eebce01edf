#include "ui/entry/mnemonics.h"

#include <QEvent>
#include <QPushButton>
#include <QShortcutEvent>

namespace ombrelix::ui {

namespace {

class LeaveFirst : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || event->type() != QEvent::Shortcut ||
            static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return false;
        button->setFocus(Qt::ShortcutFocusReason);
        if (button->hasFocus())
            button->click();
        return true;
    }
};

} // namespace

void MakeMnemonicsLeaveFirst(QWidget* window)
{
    auto* filter = new LeaveFirst(window);
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (!button->shortcut().isEmpty())
            button->installEventFilter(filter);
    }
}

} // namespace ombrelix::ui
