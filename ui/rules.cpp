/*
 * Turns the text of an entry box being left into a RuleOutcome: what the box shows, which message
 * comes up and whether the focus returns. The number rules parse through FiniteNumber and refuse a
 * bad text before they write anything, so a refusal leaves earlier values in place. An accepted
 * number is made absolute, written as text and read back from it, so that later steps work from
 * the number the text holds. The rules touch no widget; ApplyRuleOutcome carries their result out,
 * in an order that matters.
 */
#include "ui/rules.h"

#include "model/modelstate.h"
#include "model/textnumbers.h"
#include "ui/messages.h"

#include <QLineEdit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace ombrelix::ui {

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
    // Asked first, so that the conversion only sees texts that count as numbers in this locale.
    if (!model::IsNumberText(text, locale))
        return std::nullopt;
    const double value = model::TextToNumber(text, locale);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// Leaves text and textAfter unset. A rule that assigns this result to its outcome replaces the
// whole struct, so it has to set the box's texts afterwards or they are lost.
RuleOutcome Announce(RuleOutcome::Message kind, const QString& message, std::optional<int> tab,
                     RuleOutcome::FocusBack focus = RuleOutcome::FocusBack::Yes)
{
    RuleOutcome out;
    out.message = kind;
    out.messageText = message;
    out.tabToFront = tab;
    out.focusBack = focus;
    return out;
}

// Sets no new text, so the box keeps what was typed, ready to be corrected once the warning is
// closed.
RuleOutcome NotANumber(const QString& message, std::optional<int> tab)
{
    return Announce(RuleOutcome::Message::Warn, message, tab);
}

// The text of the absolute value of a box's number, as the boxes rewrite it when left.
QString AbsoluteText(double value, const QLocale& locale)
{
    return model::NumberText(std::fabs(value), locale);
}

