#pragma once

#include <QDate>
#include <QLocale>
#include <functional>

struct ModelState;
class MessageBoxes;
class LeaveGuard;
class ActionLevelFile;

// What the window's pages share: the one model record, the message boxes, the leave-rule
// dispatcher, the way to bring a tab to the front, the locale and the clock.
struct PageContext {
    ModelState& state;
    MessageBoxes& messages;
    LeaveGuard& leaveGuard;
    ActionLevelFile& levelFile;
    std::function<void(int tabIndex)> bringTabToFront;
    QLocale locale;
    std::function<QDate()> today;
};
