#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace ombrelix::ui {

// Runs a control's leave rule when the focus moves from it to another control of the same
// window; not when a message box, a popup or another window takes the focus, and never while a
// rule is already running (a rule that takes the focus back does not make the control the focus
// had reached count as left).
//
// A rule that announced a broken entry and took the focus back is not announced again when the
// control is next left without an edit: it then runs with announce == false, and does its
// rewrite and store but shows nothing and leaves the focus alone.
class LeaveGuard : public QObject {
    Q_OBJECT
public:
    // Returns true when the rule announced a problem and took the focus back.
    using Rule = std::function<bool(bool announce)>;

    explicit LeaveGuard(QWidget* window);
    ~LeaveGuard() override;

    void watch(QWidget* control, Rule rule);
    // Another site is about to be shown: the control holding the focus does not count as left
    // when the focus moves on, and every rule announces again.
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusChanged(QWidget* old, QWidget* now);
    // Runs the rule of a control the focus left because a page change hid it, or because the
    // window's focus was cleared, once the change is over. Returns true when the rule announced
    // a problem or another window took the focus.
    bool runDeferred();
    void defer(QWidget* control);
    bool runRule(QWidget* control, bool fromMousePress);
    // The control the focus is on, or will return to when the window is active again.
    QWidget* currentFocus() const;
    bool windowHasFocusControls() const;
    void rearm(QWidget* control);

    QWidget* m_window;
    QHash<QWidget*, Rule> m_rules;
    QHash<QWidget*, bool> m_announced;
    bool m_running = false;
    // The window's control that holds (or last held) the focus and has not yet been left.
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_deferred;
    bool m_otherWindowDuringRule = false;
    int m_lastLeaveReason = 0;
    // The mouse press that moved the focus is still on its way to its control after a rule
    // answered it with a message box: it is dropped, so the button neither fires nor stays down.
    bool m_dropPress = false;
};

} // namespace ombrelix::ui
