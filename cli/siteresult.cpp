/*
 * Renders one SiteResult as a JSON line, a CSV row or a block of text, without changing it. JSON
 * and CSV are built from the typed figures, while the text uses the strings in shown. A figure
 * that is empty becomes null in JSON and an empty cell in CSV. The columns of CsvHeader and CsvRow
 * are matched by order alone, so the two have to be changed together.
 */
#include "cli/siteresult.h"

#include "cli/textout.h"
#include "cli/trendjson.h"
#include "model/history/evidencetexts.h"

namespace ombrelix::cli {

namespace {

// The reported whole feet in metres to one decimal.
std::optional<double> MetresOf(const std::optional<int>& feet)
{
    // Metres are taken from the whole feet already reported, so that both figures in a record
    // describe the same length.
    if (!feet)
        return std::nullopt;
    return model::ReportedMetres(*feet);
}

// The window's messages break lines with a carriage return; the outputs use a line feed.
QString WithLineFeeds(QString text)
{
    // The pairs go first: with lone returns replaced first, each "\r\n" would become two line
    // feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void AppendJsonInt(QByteArray& out, const std::optional<int>& value)
{
    // The cast picks the whole-number form of AppendJsonNumber rather than the one for doubles.
    if (value)
        AppendJsonNumber(out, qint64(*value));
    else
        out += "null";
}

void AppendJsonReal(QByteArray& out, const std::optional<double>& value)
{
    if (value)
        AppendJsonNumber(out, *value);
    else
        out += "null";
}

void AppendJsonDate(QByteArray& out, const std::optional<QDate>& date)
{
    if (!date) {
        out += "null";
        return;
    }
    // AppendIsoDate adds no quotes of its own, which is why CsvRow can use it bare and JSON needs
    // them here.
    out += '"';
    AppendIsoDate(out, *date);
    out += '"';
}

const char* StatusName(SiteResult::Status status)
{
    // There is no default, so a compiler can warn when a status is added; Error leaves by break to
    // reach the final return.
    switch (status) {
    case SiteResult::Status::Ok:
        return "ok";
    case SiteResult::Status::Refused:
        return "refused";
    case SiteResult::Status::Error:
        break;
    }
    return "error";
}

} // namespace

QString StatusText(SiteResult::Status status)
{
    return QString::fromLatin1(StatusName(status));
}

QString KindText(SiteResult::Message::Kind kind)
{
    switch (kind) {
    case SiteResult::Message::Kind::Warning:
        return QStringLiteral("warning");
    case SiteResult::Message::Kind::Question:
        return QStringLiteral("question");
    case SiteResult::Message::Kind::InputError:
        break;
    }
    return QStringLiteral("input-error");
}

QByteArray JsonLine(const SiteResult& r, const char* nameKey)
{
    QByteArray out;
    out.reserve(512);
    out += "{\"";
    // The key goes in as it stands, with no escaping, so nameKey must not hold a quote or a
    // backslash.
    out += nameKey;
    out += "\":";
    AppendJsonString(out, r.name);
    out += ",\"status\":";
    AppendJsonString(out, StatusText(r.status));
    out += ",\"length_ft\":";
    AppendJsonInt(out, r.lengthFt);
    out += ",\"width_ft\":";
    AppendJsonInt(out, r.widthFt);
    // Under US customary units these keys are left out altogether; under metric they are present
    // even for a refused run, then as null.
    if (r.units == model::UnitSystem::Metric) {
        out += ",\"length_m\":";
        AppendJsonReal(out, MetresOf(r.lengthFt));
        out += ",\"width_m\":";
        AppendJsonReal(out, MetresOf(r.widthFt));
    }
    out += ",\"expiration_date\":";
    AppendJsonDate(out, r.expiration);
    out += ",\"years_left\":";
    AppendJsonReal(out, r.yearsLeft);
    out += ",\"as_of\":";
    AppendJsonDate(out, r.asOf);
    out += ",\"reliability_pct\":";
    AppendJsonInt(out, r.reliabilityPct);
    out += ",\"velocity_cm_s\":";
    AppendJsonReal(out, r.velocityCmS);
    out += ",\"calculated_velocity\":";
    if (r.calculatedVelocity)
        AppendJsonString(out, *r.calculatedVelocity);
    else
        out += "null";
    out += ",\"messages\":[";
    // The comma goes before each message but the first, and no messages at all give an empty
    // array.
    for (std::size_t i = 0; i < r.messages.size(); ++i) {
        if (i > 0)
            out += ',';
        out += "{\"kind\":";
        AppendJsonString(out, KindText(r.messages[i].kind));
        out += ",\"text\":";
        AppendJsonString(out, WithLineFeeds(r.messages[i].text));
        out += ",\"field\":";
        if (r.messages[i].field.isEmpty())
            out += "null";
        else
            AppendJsonString(out, r.messages[i].field);
        out += '}';
    }
    out += ']';
    // Without evidence neither key is written. With it both are, and a null trend says that the
    // well had no rounds to work from.
    if (r.evidence) {
        out += ",\"trend\":";
        if (r.evidence->trend)
            AppendTrendJson(out, r.evidence->well, r.evidence->contaminant, *r.evidence->trend);
        else
            out += "null";
        out += ",\"checks\":";
        AppendChecksJson(out, r.evidence->checks);
    }
    out += "}\n";
    return out;
}

// units must be the same as that of the results passed to CsvRow, or the rows have two cells more
// or fewer than the header.
QByteArray CsvHeader(const char* nameKey, model::UnitSystem units)
{
    return QByteArray(nameKey) +
           ",status,length_ft,width_ft,expiration_date,years_left,reliability_pct,"
           "velocity_cm_s,calculated_velocity,messages" +
           (units == model::UnitSystem::Metric ? ",length_m,width_m" : "") + "\r\n";
}

QByteArray CsvRow(const SiteResult& r, TextCells cells)
{
    QByteArray out;
    out.reserve(256);
    AppendCsvText(out, r.name, cells);
    out += ',';
    out += StatusName(r.status);
    out += ',';
    // The comma is written whether or not there is a figure, so a missing one leaves its cell
    // empty and a 0 stays distinct from it.
    if (r.lengthFt)
        AppendJsonNumber(out, qint64(*r.lengthFt));
    out += ',';
    if (r.widthFt)
        AppendJsonNumber(out, qint64(*r.widthFt));
    out += ',';
    if (r.expiration)
        AppendIsoDate(out, *r.expiration);
    out += ',';
    if (r.yearsLeft)
        AppendJsonNumber(out, *r.yearsLeft);
    out += ',';
    if (r.reliabilityPct)
        AppendJsonNumber(out, qint64(*r.reliabilityPct));
    out += ',';
    if (r.velocityCmS)
        AppendJsonNumber(out, *r.velocityCmS);
    out += ',';
    if (r.calculatedVelocity)
        AppendCsvField(out, *r.calculatedVelocity);
    out += ',';
    // A single message without a carriage return needs no rewriting and goes out directly.
    // Otherwise the texts are joined in one cell: "a" and "b" become "a | b".
    if (r.messages.size() == 1 && !r.messages.front().text.contains(u'\r')) {
        AppendCsvText(out, r.messages.front().text, cells);
    } else if (!r.messages.empty()) {
        QString messages;
        for (std::size_t i = 0; i < r.messages.size(); ++i) {
            if (i > 0)
                messages += QStringLiteral(" | ");
            messages += WithLineFeeds(r.messages[i].text);
        }
        AppendCsvText(out, messages, cells);
    }
    if (r.units == model::UnitSystem::Metric) {
        // Both commas are written even without figures, so that a refused site's row is as wide as
        // the metric header.
        for (const std::optional<double>& metres : {MetresOf(r.lengthFt), MetresOf(r.widthFt)}) {
            out += ',';
            if (metres)
                AppendJsonNumber(out, *metres);
        }
    }
    out += "\r\n";
    return out;
}

QByteArray TextBlock(const SiteResult& r)
{
    QString text = r.name + QStringLiteral(": ") + StatusText(r.status) + u'\n';
    // A site that was refused or could not be read gets its status line and then its messages,
    // without the sentences about the plume.
    if (r.status == SiteResult::Status::Ok) {
        text += QStringLiteral("The plume will travel a maximum distance of %1 feet downgradient "
                               "from the source.\n")
                    .arg(r.shown.length);
        text += QStringLiteral("The plume will achieve a maximum width of %1 feet.\n")
                    .arg(r.shown.width);
        text += QStringLiteral("The plume will remain above the Action Level until %1,\n")
                    .arg(r.shown.expiration);
        text += QStringLiteral("which is %1 years from %2.\n").arg(r.shown.yearsLeft, r.shown.asOf);
        // The C locale keeps the full stop whatever the user's settings; 100 feet reads 30.5 m.
        if (r.units == model::UnitSystem::Metric && r.lengthFt && r.widthFt) {
            const QLocale c = QLocale::c();
            text += QStringLiteral("In metres: %1 m long and %2 m wide.\n")
                        .arg(c.toString(*MetresOf(r.lengthFt), 'f', 1),
                             c.toString(*MetresOf(r.widthFt), 'f', 1));
        }
    }
    for (const SiteResult::Message& m : r.messages)
        text += KindText(m.kind) + QStringLiteral(": ") + WithLineFeeds(m.text) + u'\n';
    // The checks hang on the trend: a well without rounds has neither, so nothing is lost by
    // testing the trend alone.
    if (r.evidence && r.evidence->trend) {
        text +=
            model::TrendSummaryText(r.evidence->well, r.evidence->contaminant, *r.evidence->trend,
                                    QLocale(QLocale::English, QLocale::UnitedStates)) +
            u'\n' + model::TrendVerdictSentence(*r.evidence->trend) + u'\n';
        for (const model::HistoryCheck& check : r.evidence->checks)
            text += model::CheckResultText(check) + QStringLiteral(": ") + check.text + u'\n';
    }
    return text.toUtf8();
}

} // namespace ombrelix::cli
