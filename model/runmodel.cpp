/*
 * Runs the plume calculation on a ModelState and phrases its results for display. RunModelSteps
 * does the arithmetic: it empties earlier results, checks velocity and action level, then works
 * out peak time, source mass, plume extent, final time and expiration dates, later steps using
 * what earlier ones left in the record. RunModel reads the dates, calls it and turns its flags
 * into messages, box texts and the field to bring forward. Lengths are in centimetres when divided
 * by the velocity in cm/s, so times are in seconds and become days only for the dates.
 */
#include "model/runmodel.h"

#include "model/base/units.h"
#include "model/plume/plume.h"
#include "model/text/textnumbers.h"

#include <cmath>

namespace ombrelix::model {

namespace {

RunMessage Warn(QString text)
{
    return {RunMessage::Kind::Warn, std::move(text)};
}

RunMessage InputError(QString text)
{
    return {RunMessage::Kind::InputError, std::move(text)};
}

// The result refers into the record itself, and RunModelSteps holds it while writing other
// members, so state has to outlive it.
const Value& ActionLevelOf(const ModelState& state, Contaminant contaminant)
{
    return contaminant == Contaminant::Mtbe ? state.MtbeActionLevel : state.TbaActionLevel;
}

// Empty (no date) is earlier than any date.
bool IsLater(const Value& a, const Value& b)
{
    // Equal dates give false, as do two empty ones. RunModelSteps then takes RecentExpiration,
    // which is the same date in the first case and empty in the second.
    const std::optional<QDate> da = a.toDate();
    const std::optional<QDate> db = b.toDate();
    if (!da)
        return false;
    return !db || *da > *db;
}

} // namespace

QString ZeroVelocityMessage()
{
    return QStringLiteral("Ground water velocity cannot equal zero");
}

QString LowVelocityMessage()
{
    return QStringLiteral(
        " Ground water velocity must be greater than .001 ft/year (1E-09 cm/sec)");
}

QString HighVelocityMessage()
{
    return QStringLiteral(" Ground water velocity must be less than 5170 ft/yr (5E-03 cm/sec)");
}

QString NoVelocityMessage()
{
    return QStringLiteral("You must enter ground water velocity before running the model.");
}

QString UnusableActionLevelMessage(Contaminant contaminant)
{
    return QStringLiteral("The Action Level for %1 must be greater than zero. Change it with the "
                          "CUSTOMIZE button.")
        .arg(contaminant == Contaminant::Mtbe ? QStringLiteral("MTBE") : QStringLiteral("TBA"));
}

QString PlumeTooLongMessage()
{
    return QStringLiteral("These inputs give a plume too long to compute. Please review your "
                          "input data and/or Action Level value.");
}

QString PeakExpirationMessage()
{
    return QStringLiteral("        The Expiration date for the CEA is not valid.") + QChar(13) +
           QStringLiteral("Please review all your input data and/or Action Level value.");
}

QString RecentExpirationMessage()
{
    return QStringLiteral(
        "The Expiration date for the CEA is not valid. Please review your input data.");
}

QString DateOrderMessage()
{
    return QStringLiteral(
        "The most recent result must be dated after the highest historical result.");
}

// Two results of the same day are refused as well. When either text does not read as a date there
// is nothing to compare, and the check passes.
std::optional<RunMessage> CheckDateOrder(const QString& highestDateText,
                                         const QString& recentDateText, const QLocale& locale)
{
    const std::optional<QDate> highest = ReadDate(highestDateText, locale);
    const std::optional<QDate> recent = ReadDate(recentDateText, locale);
    if (highest && recent && *recent <= *highest)
        return Warn(DateOrderMessage());
    return std::nullopt;
}

// Velocity is written even when it is then refused. VelocityRejected is only set to 1 here, not
// back to 0, so the caller has to reset it beforehand.
std::optional<RunMessage> CheckVelocity(ModelState& state, bool option1Selected)
{
    state.Velocity = option1Selected ? state.Vel1CmSec : state.Vel2CmSec;
    const double v = state.Velocity.toDouble();
    // Tested before the lower limit, which a zero would also fail, so that it gets its own
    // message.
    if (v == 0) {
        state.VelocityRejected = Value::whole16(1);
        return Warn(ZeroVelocityMessage());
    }
    // Negative velocities end here too. Both limits are inclusive: exactly 1E-09 and exactly 5E-03
    // cm/s pass.
    if (v < 0.000000001) {
        state.VelocityRejected = Value::whole16(1);
        return Warn(LowVelocityMessage());
    }
    if (!(v <= 0.005)) { // a NaN is refused as well
        state.VelocityRejected = Value::whole16(1);
        return Warn(HighVelocityMessage());
    }
    return std::nullopt;
}

namespace {

std::optional<RunMessage> PeakExpirationOf(ModelState& state, std::optional<QDate> highest)
{
    // The days the plume needs from the well to its final length. With a PeakTime of 3E7 s and a
    // FinalTime of 9E7 s, n is 6E7 / 86400, about 694 days. It is negative when the final length
    // falls short of the well.
    const double n = (state.FinalTime.toDouble() - state.PeakTime.toDouble()) / 86400.0;
    const std::optional<QDate> date = AddDaysToDate(highest, n);
    if (!date)
        return InputError(PeakExpirationMessage());
    state.PeakExpiration = Value::date(*date);
    return std::nullopt;
}

std::optional<RunMessage> RecentExpirationOf(ModelState& state, std::optional<QDate> recent)
{
    // The anchor is sought one unit below the recent result, so 50 looks for the time that belongs
    // to 49. That time then takes the place PeakTime has in the peak calculation.
    const float threshold = state.RecentConc.toSingle() - 1.0f;
    const std::optional<double> hit = FindRecentAnchorTime(state, threshold);
    if (!hit)
        return InputError(RecentExpirationMessage());
    const double n = (state.FinalTime.toDouble() - *hit) / 86400.0;
    const std::optional<QDate> date = AddDaysToDate(recent, n);
    if (!date)
        return InputError(RecentExpirationMessage());
    state.RecentExpiration = Value::date(*date);
    return std::nullopt;
}

} // namespace

// FinalTime and PeakTime must already be in the record. RunModelSteps bypasses this form and
// passes dates read earlier, so repeated runs do not parse the texts again.
std::optional<RunMessage> ComputePeakExpiration(ModelState& state, const QString& highestDateText,
                                                const QLocale& locale)
{
    return PeakExpirationOf(state, ReadDate(highestDateText, locale));
}

std::optional<RunMessage> ComputeRecentExpiration(ModelState& state, const QString& recentDateText,
                                                  const QLocale& locale)
{
    return RecentExpirationOf(state, ReadDate(recentDateText, locale));
}

// Entries such as DistanceCm, the concentrations and both options' velocities stay, and so does
// VelocityRejected. A newly computed quantity has to be emptied here as well, or a refused run
// would keep its old value.
void ClearRunResults(ModelState& state)
{
    state.Velocity = Value();
    state.PeakTime = Value();
    state.SourceMass = Value();
    state.LengthCoef = Value();
    state.PlumeLength = 0;
    state.PlumeWidth = 0;
    state.FinalTime = Value();
    state.PeakExpiration = Value();
    state.RecentExpiration = Value();
    state.Expiration = Value();
}

RunTexts ShowExpiration(const ModelState& state, QDate today, const QLocale& locale)
{
    RunTexts texts;
    texts.currentDate = LongDateText(today, locale);
    const std::optional<QDate> expiration = state.Expiration.toDate();
    if (!expiration) {
        // An empty string clears the box; an empty optional would leave the previous run's date
        // standing there.
        texts.expirationDate = QString();
        texts.yearsLeft = QString();
        return texts;
    }
    texts.expirationDate = LongDateText(*expiration, locale);
    // A tenth of a 365-day year is 36.5 days. An expiration 1000 days ahead gives 27.4, rounded to
    // 27 tenths and shown as 2.7 years; one already past gives a negative number.
    const qint64 days = today.daysTo(*expiration);
    // Dates span under 4 million days, so the tenths always fit 64 bits.
    const std::int64_t tenths = *RoundHalfEven(double(days) / 36.5);
    // Tenths within 16 bits, up to 3276.7 years, are divided and written in single precision,
    // larger ones in double.
    if (tenths >= INT16_MIN && tenths <= INT16_MAX)
        texts.yearsLeft = NumberText(static_cast<float>(tenths) / 10.0f, locale);
    else
        texts.yearsLeft = NumberText(double(tenths) / 10.0, locale);
    return texts;
}

RunSteps RunModelSteps(ModelState& state, bool option1Selected, Contaminant contaminant,
                       const RunDates& dates)
{
    RunSteps steps;
    ClearRunResults(state);
    // ClearRunResults leaves this flag alone, so without the reset a single refused velocity would
    // make each later run stop as well.
    state.VelocityRejected = Value::whole16(0);
    steps.velocityMessage = CheckVelocity(state, option1Selected);
    if (state.VelocityRejected.toDouble() == 1) {
        steps.refusal = Refusal::Velocity;
        return steps;
    }
    // Comes after the velocity check, so a velocity refused there is reported as such even when
    // VelocityReady is 0.
    if (state.VelocityReady.toDouble() == 0) {
        steps.refusal = Refusal::NoVelocity;
        return steps;
    }

    const Value& actionLevel = ActionLevelOf(state, contaminant);
    const double level = actionLevel.toDouble();
    // Written as a negation so that a NaN level is refused together with zero and negative ones.
    if (!(level > 0) || !std::isfinite(1296.7 * std::pow(level, -0.5057))) {
        steps.refusal = Refusal::ActionLevel;
        return steps;
    }

    // A plume too long to hold changes nothing: the extent stores nothing then, and the peak
    // time and source mass stored before it are put back.
    const Value peakTimeBefore = state.PeakTime;
    const Value sourceMassBefore = state.SourceMass;
    const double u = state.Velocity.toDouble();
    // CheckVelocity has refused velocities below 1E-09, so u cannot be zero in this division or in
    // the one for FinalTime.
    state.PeakTime = Value::real(state.DistanceCm.toDouble() / u);
    ComputeSourceMass(state);
    if (!ComputePlumeExtent(state, actionLevel)) {
        state.PeakTime = peakTimeBefore;
        state.SourceMass = sourceMassBefore;
        steps.refusal = Refusal::PlumeTooLong;
        return steps;
    }

    state.FinalTime = Value::real((double(state.PlumeLength) * CmPerFoot) / u);

    // A failed date does not refuse the run: the flag is kept for a message, and the plume's
    // length and width are still reported.
    steps.peakDateFailed = PeakExpirationOf(state, dates.highest).has_value();
    // A recent result below the action level leaves the peak date to decide alone; otherwise the
    // later of the two dates counts. With a level of 70, a result of 40 takes the peak date, while
    // exactly 70 goes to the comparison.
    if (state.RecentConc.toDouble() < actionLevel.toDouble()) {
        state.Expiration = state.PeakExpiration;
    } else {
        steps.recentDateFailed = RecentExpirationOf(state, dates.recent).has_value();
        state.Expiration = IsLater(state.PeakExpiration, state.RecentExpiration)
                               ? state.PeakExpiration
                               : state.RecentExpiration;
    }
    return steps;
}

RunOutcome RunModel(ModelState& state, const RunInputs& inputs)
{
    RunOutcome outcome;
    const RunDates dates{ReadDate(inputs.highestDateText, inputs.locale),
                         ReadDate(inputs.recentDateText, inputs.locale)};
    const RunSteps steps = RunModelSteps(state, inputs.option1Selected, inputs.contaminant, dates);
    const Field velocityField =
        inputs.option1Selected ? Field::Velocity : Field::CalculatedVelocity;
    // Added ahead of the switch, which is why the Velocity case below only names the field.
    if (steps.velocityMessage)
        outcome.messages.push_back(*steps.velocityMessage);
    outcome.refusal = steps.refusal;
    if (steps.refusal) {
        switch (*steps.refusal) {
        case Refusal::Velocity:
            outcome.bringForward = velocityField;
            break;
        case Refusal::NoVelocity:
            outcome.messages.push_back(Warn(NoVelocityMessage()));
            outcome.bringForward = velocityField;
            break;
        case Refusal::ActionLevel:
            outcome.messages.push_back(Warn(UnusableActionLevelMessage(inputs.contaminant)));
            break;
        case Refusal::PlumeTooLong:
            outcome.messages.push_back(Warn(PlumeTooLongMessage()));
            break;
        // RunModelSteps does not return this value; Site::run sets it when an entry is refused
        // before the model is reached.
        case Refusal::Entry:
            break;
        }
        return outcome;
    }
    outcome.texts.finalDistance = NumberText(double(state.PlumeLength), inputs.locale);
    outcome.texts.finalWidth = NumberText(double(state.PlumeWidth), inputs.locale);
    if (steps.peakDateFailed)
        outcome.messages.push_back(InputError(PeakExpirationMessage()));
    if (steps.recentDateFailed)
        outcome.messages.push_back(InputError(RecentExpirationMessage()));

    const RunTexts shown = ShowExpiration(state, inputs.today, inputs.locale);
    // Copied one by one, because assigning the whole of shown would wipe the distance and width
    // set above, which ShowExpiration leaves empty.
    outcome.texts.expirationDate = shown.expirationDate;
    outcome.texts.currentDate = shown.currentDate;
    outcome.texts.yearsLeft = shown.yearsLeft;
    return outcome;
}

} // namespace ombrelix::model
