/*
 * Keeps one site's box texts and its model record in step, and runs the model on them. Leaving a
 * box sends its text through the matching rule, writes the rule's text back and notes in
 * m_accepted what was taken, so a run repeats a rule only where the text is no longer the accepted
 * one. A run checks entries and date order, calls RunModel and keeps the result beside a snapshot
 * of what it read; the result counts as current while that snapshot still matches. A site can also
 * be filled from a set of texts, which replays the entries box by box.
 */
#include "model/site.h"

#include "model/base/units.h"
#include "model/text/textnumbers.h"

#include <array>
#include <cstring>
#include <utility>

namespace ombrelix::model {

namespace {

// The member of each box's text by field, or nullptr for a field without one.
constexpr auto BoxMembers = [] {
    // The array ends at Field::Contaminant, so a field used as an index must not come after it in
    // the enumeration. The empty braces fill it with null pointers, and those mark the fields
    // without a box text, such as the unit lists.
    std::array<QString SiteTexts::*, std::size_t(Field::Contaminant) + 1> members{};
    members[std::size_t(Field::SiteName)] = &SiteTexts::siteName;
    members[std::size_t(Field::Address)] = &SiteTexts::address;
    members[std::size_t(Field::City)] = &SiteTexts::city;
    members[std::size_t(Field::County)] = &SiteTexts::county;
    members[std::size_t(Field::CaseNumber)] = &SiteTexts::caseNumber;
    members[std::size_t(Field::UstNumber)] = &SiteTexts::ustNumber;
    members[std::size_t(Field::Lots)] = &SiteTexts::lots;
    members[std::size_t(Field::Blocks)] = &SiteTexts::blocks;
    members[std::size_t(Field::LatitudeDegrees)] = &SiteTexts::latitudeDegrees;
    members[std::size_t(Field::LatitudeMinutes)] = &SiteTexts::latitudeMinutes;
    members[std::size_t(Field::LatitudeSeconds)] = &SiteTexts::latitudeSeconds;
    members[std::size_t(Field::LongitudeDegrees)] = &SiteTexts::longitudeDegrees;
    members[std::size_t(Field::LongitudeMinutes)] = &SiteTexts::longitudeMinutes;
    members[std::size_t(Field::LongitudeSeconds)] = &SiteTexts::longitudeSeconds;
    members[std::size_t(Field::Velocity)] = &SiteTexts::velocity;
    members[std::size_t(Field::Conductivity)] = &SiteTexts::conductivity;
    members[std::size_t(Field::Gradient)] = &SiteTexts::gradient;
    members[std::size_t(Field::Porosity)] = &SiteTexts::porosity;
    members[std::size_t(Field::CalculatedVelocity)] = &SiteTexts::calculatedVelocity;
    members[std::size_t(Field::WellName)] = &SiteTexts::wellName;
    members[std::size_t(Field::Distance)] = &SiteTexts::distance;
    members[std::size_t(Field::Highest)] = &SiteTexts::highest;
    members[std::size_t(Field::HighestDate)] = &SiteTexts::highestDate;
    members[std::size_t(Field::Recent)] = &SiteTexts::recent;
    members[std::size_t(Field::RecentDate)] = &SiteTexts::recentDate;
    return members;
}();

// Being a template, it serves both const and writable texts: a const SiteTexts yields a pointer to
// const QString. Callers test for null unless the field is known to have a box.
template <typename Texts> auto* TextOf(Texts& t, Field field)
{
    QString SiteTexts::*const member = BoxMembers[std::size_t(field)];
    return member ? &(t.*member) : nullptr;
}

template <typename Texts> auto* UnitOf(Texts& t, Field field)
{
    switch (field) {
    case Field::VelocityUnit:
        return &t.velocityUnit;
    case Field::ConductivityUnit:
        return &t.conductivityUnit;
    case Field::CalculatedVelocityUnit:
        return &t.calculatedVelocityUnit;
    default:
        break;
    }
    // The cast gives the null pointer the type of the other returns, const or not, since a deduced
    // return type has to be the same in each of them.
    return static_cast<decltype(&t.velocityUnit)>(nullptr);
}

// None would come out as Warn, so the caller tests for it first.
RunMessage::Kind KindOf(RuleOutcome::Message message)
{
    return message == RuleOutcome::Message::Question ? RunMessage::Kind::Question
                                                     : RunMessage::Kind::Warn;
}

constexpr Field AdminFields[] = {
    Field::SiteName,
    Field::Address,
    Field::City,
    Field::County,
    Field::CaseNumber,
    Field::UstNumber,
    Field::Lots,
    Field::Blocks,
    Field::LatitudeDegrees,
    Field::LatitudeMinutes,
    Field::LatitudeSeconds,
    Field::LongitudeDegrees,
    Field::LongitudeMinutes,
    Field::LongitudeSeconds,
};

// Site::filled enters the fields in this order. Highest has to stay ahead of Recent, whose rule
// compares with the PeakConc that the rule of Highest stores.
constexpr Field WellDataFields[] = {Field::WellName,    Field::Distance, Field::Highest,
                                    Field::HighestDate, Field::Recent,   Field::RecentDate};

} // namespace

// Typed text wins over the list entry. An index outside the list, such as -1, gives the typed text
// too, which may be empty.
QString UnitChoice::text() const
{
    const QStringList entries = RateUnitTexts();
    if (typed.isEmpty() && index >= 0 && index < entries.size())
        return entries[index];
    return typed;
}

QString SiteTexts::text(Field field) const
{
    if (const QString* t = TextOf(*this, field))
        return *t;
    if (const UnitChoice* u = unit(field))
        return u->text();
    return {};
}

// Does nothing for a field without a box text. The unit lists are among those and change through
// Site::setUnit.
void SiteTexts::setText(Field field, const QString& text)
{
    if (QString* t = TextOf(*this, field))
        *t = text;
}

void SiteTexts::setText(Field field, QString&& text)
{
    if (QString* t = TextOf(*this, field))
        *t = std::move(text);
}

UnitChoice* SiteTexts::unit(Field field)
{
    return UnitOf(*this, field);
}

const UnitChoice* SiteTexts::unit(Field field) const
{
    return UnitOf(*this, field);
}

Site Site::fresh(const QLocale& locale, ActionLevelValues levels)
{
    // A batch starts a site per row: the start-up work is done once per locale and levels,
    // matched bit for bit, and copied after.
    struct Started {
        QLocale locale;
        ActionLevelValues levels;
        Site site;
    };
    // Each thread has its own list, so no lock is needed; the price is that each thread does the
    // start-up work for itself.
    thread_local std::vector<Started> started;
    const auto sameLevels = [&](const ActionLevelValues& known) {
        // Compares bytes, not values: 0.0 and -0.0 are equal as numbers yet differ as stored
        // levels, and a NaN does not equal itself, so by value it would be started anew on each
        // call.
        return std::memcmp(&known.mtbe, &levels.mtbe, sizeof levels.mtbe) == 0 &&
               std::memcmp(&known.tba, &levels.tba, sizeof levels.tba) == 0;
    };
    for (const Started& known : started)
        if (known.locale == locale && sameLevels(known.levels))
            return known.site;
    // At most four starts are kept. The one added first is dropped, however recently it was used.
    if (started.size() >= 4)
        started.erase(started.begin());
    started.push_back({locale, levels, startedSite(locale, levels)});
    return started.back().site;
}

Site Site::startedSite(const QLocale& locale, ActionLevelValues levels)
{
    Site site(locale);
    ModelState& s = site.m_state;
    s.DistanceCm = Value::whole16(1);
    // The start-up calculation runs before CondUnits has an entry, so it leaves GrdwtrVel2's
    // text and the Option 2 velocity in cm/s alone.
    const SiteTexts& t = site.m_texts;
    // The outcome is dropped on purpose here, whereas calculateVelocity writes its text into the
    // box. The -1 stands for no chosen conductivity unit, and CondUnitIndex is set only after this
    // call.
    CalculateVel2(s, t.gradient, t.porosity, t.conductivity, -1, t.calculatedVelocityUnit.index,
                  locale);
    s.CondUnitIndex = Value::whole16(static_cast<std::int16_t>(t.conductivityUnit.index));
    ApplyVelocityStartValues(s);
    site.setActionLevels(levels);
    return site;
}

// Each text that differs from the start one is put in and left as if typed, so the record is built
// by the same rules. Messages are collected and none of them stops the filling. The texts come by
// value because they are moved out along the way.
FilledSite Site::filled(SiteTexts texts, const QLocale& locale, ActionLevelValues levels)
{
    FilledSite filled{fresh(locale, levels), {}};
    Site& site = filled.site;
    static const SiteTexts start;
    const auto enter = [&](Field field) {
        QString& text = *TextOf(texts, field);
        // A start text is already in the fresh site, so its rule is not run here; readInputs still
        // runs it before a calculation if the text has not been accepted.
        if (text == *TextOf(start, field))
            return;
        *TextOf(site.m_texts, field) = std::move(text);
        const RuleOutcome outcome = site.leave(field);
        if (outcome.message != RuleOutcome::Message::None)
            filled.messages.push_back({field, {KindOf(outcome.message), outcome.messageText}});
    };
    // True when the list's entry (or typed text) differs from the start one and was chosen.
    const auto choose = [&](Field field) {
        const UnitChoice& wanted = *texts.unit(field);
        if (wanted == *start.unit(field))
            return false;
        site.setUnit(field, wanted.index, wanted.typed);
        return true;
    };

    site.chooseOption1(texts.option1);
    for (Field field : AdminFields) {
        // Has to be a copy: enter moves the text out of texts, and the comparison below needs the
        // original. A county of 12 characters, for example, keeps 10 and is reported with both
        // versions.
        const QString text = *TextOf(texts, field);
        enter(field);
        const QString& kept = site.m_texts.text(field);
        if (kept != text)
            filled.messages.push_back(
                {field,
                 {RunMessage::Kind::Warn, CutTextMessage(text, kept, AdminCharacters(field))}});
    }
    // Only the boxes of the chosen option are entered. Texts given for the other option are
    // dropped, and its boxes keep their start texts.
    if (texts.option1) {
        enter(Field::Velocity);
        // Leaving the velocity box has converted it with the start unit. Leaving the list converts
        // the stored entry again, now with the chosen one.
        if (choose(Field::VelocityUnit))
            site.leave(Field::VelocityUnit);
    } else {
        enter(Field::Conductivity);
        // The index test keeps a unit text that matches no entry out of CondUnitIndex.
        if (choose(Field::ConductivityUnit) && texts.conductivityUnit.index >= 0)
            site.unitChosen(Field::ConductivityUnit);
        enter(Field::Gradient);
        enter(Field::Porosity);
        // Choosing in Vel2Units calculates too; the one press below gives the same record.
        choose(Field::CalculatedVelocityUnit);
        // Runs once the three boxes and both units are in place, since the calculation reads them
        // together. A problem is reported under the field it concerns.
        const CalculateOutcome calculated = site.calculateVelocity();
        if (calculated.field)
            filled.messages.push_back(
                {*calculated.field, {RunMessage::Kind::Warn, calculated.message}});
    }
    for (Field field : WellDataFields)
        enter(field);
    site.chooseContaminant(texts.contaminant);
    return filled;
}

// Runs no rule and leaves the record alone. The new text differs from the accepted one, so the
// next leave or run is what brings the record up to date.
void Site::setText(Field field, const QString& text)
{
    m_texts.setText(field, text);
}

// Typed text equal to the entry's own text is not kept, so the same unit compares equal however it
// was chosen: an index given with its own entry's text equals the index alone. The record is not
// touched; leave or unitChosen does that.
void Site::setUnit(Field field, int index, const QString& typed)
{
    UnitChoice* unit = m_texts.unit(field);
    if (!unit)
        return;
    *unit = UnitChoice{index, QString()};
    // A text put into the field without a choice keeps the entry's index.
    if (!typed.isEmpty() && unit->text() != typed)
        unit->typed = typed;
}

void Site::chooseOption1(bool option1)
{
    m_texts.option1 = option1;
}

void Site::chooseContaminant(Contaminant contaminant)
{
    m_texts.contaminant = contaminant;
}

RuleOutcome Site::leave(Field field)
{
    // The rules read the box's text before anything is written back into it.
    static const QString none;
    // Points into m_texts, so once a rule's text has been written back, the same pointer gives the
    // new text.
    const QString* box = TextOf(m_texts, field);
    const QString& text = box ? *box : none;
    RuleOutcome outcome;
    switch (field) {
    case Field::Velocity:
        outcome = LeaveGrdwtrVel1(text, m_state, m_texts.velocityUnit.index, m_locale);
        break;
    // Returns at once, because a list has no text to write back and no accepted text to note.
    case Field::VelocityUnit:
        ConvertVel1(m_state, m_texts.velocityUnit.index, m_locale);
        return outcome;
    case Field::Conductivity:
        outcome = LeaveConductivityBox(text, m_locale);
        break;
    case Field::Gradient:
        outcome = LeaveGradientBox(text, m_locale);
        break;
    case Field::Porosity:
        outcome = LeavePorosityBox(text, m_locale);
        break;
    case Field::Distance: {
        const DistanceOutcome distance = LeaveDistanceBox(text, m_state, m_locale);
        outcome = distance.rule;
        if (distance.relyCaption)
            m_relyCaption = *distance.relyCaption;
        break;
    }
    case Field::Highest:
        outcome = LeaveHistoricalBox(text, m_state, m_locale);
        break;
    case Field::Recent:
        outcome = LeaveRecentResultsBox(text, m_state, m_locale);
        break;
    case Field::HighestDate:
    case Field::RecentDate:
        outcome = LeaveDateBox(text, m_locale);
        break;
    default:
        // A text short enough, or a field of another page, leaves the outcome empty, and an empty
        // outcome counts as accepted.
        if (PageOf(field) == Page::Admin) {
            const QString cut = KeepCharacters(text, AdminCharacters(field));
            if (cut != text)
                outcome.text = cut;
        }
        break;
    }
    // There is no message to wait for here, so the text meant for after it wins. A distance of 0
    // comes with text 0 and textAfter 1, and the box ends up with 1.
    if (outcome.textAfter)
        m_texts.setText(field, *outcome.textAfter);
    else if (outcome.text)
        m_texts.setText(field, *outcome.text);
    // A rule refuses by saying so without rewriting; a zero porosity is kept but refused.
    const bool refused =
        (outcome.message != RuleOutcome::Message::None && !outcome.text && !outcome.textAfter) ||
        (field == Field::Porosity && outcome.message != RuleOutcome::Message::None);
    // The text noted is the one after rewriting, which is what acceptedNow will find in the box. A
    // distance of 5 feet is warned about but rewritten, so it counts as accepted.
    std::optional<QString>& accepted = m_accepted[std::size_t(field)];
    if (refused)
        accepted.reset();
    else
        accepted = box ? *box : m_texts.text(field);
    return outcome;
}

// The conductivity unit is only recorded, while the unit of the calculated velocity starts a
// calculation and returns its outcome. For VelocityUnit this does nothing; its conversion belongs
// to leave.
std::optional<CalculateOutcome> Site::unitChosen(Field field)
{
    if (field == Field::ConductivityUnit) {
        m_state.CondUnitIndex =
            Value::whole16(static_cast<std::int16_t>(m_texts.conductivityUnit.index));
        return std::nullopt;
    }
    if (field == Field::CalculatedVelocityUnit)
        return calculateVelocity();
    return std::nullopt;
}

CalculateOutcome Site::calculateVelocity()
{
    const Vel2Outcome calculated = CalculateVel2(
        m_state, m_texts.gradient, m_texts.porosity, m_texts.conductivity,
        m_texts.conductivityUnit.index, m_texts.calculatedVelocityUnit.index, m_locale);
    CalculateOutcome out;
    out.problem = calculated.problem;
    if (calculated.problem == Vel2Problem::None) {
        out.calculatedVelocityText = calculated.grdwtrVel2Text;
        // The text can be missing even without a problem, and the box then keeps what it shows.
        if (calculated.grdwtrVel2Text)
            m_texts.calculatedVelocity = *calculated.grdwtrVel2Text;
        return out;
    }
    // Conductivity is the starting choice, so an overflow brings that box forward too.
    out.field = Field::Conductivity;
    if (calculated.problem == Vel2Problem::Gradient)
        out.field = Field::Gradient;
    else if (calculated.problem == Vel2Problem::Porosity)
        out.field = Field::Porosity;
    out.message = Vel2ProblemMessage(calculated.problem, m_texts.porosity, m_locale);
    return out;
}

// Earlier results need no reset here: reads() includes the level of the chosen contaminant, so a
// changed level makes them out of date.
void Site::setActionLevels(ActionLevelValues levels)
{
    m_state.MtbeActionLevel = Value::real(levels.mtbe);
    m_state.TbaActionLevel = Value::real(levels.tba);
}

ActionLevelValues Site::actionLevels() const
{
    return {m_state.MtbeActionLevel.toDouble(), m_state.TbaActionLevel.toDouble()};
}

QString ChooseUnitsMessage()
{
    return QStringLiteral("Please choose the units from the list.");
}

// Compares with the present text, so an edit made after leaving the box ends the acceptance, and
// putting the accepted text back restores it.
bool Site::acceptedNow(Field field) const
{
    const std::optional<QString>& accepted = m_accepted[std::size_t(field)];
    if (!accepted)
        return false;
    if (const QString* text = TextOf(m_texts, field))
        return *accepted == *text;
    return *accepted == m_texts.text(field);
}

std::optional<FieldMessage> Site::readBox(Field field, std::vector<Field>& rewritten)
{
    if (acceptedNow(field))
        return std::nullopt;
    // A copy, because leave rewrites the box in place and the change could not be seen otherwise.
    const QString before = m_texts.text(field);
    const RuleOutcome outcome = leave(field);
    if (m_texts.text(field) != before)
        rewritten.push_back(field);
    // Asked again after the rule has run. A warning that still rewrote the box, such as a recent
    // result above the highest, passes here and its message is not reported; only a refusal stops
    // the run.
    if (acceptedNow(field))
        return std::nullopt;
    return FieldMessage{field, {RunMessage::Kind::Warn, outcome.messageText}};
}

// Stops at the first refusal; what earlier boxes have written into the record stays there. The
// date boxes do not appear, since their rule refuses nothing and Site::run checks their order
// itself.
std::optional<FieldMessage> Site::readInputs(std::vector<Field>& rewritten)
{
    const auto listRefused = [this](Field field) -> std::optional<FieldMessage> {
        // Only list fields may be passed, as the pointer is not tested. An index below 0 means no
        // entry of the list is chosen, even if a text was typed.
        if (m_texts.unit(field)->index >= 0)
            return std::nullopt;
        return FieldMessage{field, {RunMessage::Kind::Warn, ChooseUnitsMessage()}};
    };
    if (m_texts.option1) {
        if (auto refused = readBox(Field::Velocity, rewritten))
            return refused;
        if (auto refused = listRefused(Field::VelocityUnit))
            return refused;
        // A list turned by the mouse wheel is never left: its unit counts all the same.
        leave(Field::VelocityUnit);
    } else {
        // The boxes are checked by their own rules in page order; the calculation then reads
        // them as they stand, rewriting none.
        const auto boxRefused = [this](Field field) -> std::optional<FieldMessage> {
            std::optional<QString> refused =
                HydroBoxRefusal(field, *TextOf(m_texts, field), m_locale);
            if (!refused)
                return std::nullopt;
            return FieldMessage{field, {RunMessage::Kind::Warn, std::move(*refused)}};
        };
        for (Field field : {Field::Conductivity, Field::ConductivityUnit, Field::Gradient,
                            Field::Porosity, Field::CalculatedVelocityUnit}) {
            const std::optional<FieldMessage> refused =
                m_texts.unit(field) ? listRefused(field) : boxRefused(field);
            if (refused)
                return refused;
        }
        // Records the unit as it stands now, in case the list was changed without unitChosen being
        // called.
        unitChosen(Field::ConductivityUnit);
        // Can still fail after each box has passed, for instance when the velocity overflows.
        const CalculateOutcome calculated = calculateVelocity();
        if (calculated.field)
            return FieldMessage{*calculated.field, {RunMessage::Kind::Warn, calculated.message}};
    }
    // Highest is read before Recent, whose rule needs the new PeakConc.
    for (Field field : {Field::Distance, Field::Highest, Field::Recent}) {
        if (auto refused = readBox(field, rewritten))
            return refused;
    }
    return std::nullopt;
}

// Members of the option not chosen keep their defaults, so editing an unused box does not put the
// results out of date. An input newly used by a run has to be added here, or old results would
// still pass as current after it changes.
Site::RunReads Site::reads() const
{
    RunReads r;
    r.option1 = m_texts.option1;
    if (r.option1) {
        r.velocity = m_texts.velocity;
        r.velocityUnit = m_texts.velocityUnit;
    } else {
        r.conductivity = m_texts.conductivity;
        r.conductivityUnit = m_texts.conductivityUnit;
        r.gradient = m_texts.gradient;
        r.porosity = m_texts.porosity;
        r.calculatedVelocityUnit = m_texts.calculatedVelocityUnit;
    }
    r.distance = m_texts.distance;
    r.highest = m_texts.highest;
    r.highestDate = m_texts.highestDate;
    r.recent = m_texts.recent;
    r.recentDate = m_texts.recentDate;
    r.contaminant = m_texts.contaminant;
    r.actionLevel = r.contaminant == Contaminant::Mtbe ? m_state.MtbeActionLevel.toDouble()
                                                       : m_state.TbaActionLevel.toDouble();
    return r;
}

// Compares on each call instead of keeping a flag, so undoing an edit makes the last results
// current again.
bool Site::solutionsCurrent() const
{
    return m_lastRun && reads() == m_lastReads;
}

std::optional<ResultTexts> Site::currentResults() const
{
    if (!solutionsCurrent())
        return std::nullopt;
    return m_results;
}

std::optional<RunResult> Site::currentRun() const
{
    if (!solutionsCurrent())
        return std::nullopt;
    return m_lastRun;
}

RunResult Site::run(QDate today)
{
    RunResult result;
    // Dropped before any check, so a refused run leaves no earlier result behind that could pass
    // as current.
    m_lastRun.reset();
    m_results = {};
    // A refused run empties every solution box.
    const auto refuse = [&] {
        RunTexts& empty = result.outcome.texts;
        empty.finalDistance = empty.finalWidth = empty.expirationDate = empty.yearsLeft =
            empty.currentDate = QString();
        // An entry refused before RunModel would otherwise leave the previous run's quantities in
        // the record, and a refused velocity its own value.
        ClearRunResults(m_state);
        // Reported even on refusal, because readInputs may already have recalculated this box.
        result.calculatedVelocity = m_texts.calculatedVelocity;
        result.reliabilityPct = m_state.Reliability;
        return result;
    };
    if (const std::optional<FieldMessage> refused = readInputs(result.rewritten)) {
        result.outcome.messages.push_back(refused->message);
        result.outcome.bringForward = refused->field;
        result.outcome.refusal = Refusal::Entry;
        return refuse();
    }
    // Dates in the wrong order would calibrate a plume that is still rising: refused as a box.
    if (std::optional<RunMessage> reversed =
            CheckDateOrder(m_texts.highestDate, m_texts.recentDate, m_locale)) {
        result.outcome.messages.push_back(std::move(*reversed));
        result.outcome.bringForward = Field::RecentDate;
        result.outcome.refusal = Refusal::Entry;
        return refuse();
    }

    RunInputs inputs;
    inputs.option1Selected = m_texts.option1;
    inputs.contaminant = m_texts.contaminant;
    inputs.highestDateText = m_texts.highestDate;
    inputs.recentDateText = m_texts.recentDate;
    inputs.today = today;
    inputs.locale = m_locale;

    // Replaces the whole outcome. The list of rewritten boxes lies outside it in the result, so it
    // survives.
    result.outcome = RunModel(m_state, inputs);
    if (result.outcome.refusal)
        return refuse();

    const RunTexts& shown = result.outcome.texts;
    m_results.finalDistance = shown.finalDistance.value_or(QString());
    m_results.finalWidth = shown.finalWidth.value_or(QString());
    m_results.expirationDate = shown.expirationDate.value_or(QString());
    m_results.yearsLeft = shown.yearsLeft.value_or(QString());
    m_results.currentDate = shown.currentDate.value_or(QString());

    result.computed = true;
    result.reliabilityPct = m_state.Reliability;
    result.velocityCmPerSec = m_state.Velocity.toDouble();
    result.calculatedVelocity = m_texts.calculatedVelocity;
    result.lengthFt = m_state.PlumeLength;
    result.widthFt = m_state.PlumeWidth;
    result.asOf = today;
    // Stays empty when the date that decides could not be worked out. The run still counts as
    // computed, with its length and width.
    result.expiration = m_state.Expiration.toDate();
    if (result.expiration) {
        // The tenths ShowExpiration writes; dates span under 4 million days.
        const auto tenths = RoundHalfEven(double(today.daysTo(*result.expiration)) / 36.5);
        // An expiration 400 days ahead gives 10.96, rounded to 11 tenths and stored as 1.1.
        result.yearsLeft = double(*tenths) / 10.0;
    }
    m_lastRun = result;
    // Taken after the run, when the boxes hold their rewritten texts. A snapshot from before would
    // not match as soon as one box had been rewritten.
    m_lastReads = reads();
    return result;
}

} // namespace ombrelix::model
