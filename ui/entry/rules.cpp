/*
 * Carries out what a rule decided about a box's entry. ApplyRuleOutcome is the entry point: it
 * writes the texts, asks TabToFront which page the message belongs to, shows the message and works
 * out from the answer whether the focus returns. FocusBack then does the returning.
 */
#include "ui/entry/rules.h"

#include "ui/base/messages.h"
#include "ui/base/tabindexes.h"

#include <QLineEdit>

namespace ombrelix::ui {

int TabOf(model::Field field)
{
    switch (model::PageOf(field)) {
    case model::Page::Admin:
        return AdminTab;
    case model::Page::Hydro:
        return HydroTab;
    case model::Page::WellData:
        return WellDataTab;
    // Leaves the switch for the return below, which also covers a value outside the listed pages.
    case model::Page::Results:
        break;
    }
    return ResultsTab;
}

std::optional<int> TabToFront(const model::RuleOutcome& outcome)
{
    if (!outcome.bringForward)
        return std::nullopt;
    return TabOf(*outcome.bringForward);
}

void FocusBack(QLineEdit* box)
{
    // The box the focus had reached lost it to a message box, which keeps its selection; it is
    // dropped, so that only the box taken back shows one.
    auto* reached = qobject_cast<QLineEdit*>(box->window()->focusWidget());
    if (reached && reached != box)
        reached->deselect();
    box->setFocus(Qt::OtherFocusReason);
    box->setSelection(0, int(box->text().size()));
}

bool ApplyRuleOutcome(QLineEdit* box, const model::RuleOutcome& outcome, bool announce,
                      MessageBoxes& messages, const std::function<void(int)>& bringTabToFront)
{
    if (outcome.text)
        box->setText(*outcome.text);
    bool focusBack = false;
    if (announce && outcome.message != model::RuleOutcome::Message::None) {
        // The optional is tested, not the number in it, so a tab numbered 0 would still be brought
        // forward.
        if (const auto tab = TabToFront(outcome); tab && bringTabToFront)
            bringTabToFront(*tab);
        if (outcome.message == model::RuleOutcome::Message::Question) {
            const bool yes = messages.AskYesNo(outcome.messageText);
            // With OnNo, the answer No gives true and the answer Yes gives false.
            focusBack = outcome.focusBack == model::RuleOutcome::FocusBack::Yes ||
                        (outcome.focusBack == model::RuleOutcome::FocusBack::OnNo && !yes);
        } else {
            messages.Warn(outcome.messageText);
            // A warning has no answer to wait for, so OnNo takes the focus back here just as Yes
            // does.
            focusBack = outcome.focusBack != model::RuleOutcome::FocusBack::No;
        }
    }
    if (outcome.textAfter)
        box->setText(*outcome.textAfter);
    // Comes after the last setText, which would drop the selection.
    if (focusBack)
        FocusBack(box);
    return focusBack;
}

} // namespace ombrelix::ui
