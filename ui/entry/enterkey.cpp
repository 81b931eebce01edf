/*
 * Turns Enter in an entry box into a focus move through an event filter on that box, and makes a
 * window's push buttons answer Enter. Both install functions share Install(), which differs only
 * by whether a target is given.
 */
#include "ui/entry/enterkey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace ombrelix::ui {

namespace {

class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QWidget* box, QWidget* target) : QObject(box), m_box(box), m_target(target) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The keypad's Enter arrives with KeypadModifier set, so that flag is ignored; Shift+Enter
        // and the like pass through untouched.
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::NoModifier)
            return false;
        // The target is null for Enter as Tab, and also once a given target has been destroyed;
        // both fall back to Tab.
        if (m_target) {
            m_target->setFocus(Qt::TabFocusReason);
        } else {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(m_box, &tab);
        }
        return true;
    }

private:
    QWidget* m_box;
    QPointer<QWidget> m_target;
};

void Install(QWidget* box, QWidget* target)
{
    // The first installation wins: a later call with another target changes nothing.
    if (!box || box->property("ombrelixEnterKey").toBool())
        return;
    box->setProperty("ombrelixEnterKey", true);
    box->installEventFilter(new EnterKeyFilter(box, target));
}

} // namespace

void InstallEnterAsTab(QWidget* box)
{
    Install(box, nullptr);
}

void InstallEnterMovesTo(QWidget* box, QWidget* target)
{
    Install(box, target);
}

void MakeEnterPressButtons(QWidget* window)
{
    // An auto-default push button clicks on Return and Enter, also outside a dialog.
    for (QPushButton* button : window->findChildren<QPushButton*>())
        button->setAutoDefault(true);
}

} // namespace ombrelix::ui