// A concentration's single-precision value; nothing beyond the single range.
std::optional<float> SingleOf(const QString& text, const QLocale& locale)
{
    const float value = model::TextToSingle(text, locale);
    // 1e39 is finite as a double but lies beyond the largest float, about 3.4e38, so a second
    // range check is needed here.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

RuleOutcome LeaveGrdwtrVel1(const QString& text, model::ModelState& state, int vel1UnitIndex,
                            const QLocale& locale)
{
    const auto value = FiniteNumber(text, locale);
    if (!value)
        return NotANumber(QStringLiteral("The Ground Water Velocity Must Be a Number"), HydroTab);
    const QString entered = AbsoluteText(*value, locale);
    // ConvertVel1 gets the record and not the number, so the entry has to be stored before the
    // call. The record keeps the plain absolute text, while the box gets the scientific form.
    state.Vel1Entered = model::Value::text(entered);
    ConvertVel1(state, vel1UnitIndex, locale);
    RuleOutcome out;
    out.text = model::ScientificText(model::TextToNumber(entered, locale), locale);
    return out;
}

RuleOutcome LeaveConductivityBox(const QString& text, const QLocale& locale)
{
    const auto value = FiniteNumber(text, locale);
    if (!value)
        return NotANumber(ConductivityMessage, HydroTab);
    RuleOutcome out;
    out.text =
        model::ScientificText(model::TextToNumber(AbsoluteText(*value, locale), locale), locale);
    return out;
}

RuleOutcome LeaveGradientBox(const QString& text, const QLocale& locale)
{
    const auto value = FiniteNumber(text, locale);
    if (!value)
        return NotANumber(GradientMessage, HydroTab);
    RuleOutcome out;
    out.text = AbsoluteText(*value, locale);
    return out;
}

RuleOutcome LeavePorosityBox(const QString& text, const QLocale& locale)
{
    const auto value = FiniteNumber(text, locale);
    if (!value)
        return NotANumber(PorosityMessage, HydroTab);
    const QString absolute = AbsoluteText(*value, locale);
    const double porosity = model::TextToNumber(absolute, locale);
    RuleOutcome out;
    if (porosity == 0) {
        // A zero is warned about but not refused: the text assigned below still goes into the box
        // before the message.
        out = Announce(RuleOutcome::Message::Warn, ZeroPorosityMessage, HydroTab);
    }
    // Set after the branch above, which replaces the whole outcome. An entry of 30 becomes 0.3,
    // and 250 becomes 2.5, which is not divided again in this call.
    out.text = absolute;
    // A porosity above 1 is read as a percentage, once only.
    if (porosity > 1)
        out.text = model::NumberText(porosity / 100, locale);
    return out;
}

QString Vel2ProblemMessage(model::Vel2Problem problem, const QString& porosityText,
                           const QLocale& locale)
{
    switch (problem) {
    case model::Vel2Problem::None:
        break;
    case model::Vel2Problem::Gradient:
        return GradientMessage;
    case model::Vel2Problem::Porosity:
        // The text has to pass as a number before it is compared with zero; otherwise the porosity
        // problem gets the not-a-number wording.
        return model::IsNumberText(porosityText, locale) &&
                       model::TextToNumber(porosityText, locale) == 0
                   ? ZeroPorosityMessage
                   : PorosityMessage;
    case model::Vel2Problem::Conductivity:
        return ConductivityMessage;
    case model::Vel2Problem::Overflow:
        return VelocityOverflowMessage;
    }
    return {};
}

// The result rises with distance: 20 feet gives 46.1, rounded to 46, and 1000 feet gives 97. Below
// about 8.5 feet it is negative, and it is not raised to zero: 1 foot gives -372.
int ReliabilityPercent(double feet)
{
    const double percent = 100 * (1 - 4.7203 * std::pow(feet, -0.7246));
    if (const auto whole = model::RoundHalfEvenToInt32(percent))
        return *whole;
    // Reached when the rounding yields no whole number. For 0 feet the negative power is infinite,
    // so percent is minus infinity and the lowest value is returned.
    return percent < 0 ? std::numeric_limits<std::int32_t>::min()
                       : std::numeric_limits<std::int32_t>::max();
}

DistanceOutcome LeaveDistanceBox(const QString& text, model::ModelState& state,
                                 const QLocale& locale)
{
    DistanceOutcome out;
    const auto value = FiniteNumber(text, locale);
    // A distance whose centimetres leave the double range cannot be stored: it is refused
    // like a text.
    if (!value || !std::isfinite(std::fabs(*value) * model::CmPerFoot)) {
        // Returns before the record is touched: DistanceCm and Reliability keep their values and
        // relyCaption stays unset.
        out.rule = NotANumber(QStringLiteral("Distance Must Be a Number"), WellDataTab);
        return out;
    }
    const QString absolute = AbsoluteText(*value, locale);
    double feet = model::TextToNumber(absolute, locale);
    using M = RuleOutcome::Message;
    using F = RuleOutcome::FocusBack;
    // Below 20 feet warns, 20 up to but not including 58 asks, 58 to 1000 inclusive is silent, and
    // above 1000 warns.
    if (feet < 20) {
        out.rule =
            Announce(M::Warn, QStringLiteral("The well must be at least 20 feet from the source"),
                     WellDataTab);
        // The box shows 0 while the warning is up and 1 afterwards. Changing feet as well makes
        // the record match the final text: 1 foot with a reliability of -372.
        if (feet == 0) {
            out.rule.textAfter = QStringLiteral("1");
            feet = 1;
        }
    } else if (feet < 58) {
        // The limit follows from ReliabilityPercent's formula: 57 feet gives 74.8 per cent and 58
        // gives 75.1. Only the answer No brings the focus back.
        out.rule = Announce(M::Question,
                            QStringLiteral("The reliability of the calibration is less than "
                                           "75%. Are you sure you want to use this well?"),
                            WellDataTab, F::OnNo);
    } else if (feet > 1000) {
        out.rule = Announce(
            M::Warn,
            QStringLiteral("The calibration well must be less then 1000 feet from the source"),
            WellDataTab);
    }
    out.rule.text = absolute;
    // A distance that was warned about is stored too. This uses feet and not the text, because a
    // zero has been replaced by 1.
    state.Reliability = ReliabilityPercent(feet);
    out.relyCaption = QString::number(state.Reliability);
    state.DistanceCm = model::Value::real(feet * model::CmPerFoot);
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
    const auto single = SingleOf(absolute, locale);
    if (!single)
        return std::nullopt;
    return Concentration{absolute, *single};
}

} // namespace

