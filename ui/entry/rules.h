#pragma once

#include "model/rules.h"

#include <functional>
#include <optional>

class QLineEdit;

namespace ombrelix::ui {

class MessageBoxes;

// The tab holding a field's control.
int TabOf(model::Field field);
// The tab an outcome brings to the front before its message, if any.
std::optional<int> TabToFront(const model::RuleOutcome& outcome);

// Applies an outcome to its box: the new text, then (when announce is true) the page to the front,
// the message, the text after it, and the whole text selected with the focus back in the box.
// Without announce only the texts change. True when the focus was taken back.
bool ApplyRuleOutcome(QLineEdit* box, const model::RuleOutcome& outcome, bool announce,
                      MessageBoxes& messages, const std::function<void(int)>& bringTabToFront);
// Selects a box's whole text and gives it the focus.
void FocusBack(QLineEdit* box);

} // namespace ombrelix::ui
