#include "ui/entry/leaveguard.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>

namespace ombrelix::ui {

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

LeaveGuard::LeaveGuard(QWidget* window) : QObject(window), m_window(window)
{
    m_current = window->focusWidget();
    connect(qApp, &QApplication::focusChanged, this, &LeaveGuard::onFocusChanged);
    qApp->installEventFilter(this);
}

LeaveGuard::~LeaveGuard()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void LeaveGuard::watch(QWidget* control, Rule rule)
{
    m_rules.insert(control, std::move(rule));
    m_announced.insert(control, false);
    connect(control, &QObject::destroyed, this, [this, control] {
        m_rules.remove(control);
        m_announced.remove(control);
    });
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        connect(box, &QLineEdit::textEdited, this, [this, control] { rearm(control); });
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        connect(list, &QComboBox::activated, this, [this, control] { rearm(control); });
        if (QLineEdit* edit = list->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, [this, control] { rearm(control); });
    }
}

void LeaveGuard::rearm(QWidget* control)
{
    if (m_announced.contains(control))
        m_announced[control] = false;
}

bool LeaveGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Input that arrives before the event loop turns comes after the page change is over: the
    // pending rule runs first, or the leaves that input makes would find it still pending. Input
    // the rule's message box answered is dropped, as it is when the rule runs in its turn.
    if (m_deferred && !m_running && event->spontaneous() && IsUserInput(event->type()) &&
        runDeferred())
        return true;
    switch (event->type()) {
    case QEvent::FocusOut:
        if (watched->isWidgetType() && m_rules.contains(static_cast<QWidget*>(watched)))
            m_lastLeaveReason = static_cast<QFocusEvent*>(event)->reason();
        break;
    case QEvent::Show:
        // A message box or another window shown by a rule: the press that moved the focus has
        // lost its release to it.
        if (m_running && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            watched != m_window)
            m_otherWindowDuringRule = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_dropPress && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window) {
            m_dropPress = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QWidget* LeaveGuard::currentFocus() const
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == m_window)
        return focus;
    return m_window->focusWidget();
}

bool LeaveGuard::windowHasFocusControls() const
{
    return QApplication::activeWindow() == m_window && !QApplication::activePopupWidget();
}

void LeaveGuard::onFocusChanged(QWidget* old, QWidget* now)
{
    Q_UNUSED(old);
    if (m_running) {
        // A rule's own message box or focus-back: nothing here counts as a leave.
        if (now && now->window() != m_window)
            m_otherWindowDuringRule = true;
        return;
    }
    if (now && now->window() == m_window) {
        QWidget* left = m_current;
        m_current = now;
        if (m_deferred)
            return;
        if (left && left != now && m_rules.contains(left)) {
            if (left->isVisible()) {
                runRule(left, m_lastLeaveReason == Qt::MouseFocusReason);
            } else {
                // Hidden by a page change that is still under way: a rule that brings its page
                // back must wait until the change is over.
                defer(left);
            }
        }
        return;
    }
    // The focus left every control while the window stayed active: a page change hid the
    // control, or the program cleared the focus. The rule runs once that change is complete, so
    // that it can bring its own page back.
    if (!now && m_current && m_rules.contains(m_current) && windowHasFocusControls() && !m_deferred)
        defer(m_current);
}

void LeaveGuard::defer(QWidget* control)
{
    m_deferred = control;
    QMetaObject::invokeMethod(this, &LeaveGuard::runDeferred, Qt::QueuedConnection);
}

bool LeaveGuard::runDeferred()
{
    QWidget* left = m_deferred;
    m_deferred = nullptr;
    if (!left)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus == left)
        return false;
    if (m_running || !windowHasFocusControls() || (focus && focus->window() != m_window)) {
        // Another window holds the focus now; the leave counts when the focus comes back to
        // another control of this window.
        m_current = left;
        return false;
    }
    return runRule(left, false);
}

bool LeaveGuard::runRule(QWidget* control, bool fromMousePress)
{
    const Rule rule = m_rules.value(control);
    const bool announce = !m_announced.value(control, false);
    m_running = true;
    m_otherWindowDuringRule = false;
    const QPointer<QWidget> guarded(control);
    const bool tookBack = rule(announce);
    m_running = false;
    if (guarded && announce)
        m_announced[control] = tookBack;
    m_current = currentFocus();

    if (fromMousePress && (tookBack || m_otherWindowDuringRule)) {
        // The press that moved the focus is delivered right after this returns; its release
        // went to the message box. Drop it, and stop dropping once this event is over.
        m_dropPress = true;
        QMetaObject::invokeMethod(
            this, [this] { m_dropPress = false; }, Qt::QueuedConnection);
    }
    return tookBack || m_otherWindowDuringRule;
}

void LeaveGuard::reset()
{
    m_current = nullptr;
    m_deferred = nullptr;
    for (auto it = m_announced.begin(); it != m_announced.end(); ++it)
        it.value() = false;
}

} // namespace ombrelix::ui
