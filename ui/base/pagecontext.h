#pragma once

#include <QDate>
#include <QLocale>
#include <functional>

namespace ombrelix::model {
class Site;
struct ModelState;
} // namespace ombrelix::model
namespace ombrelix::settings {
class ActionLevelFile;
}

namespace ombrelix::ui {

class MessageBoxes;
class LeaveGuard;

// What the window's pages share: the site and its model record, the message boxes, the leave-rule
// dispatcher, the way to bring a tab to the front, the locale and the clock.
struct PageContext {
    model::Site& site;
    model::ModelState& state;
    MessageBoxes& messages;
    LeaveGuard& leaveGuard;
    settings::ActionLevelFile& levelFile;
    std::function<void(int tabIndex)> bringTabToFront;
    QLocale locale;
    std::function<QDate()> today;
    // Called whenever something RUN reads may have changed (a box's text, a list, the option,
    // the contaminant, the action levels), so the Results page can mark old solutions.
    std::function<void()> inputsChanged = {};

    void notifyInputsChanged() const
    {
        if (inputsChanged)
            inputsChanged();
    }
};

} // namespace ombrelix::ui
