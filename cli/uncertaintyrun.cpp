/*
 * Runs the uncertainty engine on one site and writes the outcome as JSON, CSV cells or text; it
 * also reads the input ranges from a batch row. RunSiteUncertainty yields an outcome with either a
 * result or a refusal message, and each writer checks for the result before it touches any figure.
 * The JSON and CSV writers can extend a finished record by opening its line end, adding their part
 * and closing it again. Output and batch cells use one fixed locale, while the site's own texts
 * are read in the locale the caller passes.
 */
#include "cli/uncertaintyrun.h"

#include "cli/textout.h"
#include "model/text/textnumbers.h"

#include <QLocale>

namespace ombrelix::cli {

using model::Band;
using model::Extremes;
using model::RangedInput;

namespace {

void AppendDate(QByteArray& out, QDate date)
{
    out += '"';
    AppendIsoDate(out, date);
    out += '"';
}

void AppendValue(QByteArray& out, int value)
{
    AppendJsonNumber(out, qint64(value));
}

void AppendValue(QByteArray& out, QDate value)
{
    AppendDate(out, value);
}

// Years left are kept in tenths, as RUN shows them.
struct Tenths {
    // A type of its own, so that overload resolution picks the AppendValue that divides by ten; a
    // bare int would be written undivided.
    int tenths;
};

void AppendValue(QByteArray& out, Tenths value)
{
    // Dividing by 10.0 keeps the fraction: 123 tenths are written as 12.3.
    AppendJsonNumber(out, double(value.tenths) / 10.0);
}

// T is the type the band stores and Out the type it is written as. Each value is wrapped in Out
// just before AppendValue, so the same loop serves whole numbers, dates and tenths.
template <typename T, typename Out = T>
void AppendBand(QByteArray& out, const std::optional<Band<T>>& band)
{
    if (!band) {
        out += "null";
        return;
    }
    const std::pair<const char*, T> parts[] = {{"p5", band->p5},
                                               {"p50", band->p50},
                                               {"p95", band->p95},
                                               {"min", band->min},
                                               {"max", band->max}};
    out += '{';
    for (const auto& [key, value] : parts) {
        // An opening brace as the last character means no member has been written yet. This holds
        // because numbers and quoted dates never end in a brace.
        if (out.back() != '{')
            out += ',';
        out += '"';
        out += key;
        out += "\":";
        AppendValue(out, Out{value});
    }
    out += '}';
}

// A corner as each ranged input's end: {"velocity":"high","distance_ft":"low"}.
void AppendCorner(QByteArray& out, const std::vector<RangedInput>& ranged, std::uint32_t corner)
{
    out += '{';
    for (std::size_t i = 0; i < ranged.size(); ++i) {
        if (i > 0)
            out += ',';
        AppendJsonString(out, model::InputKey(ranged[i]));
        // Bit i of the corner belongs to ranged[i], so the list must be in the order the corner
        // was numbered by. With two inputs, corner 2 (binary 10) gives the first "low" and the
        // second "high".
        out += (corner >> i & 1) ? ":\"high\"" : ":\"low\"";
    }
    out += '}';
}

// Writes the two extreme values and, for each, the corner where it occurred. T and Out work as in
// AppendBand.
template <typename T, typename Out = T>
void AppendExtremes(QByteArray& out, const std::optional<Extremes<T>>& e,
                    const std::vector<RangedInput>& ranged)
{
    if (!e) {
        out += "null";
        return;
    }
    out += "{\"min\":";
    AppendValue(out, Out{e->min});
    out += ",\"max\":";
    AppendValue(out, Out{e->max});
    out += ",\"min_at\":";
    AppendCorner(out, ranged, e->minCorner);
    out += ",\"max_at\":";
    AppendCorner(out, ranged, e->maxCorner);
    out += '}';
}

void AppendOptionalDate(QByteArray& out, const std::optional<QDate>& date)
{
    if (date)
        AppendDate(out, *date);
    else
        out += "null";
}

// A refused draw has no length to report, so null stands in for whatever the field holds.
void AppendLength(QByteArray& out, const model::DrawOutcome& o)
{
    if (o.refusal)
        out += "null";
    else
        AppendValue(out, o.lengthFt);
}

QString DateCell(const std::optional<QDate>& date)
{
    return date ? date->toString(Qt::ISODate) : QString();
}

const QLocale& ToolLocale()
{
    // Built once on first use and then shared, so numbers and dates do not depend on the settings
    // of the machine.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

UncertaintyOutcome RunSiteUncertainty(const model::SiteTexts& texts, const QLocale& locale,
                                      model::ActionLevelValues levels, QDate today,
                                      const UncertaintyRequest& request)
{
    UncertaintyOutcome outcome;
    // Works on a copy, so a draw count or seed from the command line overrides the site's own
    // without changing the request.
    model::UncertaintyRanges ranges = request.ranges;
    if (request.draws)
        ranges.draws = *request.draws;
    if (request.seed)
        ranges.seed = *request.seed;
    auto prepared = model::UncertaintyEngine::prepare(texts, locale, levels, today, ranges);
    // On refusal only the message is set. The result and the page stay empty, which is how the
    // writers recognise a run that did not happen.
    if (const auto* refused = std::get_if<model::UncertaintyRefusal>(&prepared)) {
        outcome.refusal = refused->message;
        return outcome;
    }
    // Refers into prepared, which has to stay alive until the page is built below.
    const model::UncertaintyEngine& engine = std::get<model::UncertaintyEngine>(prepared);
    for (int i = 0; i < model::kRangedInputCount; ++i)
        outcome.units[std::size_t(i)] = engine.unitOf(RangedInput(i));
    outcome.result = model::RunUncertainty(engine);
    // The page is made from both the engine and its result, so it comes after the run.
    outcome.page = report::UncertaintyPageOf(engine, *outcome.result, ToolLocale());
    return outcome;
}

QByteArray UncertaintyJson(const UncertaintyOutcome& outcome)
{
    QByteArray out;
    if (!outcome.result) {
        out += "{\"error\":";
        AppendJsonString(out, outcome.refusal);
        out += '}';
        return out;
    }
    const model::UncertaintyResult& r = *outcome.result;
    out.reserve(2048);
    out += "{\"draws\":";
    AppendValue(out, r.draws);
    out += ",\"seed\":";
    // Written as an unsigned 64-bit number, because AppendValue takes an int and would cut off a
    // large seed.
    out += QByteArray::number(qulonglong(r.seed));
    out += ",\"refused_draws\":";
    AppendValue(out, r.refusedDraws);
    out += ",\"refused_by\":{";
    // Each refusal kind gets a key, also when its count is 0, so a reader can rely on the full
    // set.
    for (int i = 0; i < model::kDrawRefusalCount; ++i) {
        if (i > 0)
            out += ',';
        AppendJsonString(out, model::RefusalKey(model::DrawRefusal(i)));
        out += ':';
        AppendValue(out, r.refusedBy[std::size_t(i)]);
    }
    out += "},\"undated_draws\":";
    AppendValue(out, r.undatedDraws);
    out += ",\"length_ft\":";
    AppendBand(out, r.lengthFt);
    out += ",\"width_ft\":";
    AppendBand(out, r.widthFt);
    out += ",\"years_left\":";
    // The explicit Tenths is needed here: deduced from the band alone, the output type would be
    // int and 12.3 years would appear as 123.
    AppendBand<int, Tenths>(out, r.yearsLeftTenths);
    out += ",\"expiration_date\":";
    AppendBand(out, r.expiration);

    out += ",\"corners\":{\"runs\":";
    AppendValue(out, r.cornerRuns);
    out += ",\"refused\":";
    AppendValue(out, r.refusedCorners);
    out += ",\"length_ft\":";
    AppendExtremes(out, r.cornerLength, r.ranged);
    out += ",\"width_ft\":";
    AppendExtremes(out, r.cornerWidth, r.ranged);
    out += ",\"years_left\":";
    AppendExtremes<int, Tenths>(out, r.cornerYearsLeftTenths, r.ranged);
    out += ",\"expiration_date\":";
    AppendExtremes(out, r.cornerExpiration, r.ranged);

    // The first brace closes "corners", which makes "tornado" a sibling of it and not a member.
    out += "},\"tornado\":[";
    for (std::size_t i = 0; i < r.tornado.size(); ++i) {
        const model::TornadoBar& bar = r.tornado[i];
        if (i > 0)
            out += ',';
        out += "{\"input\":";
        AppendJsonString(out, model::InputKey(bar.input));
        out += ",\"unit\":";
        // Units are stored by input, not by position in the tornado, so the bar's input is the
        // index and not i.
        AppendJsonString(out, outcome.units[std::size_t(bar.input)]);
        out += ",\"low\":";
        AppendJsonNumber(out, bar.range.low);
        out += ",\"high\":";
        AppendJsonNumber(out, bar.range.high);
        out += ",\"expiration_low\":";
        AppendOptionalDate(out, bar.atLow.expiration);
        out += ",\"expiration_high\":";
        AppendOptionalDate(out, bar.atHigh.expiration);
        out += ",\"length_low\":";
        AppendLength(out, bar.atLow);
        out += ",\"length_high\":";
        AppendLength(out, bar.atHigh);
        out += '}';
    }
    out += "]}";
    return out;
}

QByteArray WithUncertaintyJson(QByteArray line, const UncertaintyOutcome* outcome)
{
    // A line that does not end as a complete record is returned unchanged. Otherwise the brace and
    // newline come off, the new key goes in and both are put back: {"row":3} becomes
    // {"row":3,"uncertainty":null}. The added comma expects at least one key before it.
    if (!line.endsWith("}\n"))
        return line;
    line.chop(2);
    line += ",\"uncertainty\":";
    // A null pointer gives null, while a run that was refused gives an object with its error.
    line += outcome ? UncertaintyJson(*outcome) : QByteArray("null");
    line += "}\n";
    return line;
}

QByteArray UncertaintyCsvColumns()
{
    // Starts with a comma and has no line end, so it belongs between the last column name and the
    // header's CR LF. The names must match the order of the cells in WithUncertaintyCells.
    return ",length_ft_p5,length_ft_p50,length_ft_p95,expiration_date_p5,expiration_date_p50,"
           "expiration_date_p95";
}

QByteArray WithUncertaintyCells(QByteArray row, const UncertaintyOutcome* outcome)
{
    if (!row.endsWith("\r\n"))
        return row;
    row.chop(2);
    // A row that was not run and a run that was refused both give a null pointer here, and so six
    // empty cells.
    const model::UncertaintyResult* r = outcome && outcome->result ? &*outcome->result : nullptr;
    const auto length = [&](int Band<int>::*member) {
        // The comma is written before the test, so the row keeps its width when there is no
        // figure.
        row += ',';
        if (r && r->lengthFt)
            row += QByteArray::number((*r->lengthFt).*member);
    };
    length(&Band<int>::p5);
    length(&Band<int>::p50);
    length(&Band<int>::p95);
    const auto date = [&](QDate Band<QDate>::*member) {
        row += ',';
        if (r && r->expiration)
            row += DateCell((*r->expiration).*member).toLatin1();
    };
    date(&Band<QDate>::p5);
    date(&Band<QDate>::p50);
    date(&Band<QDate>::p95);
    row += "\r\n";
    return row;
}

QByteArray UncertaintyText(const UncertaintyOutcome& outcome)
{
    // A refusal replaces the whole block with a single line that gives its reason.
    if (!outcome.result)
        return (QStringLiteral("uncertainty: ") + outcome.refusal + u'\n').toUtf8();
    const model::UncertaintyResult& r = *outcome.result;
    const QLocale& locale = ToolLocale();
    QString text = QStringLiteral("Uncertainty: %1 draws from seed %2, %3 refused; the spread "
                                  "from the entered ranges under this model, not a confidence "
                                  "in the model itself.\n")
                       .arg(r.draws)
                       .arg(r.seed)
                       .arg(r.refusedDraws);
    if (r.lengthFt)
        text += QStringLiteral("  Length (ft): P5 %1, P50 %2, P95 %3 (min %4, max %5)\n")
                    .arg(r.lengthFt->p5)
                    .arg(r.lengthFt->p50)
                    .arg(r.lengthFt->p95)
                    .arg(r.lengthFt->min)
                    .arg(r.lengthFt->max);
    if (r.expiration)
        text += QStringLiteral("  Expiration date: P5 %1, P50 %2, P95 %3 (min %4, max %5)\n")
                    .arg(model::LongDateText(r.expiration->p5, locale),
                         model::LongDateText(r.expiration->p50, locale),
                         model::LongDateText(r.expiration->p95, locale),
                         model::LongDateText(r.expiration->min, locale),
                         model::LongDateText(r.expiration->max, locale));
    // The corner counts are printed only together with an expiration range; without one the line
    // is left out.
    if (r.cornerExpiration)
        text += QStringLiteral("  Corners (%1 runs, %2 refused): expiration %3 to %4\n")
                    .arg(r.cornerRuns)
                    .arg(r.refusedCorners)
                    .arg(model::LongDateText(r.cornerExpiration->min, locale),
                         model::LongDateText(r.cornerExpiration->max, locale));
    for (const model::TornadoBar& bar : r.tornado) {
        // Either end of a bar can lack an expiration, so each end is worded separately and one may
        // read "no date" beside a real date.
        const auto end = [&](const model::DrawOutcome& o) {
            return o.expiration ? model::LongDateText(*o.expiration, locale)
                                : QStringLiteral("no date");
        };
        text += QStringLiteral("  %1 %2 to %3 %4: %5 to %6\n")
                    .arg(model::InputKey(bar.input), model::NumberText(bar.range.low, locale),
                         model::NumberText(bar.range.high, locale),
                         outcome.units[std::size_t(bar.input)], end(bar.atLow), end(bar.atHigh));
    }
    return text.toUtf8();
}

model::UncertaintyRanges RangesOfRow(BatchRow& row)
{
    // Inputs whose two cells are both absent keep what a default UncertaintyRanges holds for them.
    model::UncertaintyRanges ranges;
    for (int i = 0; i < model::kRangedInputCount; ++i) {
        const Column lowColumn = RangeColumn(i, false);
        const Column highColumn = RangeColumn(i, true);
        const std::optional<QString>& low = row.cell(lowColumn);
        const std::optional<QString>& high = row.cell(highColumn);
        if (!low && !high)
            continue;
        if (!low || !high) {
            const Column missing = low ? highColumn : lowColumn;
            // The problem is filed under the column that is absent, not the one that was filled
            // in, and names both.
            row.addProblem(missing, QStringLiteral("column %1: a range needs both %2 and %3")
                                        .arg(ColumnName(missing), ColumnName(lowColumn),
                                             ColumnName(highColumn)));
            continue;
        }
        const QLocale& locale = ToolLocale();
        bool good = true;
        // Both cells are checked even if the first one fails, so a row with two bad numbers
        // reports both in one pass.
        for (const auto& [column, cell] : {std::pair{lowColumn, &*low}, {highColumn, &*high}}) {
            if (cell->contains(u',')) {
                good = false; // told already: no number in C form
            } else if (!model::IsNumberText(*cell, locale)) {
                row.addProblem(column, QStringLiteral("column %1: \"%2\" is not a number")
                                           .arg(ColumnName(column), *cell));
                good = false;
            }
        }
        // The range is stored only if both ends are numbers; a half-good pair leaves the input as
        // it was. Low and high are taken as given, without comparing them.
        if (good)
            model::RangeOf(ranges, RangedInput(i)) = model::InputRange{
                model::TextToNumber(*low, locale), model::TextToNumber(*high, locale)};
    }
    return ranges;
}

} // namespace ombrelix::cli
