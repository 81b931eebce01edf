#pragma once

#include "model/base/fields.h"
#include "model/base/modelstate.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

namespace ombrelix::model {

enum class Contaminant { Mtbe, Tba };

// A message the run shows, in the order it shows them.
struct RunMessage {
    // Warn: exclamation, "Ombrelix"; InputError: no icon; Question: Yes and No (entry rules only)
    enum class Kind { Warn, InputError, Question };
    Kind kind;
    QString text;
    bool operator==(const RunMessage&) const = default;
};

// What the run needs of the window's controls and of the clock.
struct RunInputs {
    bool option1Selected = false;
    Contaminant contaminant = Contaminant::Mtbe;
    QString highestDateText; // HighestDateBox
    QString recentDateText;  // RecentDateBox
    QDate today;
    QLocale locale;
};

// Texts for the Results page's boxes; a box whose member is empty keeps its text.
struct RunTexts {
    std::optional<QString> finalDistance;
    std::optional<QString> finalWidth;
    std::optional<QString> expirationDate;
    std::optional<QString> currentDate;
    std::optional<QString> yearsLeft;
};

// Why a run stopped before computing anything. Entry: a box or list it reads holds what its
// rule refuses.
enum class Refusal { Entry, Velocity, NoVelocity, ActionLevel, PlumeTooLong };

struct RunOutcome {
    std::vector<RunMessage> messages;
    std::optional<Field> bringForward; // the velocity's field when the velocity is refused
    std::optional<Refusal> refusal;
    RunTexts texts;
};

// The exact texts of the run's messages.
QString ZeroVelocityMessage();
QString LowVelocityMessage();
QString HighVelocityMessage();
QString NoVelocityMessage();
QString UnusableActionLevelMessage(Contaminant contaminant);
QString PlumeTooLongMessage();
QString PeakExpirationMessage();
QString RecentExpirationMessage();
QString DateOrderMessage();

// The model needs a peak followed by a later result: the date-order message when both date
// texts read as dates and the most recent is dated on or before the highest.
std::optional<RunMessage> CheckDateOrder(const QString& highestDateText,
                                         const QString& recentDateText, const QLocale& locale);

// Copies the chosen option's velocity into Velocity and refuses an unusable one, setting
// VelocityRejected; the message to show, if any.
std::optional<RunMessage> CheckVelocity(ModelState& state, bool option1Selected);
// The date steps: PeakExpiration from HighestDateBox, RecentExpiration from RecentDateBox.
// On failure the date keeps its value and the message is returned.
std::optional<RunMessage> ComputePeakExpiration(ModelState& state, const QString& highestDateText,
                                                const QLocale& locale);
std::optional<RunMessage> ComputeRecentExpiration(ModelState& state, const QString& recentDateText,
                                                  const QLocale& locale);
// Empties every quantity a run computes, so that nothing of an earlier run can stand in for a
// step that fails.
void ClearRunResults(ModelState& state);
// The texts of ExpirationDate, CurrentDate and YearsLeft (the other members stay empty).
RunTexts ShowExpiration(const ModelState& state, QDate today, const QLocale& locale);

// The RUN command after the action levels have been re-read into the record: the velocity
// check, the source mass, the plume's extent and the expiration dates.
RunOutcome RunModel(ModelState& state, const RunInputs& inputs);

// The calibration dates as RUN reads them from their boxes (nothing: the box holds no date).
struct RunDates {
    std::optional<QDate> highest;
    std::optional<QDate> recent;
};

// What RUN's arithmetic did, without its texts: the refusal and the velocity's message with it,
// and which date step failed.
struct RunSteps {
    std::optional<Refusal> refusal;
    std::optional<RunMessage> velocityMessage;
    bool peakDateFailed = false;
    bool recentDateFailed = false;
};

// RUN's arithmetic on the record with the dates already read; RunModel is this and its texts,
// so many runs on numbers compute exactly what RUN computes.
RunSteps RunModelSteps(ModelState& state, bool option1Selected, Contaminant contaminant,
                       const RunDates& dates);

} // namespace ombrelix::model