RuleOutcome LeaveHistoricalBox(const QString& text, model::ModelState& state, const QLocale& locale)
{
    // Beyond the single range a concentration cannot be stored: refused like a text.
    const auto conc = ReadConcentration(text, locale);
    if (!conc)
        return NotANumber(ConcentrationMessage, WellDataTab);
    // LeaveRecentResultsBox compares with this value, so it has to be in the record before that
    // rule runs.
    state.PeakConc = model::Value::single(conc->single);
    RuleOutcome out;
    out.text = model::StandardText(model::TextToNumber(conc->absolute, locale), locale);
    return out;
}

RuleOutcome LeaveRecentResultsBox(const QString& text, model::ModelState& state,
                                  const QLocale& locale)
{
    const auto conc = ReadConcentration(text, locale);
    if (!conc)
        return NotANumber(ConcentrationMessage, WellDataTab);
    state.RecentConc = model::Value::single(conc->single);
    RuleOutcome out;
    // A value equal to the peak passes. Both sides are in single precision, so the same number
    // entered in both boxes does not warn. RecentConc is already stored, so a value warned about
    // stays in the record.
    if (conc->single > state.PeakConc.toSingle()) {
        // This warning leaves the page in front as it is.
        out = Announce(RuleOutcome::Message::Warn,
                       QStringLiteral("Most Recent Concentration must be lower than highest "
                                      "Historic Concentration"),
                       std::nullopt);
    }
    // The plain number is shown while the warning is up and the standard form after it. Without a
    // message the second text replaces the first at once.
    out.text = conc->absolute;
    out.textAfter = model::StandardText(model::TextToNumber(conc->absolute, locale), locale);
    return out;
}

RuleOutcome LeaveDateBox(const QString& text, const QLocale& locale)
{
    RuleOutcome out;
    out.text = model::ShortDateText(text, locale);
    return out;
}

// The level is written only once the text has been accepted; a text that is no number leaves it as
// it was.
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
    // Only textAfter is set, so the box still shows what was typed while the zero warning is up.
    // The level is read from this text, so an entry of -0.005 gives 0.005.
    out.textAfter = AbsoluteText(*value, locale);
    level = model::TextToNumber(*out.textAfter, locale);
    return out;
}

void FocusBack(QLineEdit* box)
{
    // The box the focus had reached lost it to a message box, which keeps its selection; it is
    // dropped, so that only the box taken back shows one.
    auto* reached = qobject_cast<QLineEdit*>(box->window()->focusWidget());
    // The pointer is null when no widget had the focus or when it was not a line edit.
    if (reached && reached != box)
        reached->deselect();
    box->setFocus(Qt::OtherFocusReason);
    box->setSelection(0, int(box->text().size()));
}

bool ApplyRuleOutcome(QLineEdit* box, const RuleOutcome& outcome, bool announce,
                      MessageBoxes& messages, const std::function<void(int)>& bringTabToFront)
{
    if (outcome.text)
        box->setText(*outcome.text);
    // Stays false unless a message is announced, so a silent call never moves the focus.
    bool focusBack = false;
    if (announce && outcome.message != RuleOutcome::Message::None) {
        // A box on a hidden page cannot take the focus, so its page comes forward first. Without
        // an index or a callback the page in front stays.
        if (outcome.tabToFront && bringTabToFront)
            bringTabToFront(*outcome.tabToFront);
        if (outcome.message == RuleOutcome::Message::Question) {
            const bool yes = messages.AskYesNo(outcome.messageText);
            focusBack = outcome.focusBack == RuleOutcome::FocusBack::Yes ||
                        (outcome.focusBack == RuleOutcome::FocusBack::OnNo && !yes);
        } else {
            messages.Warn(outcome.messageText);
            // A warning has no answer to wait for, so OnNo acts like Yes here.
            focusBack = outcome.focusBack != RuleOutcome::FocusBack::No;
        }
    }
    // Has to follow the message, which is shown over the first text, and come before FocusBack,
    // which selects the length of the final text.
    if (outcome.textAfter)
        box->setText(*outcome.textAfter);
    if (focusBack)
        FocusBack(box);
    return focusBack;
}

} // namespace ombrelix::ui
