#pragma once

#include "model/base/fields.h"
#include "model/base/units.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace ombrelix::model {

struct ModelState;

// The entry boxes' leave rules as plain functions: a box's text goes in, the record is written,
// and what the box must show and say comes out. The window applies the outcome to its widgets.
struct RuleOutcome {
    enum class Message { None, Warn, Question };
    enum class FocusBack { No, Yes, OnNo };

    std::optional<QString> text;      // the box's new text, set before any message
    std::optional<QString> textAfter; // the box's text once the message has been answered
    Message message = Message::None;
    QString messageText;
    std::optional<Field> bringForward; // the field whose page comes to the front first
    FocusBack focusBack = FocusBack::No;
};

// Hydro page. GrdwtrVel1 stores Vel1Entered and runs ConvertVel1 with the list's index.
RuleOutcome LeaveGrdwtrVel1(const QString& text, ModelState& state, int vel1UnitIndex,
                            const QLocale& locale);
RuleOutcome LeaveConductivityBox(const QString& text, const QLocale& locale);
RuleOutcome LeaveGradientBox(const QString& text, const QLocale& locale);
RuleOutcome LeavePorosityBox(const QString& text, const QLocale& locale);
// What the leave rule of Conductivity, Gradient or Porosity says of a text, without rewriting
// it: nothing when the rule accepts the text, else the rule's message.
std::optional<QString> HydroBoxRefusal(Field field, const QString& text, const QLocale& locale);
// The warning for an Option 2 calculation refused for a problem, in the words the box's own
// leave rule uses; porosityText tells a zero porosity from one that is no number.
QString Vel2ProblemMessage(Vel2Problem problem, const QString& porosityText, const QLocale& locale);

// Well Data page. The distance rule stores DistanceCm and Reliability whatever the answer to
// its question; relyCaption is the new caption of RelyNumber.
struct DistanceOutcome {
    RuleOutcome rule;
    std::optional<QString> relyCaption;
};
DistanceOutcome LeaveDistanceBox(const QString& text, ModelState& state, const QLocale& locale);
RuleOutcome LeaveHistoricalBox(const QString& text, ModelState& state, const QLocale& locale);
RuleOutcome LeaveRecentResultsBox(const QString& text, ModelState& state, const QLocale& locale);
RuleOutcome LeaveDateBox(const QString& text, const QLocale& locale);

// The reliability of a calibration well d feet from the source, in per cent from 0 to 100; a
// distance whose formula gives less than 0 has 0.
int ReliabilityPercent(double feet);

// Customize Action Levels dialog: one rule for both boxes, on the dialog's own level.
RuleOutcome LeaveActionLevelBox(const QString& text, double& level, const QLocale& locale);

// The first count user-perceived characters of the text: a character made of several code
// points (a surrogate pair, a letter with combining marks) is kept or dropped whole.
QString KeepCharacters(const QString& text, int count);
// How many characters an Admin box keeps when it is left; 0 for any other field.
int AdminCharacters(Field field);
// The warning for a text from a file or a table that its box cut to kept, count characters:
// typed, the cut is seen in the box; read from a file, it would go unnoticed.
QString CutTextMessage(const QString& text, const QString& kept, int count);

} // namespace ombrelix::model
