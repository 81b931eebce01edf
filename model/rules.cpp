/*
 * Turns the text of an entry box into what the model stores and what the box shows next. Numeric
 * text passes through FiniteNumber, is rewritten as the text of its absolute value and read back
 * from it, so a stored number matches that text rather than the raw entry. Messages and new texts
 * travel in a RuleOutcome; the velocity, distance and concentration rules also write into
 * ModelState, and the action level rule into its caller's level. Text that is no usable number
 * returns before anything is stored. The recent concentration is compared with PeakConc, so the
 * rule for the highest one has to run first.
 */
#include "model/rules.h"

#include "model/base/modelstate.h"
#include "model/text/textnumbers.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace ombrelix::model {

namespace {

const QString ConductivityMessage = QStringLiteral("Conductivity must be a number");
const QString VelocityOverflowMessage = QStringLiteral(
    "The calculated ground water velocity is too large. Please review the hydraulic conductivity, "
    "hydraulic gradient and porosity.");
const QString GradientMessage = QStringLiteral("The Hydraulic Gradient must be a number");
const QString PorosityMessage = QStringLiteral("Porosity must be a number");
const QString ZeroPorosityMessage = QStringLiteral(
    "Porosity cannot equal zero. Input a number greater than zero but less than one.");

// The number a box holds, or nothing when it is no number or too large to be finite.
std::optional<double> FiniteNumber(const QString& text, const QLocale& locale)
{
    if (!IsNumberText(text, locale))
        return std::nullopt;
    const double value = TextToNumber(text, locale);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// The outcome leaves text and textAfter empty, so the box keeps what was typed unless the caller
// fills them afterwards. Focus returns to the box by default; only the distance question asks for
// something else.
RuleOutcome Announce(RuleOutcome::Message kind, const QString& message, std::optional<Field> field,
                     RuleOutcome::FocusBack focus = RuleOutcome::FocusBack::Yes)
{
    RuleOutcome out;
    out.message = kind;
    out.messageText = message;
    out.bringForward = field;
    out.focusBack = focus;
    return out;
}

// With text and textAfter both empty, Site::leave recognises this message as a refusal and forgets
// the last text it had accepted for the box.
RuleOutcome NotANumber(const QString& message, std::optional<Field> field)
{
    return Announce(RuleOutcome::Message::Warn, message, field);
}

// The text of the absolute value of a box's number, as the boxes rewrite it when left.
QString AbsoluteText(double value, const QLocale& locale)
{
    return NumberText(std::fabs(value), locale);
}

// A concentration's single-precision value; nothing beyond the single range.
std::optional<float> SingleOf(const QString& text, const QLocale& locale)
{
    // A number well inside the double range can still be too large here: 1E39 is a finite double
    // but lies beyond the largest float, about 3.4E38.
    const float value = TextToSingle(text, locale);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

RuleOutcome LeaveGrdwtrVel1(const QString& text, ModelState& state, int vel1UnitIndex,
                            const QLocale& locale)
{
    const auto value = FiniteNumber(text, locale);
    if (!value)
        return NotANumber(QStringLiteral("The Ground Water Velocity Must Be a Number"),
                          Field::Velocity);
    const QString entered = AbsoluteText(*value, locale);
    state.Vel1Entered = Value::text(entered);
    // The conversion takes no text, only the record and the unit, so Vel1Entered has to be written
    // first. This is also why leaving the unit list alone can convert again.
    ConvertVel1(state, vel1UnitIndex, locale);
    RuleOutcome out;
    out.text = ScientificText(TextToNumber(entered, locale), locale);
    return out;
}

// Nothing goes into the record here. Conductivity, gradient and porosity are read from their box
// texts when Site::calculateVelocity hands them to CalculateVel2.
RuleOutcome LeaveConductivityBox(const QString& text, const QLocale& locale)
{
    const auto value = FiniteNumber(text, locale);
    if (!value)
        return NotANumber(ConductivityMessage, Field::Conductivity);
    RuleOutcome out;
    out.text = ScientificText(TextToNumber(AbsoluteText(*value, locale), locale), locale);
    return out;
}

RuleOutcome LeaveGradientBox(const QString& text, const QLocale& locale)
{
    const auto value = FiniteNumber(text, locale);
    if (!value)
        return NotANumber(GradientMessage, Field::Gradient);
    RuleOutcome out;
    out.text = AbsoluteText(*value, locale);
    return out;
}

// Zero is warned about but still rewritten, a value up to and including 1 is kept, and a larger
// one is divided by 100: 25 ends as 0.25, while 1 stays 1.
RuleOutcome LeavePorosityBox(const QString& text, const QLocale& locale)
{
    const auto value = FiniteNumber(text, locale);
    if (!value)
        return NotANumber(PorosityMessage, Field::Porosity);
    const QString absolute = AbsoluteText(*value, locale);
    // The tests use the number read back from the rewritten text, so the zero warning and the
    // percentage rule judge what the box will hold, not the raw entry.
    const double porosity = TextToNumber(absolute, locale);
    RuleOutcome out;
    if (porosity == 0) {
        out = Announce(RuleOutcome::Message::Warn, ZeroPorosityMessage, Field::Porosity);
    }
    // Announce returns a whole new outcome, so the text has to be set after the warning; set
    // before it, the rewritten zero would be lost and the box left as typed.
    out.text = absolute;
    // A porosity above 1 is read as a percentage, once only.
    if (porosity > 1)
        out.text = NumberText(porosity / 100, locale);
    return out;
}

// Lets Site::readInputs judge the Option 2 boxes before a run while leaving their texts alone. A
// field other than these three gets no refusal, even when its text is no number.
std::optional<QString> HydroBoxRefusal(Field field, const QString& text, const QLocale& locale)
{
    // The leave rules' own tests, in their order, without the texts they write.
    const auto value = FiniteNumber(text, locale);
    switch (field) {
    case Field::Conductivity:
        if (!value)
            return ConductivityMessage;
        break;
    case Field::Gradient:
        if (!value)
            return GradientMessage;
        break;
    case Field::Porosity:
        if (!value)
            return PorosityMessage;
        if (TextToNumber(AbsoluteText(*value, locale), locale) == 0)
            return ZeroPorosityMessage;
        break;
    default:
        break;
    }
    return std::nullopt;
}

QString Vel2ProblemMessage(Vel2Problem problem, const QString& porosityText, const QLocale& locale)
{
    switch (problem) {
    case Vel2Problem::None:
        break;
    case Vel2Problem::Gradient:
        return GradientMessage;
    case Vel2Problem::Porosity:
        // CalculateVel2 reports one porosity problem for several causes, so the text is examined
        // again to pick the wording. IsNumberText comes first, which keeps TextToNumber away from
        // text that is no number.
        return IsNumberText(porosityText, locale) && TextToNumber(porosityText, locale) == 0
                   ? ZeroPorosityMessage
                   : PorosityMessage;
    case Vel2Problem::Conductivity:
        return ConductivityMessage;
    case Vel2Problem::Overflow:
        return VelocityOverflowMessage;
    }
    return {};
}

// At 58 feet the formula gives about 75.1, returned as 75, which is the limit named by the
// distance rule's question; at 1 foot it gives about -372, raised to 0. The distance must not be
// negative, because pow of a negative base with this exponent is NaN.
int ReliabilityPercent(double feet)
{
    // A percentage: the formula falls below 0 close to the source (and never reaches 100).
    const double percent = std::clamp(100 * (1 - 4.7203 * std::pow(feet, -0.7246)), 0.0, 100.0);
    // The clamped value lies between 0 and 100 and so fits 32 bits, which is why the result is
    // dereferenced without a test.
    return *RoundHalfEvenToInt32(percent);
}

// Only text that is no usable number stops the rule early. A distance under 20 or over 1000 feet
// is warned about and stored all the same.
DistanceOutcome LeaveDistanceBox(const QString& text, ModelState& state, const QLocale& locale)
{
    DistanceOutcome out;
    const auto value = FiniteNumber(text, locale);
    // A distance whose centimetres leave the double range cannot be stored: it is refused
    // like a text.
    if (!value || !std::isfinite(std::fabs(*value) * CmPerFoot)) {
        out.rule = NotANumber(QStringLiteral("Distance Must Be a Number"), Field::Distance);
        return out;
    }
    const QString absolute = AbsoluteText(*value, locale);
    double feet = TextToNumber(absolute, locale);
    using M = RuleOutcome::Message;
    using F = RuleOutcome::FocusBack;
    if (feet < 20) {
        out.rule =
            Announce(M::Warn, QStringLiteral("The well must be at least 20 feet from the source"),
                     Field::Distance);
        // A zero is shown as entered during the message and replaced by 1 after it. The local feet
        // changes too, so the record receives the distance that the box ends up showing.
        if (feet == 0) {
            out.rule.textAfter = QStringLiteral("1");
            feet = 1;
        }
    } else if (feet < 58) {
        // Covers 20 feet up to, but not including, 58. Focus goes back to the box only on the
        // answer No, and the values below are stored before that answer is known.
        out.rule = Announce(M::Question,
                            QStringLiteral("The reliability of the calibration is less than "
                                           "75%. Are you sure you want to use this well?"),
                            Field::Distance, F::OnNo);
    } else if (feet > 1000) {
        out.rule = Announce(
            M::Warn,
            QStringLiteral("The calibration well must be less then 1000 feet from the source"),
            Field::Distance);
    }
    out.rule.text = absolute;
    // Uses feet rather than the parsed value, since a zero has become 1 by now.
    state.Reliability = ReliabilityPercent(feet);
    out.relyCaption = QString::number(state.Reliability);
    state.DistanceCm = Value::real(feet * CmPerFoot);
    return out;
}

namespace {

const QString ConcentrationMessage = QStringLiteral("Concentration Must Be a Number");

// A concentration box's text as the rules store it: the text of its absolute value and that
// text in single precision. Nothing for a text that is no number or leaves the single range.
struct Concentration {
    QString absolute;
    float single;
};

std::optional<Concentration> ReadConcentration(const QString& text, const QLocale& locale)
{
    const auto value = FiniteNumber(text, locale);
    if (!value)
        return std::nullopt;
    const QString absolute = AbsoluteText(*value, locale);
    // The single is read from the absolute text, so the stored value and the text shown come from
    // the same characters.
    const auto single = SingleOf(absolute, locale);
    if (!single)
        return std::nullopt;
    return Concentration{absolute, *single};
}

} // namespace

RuleOutcome LeaveHistoricalBox(const QString& text, ModelState& state, const QLocale& locale)
{
    // Beyond the single range a concentration cannot be stored: refused like a text.
    const auto conc = ReadConcentration(text, locale);
    if (!conc)
        return NotANumber(ConcentrationMessage, Field::Highest);
    state.PeakConc = Value::single(conc->single);
    RuleOutcome out;
    // Written from the double reading of the text, not from PeakConc: as a single, 0.1 is about
    // 0.100000001, and that rounding should not reach the box.
    out.text = StandardText(TextToNumber(conc->absolute, locale), locale);
    return out;
}

RuleOutcome LeaveRecentResultsBox(const QString& text, ModelState& state, const QLocale& locale)
{
    const auto conc = ReadConcentration(text, locale);
    if (!conc)
        return NotANumber(ConcentrationMessage, Field::Recent);
    state.RecentConc = Value::single(conc->single);
    RuleOutcome out;
    // RecentConc is already stored, so a value above the peak is warned about and kept. Equal
    // entries give no warning; comparing two singles matters here, as 0.1 in single precision is
    // greater than 0.1 in double.
    if (conc->single > state.PeakConc.toSingle()) {
        // This warning leaves the page in front as it is.
        out = Announce(RuleOutcome::Message::Warn,
                       QStringLiteral("Most Recent Concentration must be lower than highest "
                                      "Historic Concentration"),
                       std::nullopt);
    }
    out.text = conc->absolute;
    out.textAfter = StandardText(TextToNumber(conc->absolute, locale), locale);
    return out;
}

// No message can come from here, so Site::leave accepts whatever the date box holds. Whether it
// reads as a date is settled during a run by ReadDate.
RuleOutcome LeaveDateBox(const QString& text, const QLocale& locale)
{
    RuleOutcome out;
    out.text = ShortDateText(text, locale);
    return out;
}

// The level belongs to the caller and stays untouched when the text is no number. A zero does
// reach it, and RunModelSteps later refuses to run with a level that is not above zero.
RuleOutcome LeaveActionLevelBox(const QString& text, double& level, const QLocale& locale)
{
    const auto value = FiniteNumber(text, locale);
    if (!value)
        return NotANumber(QStringLiteral("The Action Level Must Be a Number"), std::nullopt);
    RuleOutcome out;
    if (*value == 0) {
        // A zero is warned about and then kept.
        out = Announce(RuleOutcome::Message::Warn,
                       QStringLiteral("The Action Level cannot equal zero. Input a number "
                                      "greater than zero but less than one."),
                       std::nullopt);
    }
    out.textAfter = AbsoluteText(*value, locale);
    level = TextToNumber(*out.textAfter, locale);
    return out;
}

// Counts grapheme boundaries instead of UTF-16 units. An e followed by a combining accent is two
// units but one step, so a count of 1 keeps both, where a plain left(1) would strip the accent.
QString KeepCharacters(const QString& text, int count)
{
    // AdminCharacters gives 0 for a field without a limit, and that would empty the text here, so
    // Site::leave calls this only for fields of the Admin page.
    if (count <= 0)
        return {};
    if (text.size() <= count)
        return text; // never more characters than UTF-16 units
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int kept = 0;
    qsizetype end = 0;
    while (kept < count) {
        const qsizetype next = finder.toNextBoundary();
        // A negative boundary means the text ran out before count characters were found, so
        // nothing is cut.
        if (next < 0)
            return text;
        end = next;
        ++kept;
    }
    return text.left(end);
}

QString CutTextMessage(const QString& text, const QString& kept, int count)
{
    return QStringLiteral("The text \"%1\" is longer than the %2 characters this box keeps; it "
                          "was cut to \"%3\".")
        .arg(text)
        .arg(count)
        .arg(kept);
}

// Site::leave cuts with this count and Site::filled quotes it in its warning, so a changed limit
// reaches both.
int AdminCharacters(Field field)
{
    switch (field) {
    case Field::SiteName:
    case Field::Address:
        return 40;
    case Field::City:
        return 25;
    case Field::County:
        return 10;
    case Field::CaseNumber:
        return 16;
    case Field::UstNumber:
        return 7;
    case Field::Lots:
    case Field::Blocks:
        return 12;
    case Field::LatitudeDegrees:
    case Field::LatitudeMinutes:
    case Field::LongitudeMinutes:
        return 2;
    // Longitudes reach 180 degrees: every site from 100 degrees on needs the third digit.
    case Field::LongitudeDegrees:
        return 3;
    case Field::LatitudeSeconds:
    case Field::LongitudeSeconds:
        return 4;
    default:
        return 0;
    }
}

} // namespace ombrelix::model
