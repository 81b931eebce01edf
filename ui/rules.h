#pragma once

#include "model/units.h"
#include "ui/tabindexes.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

namespace ombrelix::model {
struct ModelState;
}
class QLineEdit;

namespace ombrelix::ui {

class MessageBoxes;

// The entry boxes' leave rules as plain functions: a box's text goes in, the record is written,
// and what the box must show and say comes out. The pages apply the outcome to their widgets.
struct RuleOutcome {
    enum class Message { None, Warn, Question };
    enum class FocusBack { No, Yes, OnNo };

    std::optional<QString> text;      // the box's new text, set before any message
    std::optional<QString> textAfter; // the box's text once the message has been answered
    Message message = Message::None;
    QString messageText;
    std::optional<int> tabToFront; // the page brought to the front before the message
    FocusBack focusBack = FocusBack::No;
};

// Hydro page. GrdwtrVel1 stores Vel1Entered and runs ConvertVel1 with the list's index.
RuleOutcome LeaveGrdwtrVel1(const QString& text, model::ModelState& state, int vel1UnitIndex,
                            const QLocale& locale);
RuleOutcome LeaveConductivityBox(const QString& text, const QLocale& locale);
RuleOutcome LeaveGradientBox(const QString& text, const QLocale& locale);
RuleOutcome LeavePorosityBox(const QString& text, const QLocale& locale);
// The warning for an Option 2 calculation refused for a problem, in the words the box's own
// leave rule uses; porosityText tells a zero porosity from one that is no number.
QString Vel2ProblemMessage(model::Vel2Problem problem, const QString& porosityText,
                           const QLocale& locale);

// Well Data page. The distance rule stores DistanceCm and Reliability whatever the answer to
// its question; relyCaption is the new caption of RelyNumber.
struct DistanceOutcome {
    RuleOutcome rule;
    std::optional<QString> relyCaption;
};
DistanceOutcome LeaveDistanceBox(const QString& text, model::ModelState& state,
                                 const QLocale& locale);
RuleOutcome LeaveHistoricalBox(const QString& text, model::ModelState& state,
                               const QLocale& locale);
RuleOutcome LeaveRecentResultsBox(const QString& text, model::ModelState& state,
                                  const QLocale& locale);
RuleOutcome LeaveDateBox(const QString& text, const QLocale& locale);

// The reliability of a calibration well d feet from the source, in per cent; distances so small
// that the formula leaves the 32-bit range give its lowest value.
int ReliabilityPercent(double feet);

// Customize Action Levels dialog: one rule for both boxes, on the dialog's own level.
RuleOutcome LeaveActionLevelBox(const QString& text, double& level, const QLocale& locale);

// Applies an outcome to its box: the new text, then (when announce is true) the page to the front,
// the message, the text after it, and the whole text selected with the focus back in the box.
// Without announce only the texts change. True when the focus was taken back.
bool ApplyRuleOutcome(QLineEdit* box, const RuleOutcome& outcome, bool announce,
                      MessageBoxes& messages, const std::function<void(int)>& bringTabToFront);
// Selects a box's whole text and gives it the focus.
void FocusBack(QLineEdit* box);

} // namespace ombrelix::ui
