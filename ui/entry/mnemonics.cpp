#include "ui/entry/mnemonics.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeySequence>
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

// Chooses an option from its frame's letter, and keeps the option button's copy of the letter
// enabled exactly while the frame is not.
class ChooseOption : public QObject {
public:
    ChooseOption(QGroupBox* frame, QAbstractButton* option, QWidget* firstBox)
        : QObject(frame), m_frame(frame), m_option(option), m_firstBox(firstBox)
    {
        m_optionShortcut = option->grabShortcut(QKeySequence::mnemonic(frame->title()));
        frame->installEventFilter(this);
        option->installEventFilter(this);
        follow();
    }

    void choose()
    {
        m_option->setFocus(Qt::ShortcutFocusReason);
        if (!m_option->hasFocus())
            return;
        if (!m_option->isChecked())
            m_option->click();
        focusFirstBox();
    }

    void focusFirstBox()
    {
        if (m_option->hasFocus() && m_option->isChecked() && m_firstBox->isEnabled())
            m_firstBox->setFocus(Qt::ShortcutFocusReason);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_frame && event->type() == QEvent::EnabledChange)
            follow();
        if (event->type() != QEvent::Shortcut)
            return false;
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (watched == m_option && shortcut->shortcutId() != m_optionShortcut)
            return false;
        if (!shortcut->isAmbiguous())
            choose();
        return true;
    }

private:
    void follow() { m_option->setShortcutEnabled(m_optionShortcut, !m_frame->isEnabled()); }

    QGroupBox* m_frame;
    QAbstractButton* m_option;
    QWidget* m_firstBox;
    int m_optionShortcut = 0;
};

} // namespace

void MakeOptionFrameMnemonic(QGroupBox* frame, QAbstractButton* option, QWidget* firstBox)
{
    auto* chooser = new ChooseOption(frame, option, firstBox);
    // A click or the space bar chooses too; the arrow keys move the choice but keep the focus on
    // the option buttons, which take it back after the click.
    QObject::connect(option, &QAbstractButton::clicked, chooser, &ChooseOption::focusFirstBox);
}

void MakeMnemonicsLeaveFirst(QWidget* window)
{
    auto* filter = new LeaveFirst(window);
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (!button->shortcut().isEmpty())
            button->installEventFilter(filter);
    }
}

} // namespace ombrelix::ui
