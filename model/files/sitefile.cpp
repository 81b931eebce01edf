/*
 * Turns site files into documents and back, and documents into the texts of a site's boxes and
 * back. Reading goes from capped bytes through checks of JSON, format and version to one Reader,
 * which keeps the first problem; the document is given out only when there is none. Writing builds
 * an ordered tree of members and prints it, as version 1 unless the document holds something that
 * needs version 2. Numbers and dates travel as values where they can be read and as typed text
 * otherwise, so the text of a half-filled box survives saving and opening.
 */
#include "model/files/sitefile.h"

#include "model/base/units.h"
#include "model/files/inputfile.h"
#include "model/text/textnumbers.h"
#include "ombrelix/version.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace ombrelix::model {

namespace {

// ParseSiteFile demands exactly this text and SiteFileBytes writes it, so changing it would make
// existing site files refused.
const QString FormatName = QStringLiteral("ombrelix-site");

QString IsoDate(QDate date)
{
    return date.toString(Qt::ISODate);
}

// Only the plain calendar form 2012-11-04: a text with more or less in it stays a text.
std::optional<QDate> FromIsoDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // The pattern only checks the shape. 2013-02-29 passes it but is no day of the calendar, so it
    // is turned away here; for a well's date Reader::date then keeps it as typed text.
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QJsonValue NumberValue(const NumberEntry& entry)
{
    // JSON has no infinity or NaN, so such a number falls back to the entry's text. The JSON type
    // tells Reader::number which of the two was saved: 3.5 is a value, while "3.5" in quotes is
    // the text of a box.
    if (entry.number && std::isfinite(*entry.number))
        return *entry.number;
    return entry.text;
}

QJsonValue DateValue(const DateEntry& entry)
{
    // A day is written in the one form FromIsoDate accepts; anything else is saved as the text
    // that was typed, which Reader::date takes back as text.
    if (entry.date && entry.date->isValid())
        return IsoDate(*entry.date);
    return entry.text;
}

QJsonValue OptionalNumber(const std::optional<double>& value)
{
    // Null stands for no value here, as there is no typed text to fall back on.
    if (value && std::isfinite(*value))
        return *value;
    return QJsonValue::Null;
}

QString ContaminantName(Contaminant contaminant)
{
    // These spellings have to stay the same as the choices ParseSiteFile offers for "contaminant",
    // or a saved file would not open again.
    return contaminant == Contaminant::Tba ? QStringLiteral("TBA") : QStringLiteral("MTBE");
}

// One member of an object written in a fixed order (QJsonObject sorts its keys), so that a
// reader sees the format and version first and the pages in the window's order.
struct Member;
using Members = std::vector<Member>;
// A member takes one of three forms: a scalar, a nested object or a list of ready lines.
// WriteObject looks at members first, then lines, then value. That is why "results" can start as a
// null value and be given members later: once these are set, the null is no longer written.
struct Member {
    Member(const char* k, QJsonValue v) : key(QLatin1String(k)), value(std::move(v)) {}
    Member(const char* k, Members m) : key(QLatin1String(k)), members(std::move(m)) {}
    Member(const char* k, std::vector<QByteArray> l) : key(QLatin1String(k)), lines(std::move(l)) {}
    QString key;
    QJsonValue value;
    std::optional<Members> members;
    // An array whose elements are written one a line, each already JSON.
    std::optional<std::vector<QByteArray>> lines;
};

// A scalar exactly as QJsonDocument writes it: its escapes and shortest round-trip numbers.
QByteArray ScalarJson(const QJsonValue& value)
{
    // QJsonDocument takes only an array or an object at its root, so the scalar is wrapped in an
    // array and the two brackets are cut off again: 1.5 becomes [1.5] and comes back as 1.5.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Writes the braces and everything between them, but no line end after the closing brace, since
// the caller decides whether a comma follows. The caller has already written the key, so a nested
// object opens on the key's own line.
void WriteObject(const Members& members, int depth, QByteArray& out)
{
    // Members stand one level deeper than the braces. At depth 0 they are indented by 4 spaces and
    // the closing brace by none; a nested object at depth 1 has its members at 8 and its closing
    // brace at 4, in line with its key.
    const QByteArray indent((depth + 1) * 4, ' ');
    out += "{\n";
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        out += indent + ScalarJson(m.key) + ": ";
        if (m.members) {
            WriteObject(*m.members, depth + 1, out);
        } else if (m.lines && m.lines->empty()) {
            // An empty list stays on one line; the branch below would put a line break between the
            // brackets.
            out += "[]";
        } else if (m.lines) {
            out += "[\n";
            // The elements are copied as they are, so each must already be valid JSON without a
            // line break. JSON allows no comma after the last one, here as for the members below.
            for (std::size_t j = 0; j < m.lines->size(); ++j) {
                out += indent;
                out += "    ";
                out += (*m.lines)[j];
                out += j + 1 < m.lines->size() ? ",\n" : "\n";
            }
            out += indent + ']';
        } else {
            out += ScalarJson(m.value);
        }
        out += i + 1 < members.size() ? ",\n" : "\n";
    }
    out += QByteArray(depth * 4, ' ') + '}';
}

// A text as ScalarJson writes it; one of printable ASCII without quotes or backslashes, the
// common case of a long history's well names, without building a document for it.
void AppendText(QByteArray& out, const QString& text)
{
    // Control characters, quotes, backslashes and everything outside ASCII need the escaping or
    // UTF-8 encoding of ScalarJson. An empty text counts as plain and gives two quotes. Since
    // plain text is ASCII only, toLatin1 yields the same bytes as UTF-8 would.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'"' && c != u'\\';
    });
    if (plain) {
        out += '"';
        out += text.toLatin1();
        out += '"';
    } else {
        out += ScalarJson(text);
    }
}

// One sample on one line, so that a long history stays readable and within the size limit.
QByteArray SampleLine(const HistorySample& s)
{
    // The line is put together by hand in a fixed key order, for example {"well": "W1",
    // "contaminant": "TBA", "date": "2012-11-04", "ppb": 12.5, "detected": true}. Only the well's
    // name can hold characters that need escaping, so it goes through AppendText.
    QByteArray out;
    out.reserve(112);
    out += "{\"well\": ";
    AppendText(out, s.well);
    out += s.contaminant == Contaminant::Tba ? ", \"contaminant\": \"TBA\", \"date\": "
                                             : ", \"contaminant\": \"MTBE\", \"date\": ";
    if (s.date.isValid())
        AppendText(out, IsoDate(s.date));
    else
        out += "null";
    out += ", \"ppb\": ";
    out += ScalarJson(OptionalNumber(s.ppb));
    out += s.detected ? ", \"detected\": true}" : ", \"detected\": false}";
    return out;
}

// Reads one object's members into the document; the first wrong value stops everything with a
// problem that names its key.
class Reader {
public:
    // Once set this is not replaced, so the user is told of the first wrong value in reading
    // order. Most reads after it still run, and what they put in the document does not matter,
    // because ParseSiteFile refuses the whole file when a problem is there.
    std::optional<QString> problem;
    // The path of the wrong value, such as "well.highest_ppb". It stays empty for a problem
    // reported through failWith, which belongs to no single key.
    QString problemKey;

    bool failed() const { return problem.has_value(); }

    // For a rule across several keys, where the standard sentence about one value does not fit.
    void failWith(const QString& text)
    {
        if (!problem)
            problem = text;
    }

    void fail(const QString& path, const QString& expected)
    {
        if (problem)
            return;
        // Both texts go in with a single arg call, so a percent sign and digit inside one of them
        // is not taken for a place to fill.
        problem =
            QStringLiteral("The value of \"%1\" is not valid: it must be %2.").arg(path, expected);
        problemKey = path;
    }

    // The member's object, or nothing when the key is missing (or the value is wrong).
    std::optional<QJsonObject> object(const QJsonObject& parent, const QString& key,
                                      const QString& path)
    {
        // A missing key is no problem: the caller skips the section and the document keeps its
        // defaults. A null is not an object, though, and is refused here; the version 2 readers
        // differ in this, as they test with HasValue first.
        if (!parent.contains(key))
            return std::nullopt;
        const QJsonValue value = parent.value(key);
        if (!value.isObject()) {
            fail(path, QStringLiteral("an object"));
            return std::nullopt;
        }
        return value.toObject();
    }

    void text(const QJsonObject& parent, const QString& key, const QString& path, QString& out)
    {
        // A missing key leaves out as it was, and so does a wrong value. The readers below follow
        // the same rule, so defaults are set once, in the document, before reading begins.
        if (!parent.contains(key))
            return;
        const QJsonValue value = parent.value(key);
        if (!value.isString())
            return fail(path, QStringLiteral("a text"));
        out = value.toString();
    }

    void number(const QJsonObject& parent, const QString& key, const QString& path,
                NumberEntry& out)
    {
        if (!parent.contains(key))
            return;
        // A text is not converted even if it looks like a number, because it is what a box held
        // when it could not be read as one. Null is neither a number nor a text and is refused.
        const QJsonValue value = parent.value(key);
        if (value.isDouble())
            out = NumberEntry::of(value.toDouble());
        else if (value.isString())
            out = NumberEntry::typed(value.toString());
        else
            fail(path, QStringLiteral("a number or a text"));
    }

    void date(const QJsonObject& parent, const QString& key, const QString& path, DateEntry& out)
    {
        if (!parent.contains(key))
            return;
        const QJsonValue value = parent.value(key);
        if (!value.isString())
            return fail(path, QStringLiteral("a date (YYYY-MM-DD) or a text"));
        // A text that is no ISO day is not an error: "11/4/2012" or "soon" is kept as typed, while
        // "2012-11-04" becomes a date. Only a value that is not a text fails.
        const QString text = value.toString();
        if (const std::optional<QDate> d = FromIsoDate(text))
            out = DateEntry::of(*d);
        else
            out = DateEntry::typed(text);
    }

    // One of the given texts; its index in choices.
    void choice(const QJsonObject& parent, const QString& key, const QString& path,
                const QStringList& choices, int& out)
    {
        if (!parent.contains(key))
            return;
        const QJsonValue value = parent.value(key);
        // The comparison is exact, including case, so "mtbe" does not match "MTBE". A value that
        // is not a text gets -1 as well, and both end in the same message, which lists the choices
        // as "N" or "S".
        const int index = value.isString() ? int(choices.indexOf(value.toString())) : -1;
        if (index < 0)
            return fail(path,
                        QStringLiteral("\"%1\"").arg(choices.join(QStringLiteral("\" or \""))));
        out = index;
    }

    // Gives nothing when the key is missing or null, the form in which a document without a
    // recorded run is saved. Otherwise every member below must be present; members of the object
    // that are not listed here are passed over.
    std::optional<RecordedResults> results(const QJsonObject& parent)
    {
        if (!parent.contains(QStringLiteral("results")))
            return std::nullopt;
        const QJsonValue value = parent.value(QStringLiteral("results"));
        if (value.isNull())
            return std::nullopt;
        if (!value.isObject()) {
            fail(QStringLiteral("results"), QStringLiteral("an object or null"));
            return std::nullopt;
        }
        const QJsonObject o = value.toObject();
        RecordedResults r;
        const auto path = [](const char* key) {
            return QStringLiteral("results.") + QLatin1String(key);
        };
        const auto whole = [&](const char* key, int& out) {
            const QJsonValue v = o.value(QLatin1String(key));
            // JSON has one number type, so 120 and 120.0 are both whole and pass, while 120.5 does
            // not. The bound is checked before the conversion below, since converting a double
            // outside the range of int is undefined. The lowest value accepted is -2147483647.
            const double d = v.toDouble();
            if (!v.isDouble() || d != std::floor(d) || std::fabs(d) > 2147483647.0)
                return fail(path(key), QStringLiteral("a whole number"));
            out = int(d);
        };
        const auto real = [&](const char* key, std::optional<double>& out, bool nullable) {
            // A missing key gives an undefined value, which is not null. So even a nullable member
            // such as "years_left" has to be written out as null; leaving it out is reported as a
            // wrong value. The same holds for the dates below.
            const QJsonValue v = o.value(QLatin1String(key));
            if (nullable && v.isNull())
                return;
            if (!v.isDouble())
                return fail(path(key), nullable ? QStringLiteral("a number or null")
                                                : QStringLiteral("a number"));
            out = v.toDouble();
        };
        const auto day = [&](const char* key, std::optional<QDate>& out, bool nullable) {
            const QJsonValue v = o.value(QLatin1String(key));
            if (nullable && v.isNull())
                return;
            // Unlike a well's date, a recorded date may not be free text: what FromIsoDate cannot
            // read is a problem.
            const std::optional<QDate> d = v.isString() ? FromIsoDate(v.toString()) : std::nullopt;
            if (!d)
                return fail(path(key), nullable ? QStringLiteral("a date (YYYY-MM-DD) or null")
                                                : QStringLiteral("a date (YYYY-MM-DD)"));
            out = d;
        };
        whole("length_ft", r.lengthFt);
        whole("width_ft", r.widthFt);
        day("expiration_date", r.expirationDate, true);
        real("years_left", r.yearsLeft, true);
        // The record's own field is a plain date, so an optional takes the reading and the
        // fallback fills in after a failure. That fallback never reaches a document, because the
        // failure has the whole file refused. The action level below works the same way.
        std::optional<QDate> asOf;
        day("as_of", asOf, false);
        r.asOf = asOf.value_or(QDate());
        whole("reliability_pct", r.reliabilityPct);
        std::optional<double> level;
        real("action_level_ppb", level, false);
        r.actionLevelPpb = level.value_or(0);
        const QJsonValue version = o.value(QStringLiteral("program_version"));
        if (!version.isString())
            fail(path("program_version"), QStringLiteral("a text"));
        r.programVersion = version.toString();
        return r;
    }

    // Reads the part of "plume" that version 1 files have too. The object's other keys are left to
    // ReadPlumeVersion2, which ParseSiteFile calls afterwards and only for version 2.
    void plume(const QJsonObject& parent, PlumePlacement& out)
    {
        const std::optional<QJsonObject> o =
            object(parent, QStringLiteral("plume"), QStringLiteral("plume"));
        if (!o)
            return;
        if (o->contains(QStringLiteral("flow_azimuth_deg"))) {
            const QJsonValue v = o->value(QStringLiteral("flow_azimuth_deg"));
            // Null clears the direction, which is not the same as 0 degrees. Both ends of the
            // range are accepted and 360 is kept as 360, not turned into 0.
            if (v.isNull())
                out.flowAzimuthDeg.reset();
            else if (v.isDouble() && v.toDouble() >= 0 && v.toDouble() <= 360)
                out.flowAzimuthDeg = v.toDouble();
            else
                fail(QStringLiteral("plume.flow_azimuth_deg"),
                     QStringLiteral("a number of degrees from 0 to 360, or null"));
        }
        // The index starts from the value the placement already has, because choice leaves it
        // alone when the key is missing. Starting from a fixed 0 would overwrite that value with
        // North. The longitude is handled alike, with West as 0.
        int latitude = out.latitude == LatitudeHemisphere::South ? 1 : 0;
        choice(*o, QStringLiteral("latitude_hemisphere"),
               QStringLiteral("plume.latitude_hemisphere"),
               {QStringLiteral("N"), QStringLiteral("S")}, latitude);
        out.latitude = latitude == 1 ? LatitudeHemisphere::South : LatitudeHemisphere::North;
        int longitude = out.longitude == LongitudeHemisphere::East ? 1 : 0;
        choice(*o, QStringLiteral("longitude_hemisphere"),
               QStringLiteral("plume.longitude_hemisphere"),
               {QStringLiteral("W"), QStringLiteral("E")}, longitude);
        out.longitude = longitude == 1 ? LongitudeHemisphere::East : LongitudeHemisphere::West;
    }
};

// Version 2's members. Each reads its key only when present and not null; a wrong value stops the
// reading like a wrong box.

const QStringList ContaminantTexts{QStringLiteral("MTBE"), QStringLiteral("TBA")};
// The position of a text here is the integer value of its CeaBoundary, both when ReadPlumeVersion2
// casts the index and when SiteFileBytes looks up the text. The order must therefore follow the
// enum; a change to one of them alone would give saved files another meaning.
const QStringList BoundaryTexts{QStringLiteral("cea"), QStringLiteral("envelope"),
                                QStringLiteral("reported")};

// "utm" or "EPSG:" and a code without leading zeros, as the program itself writes them.
bool IsCrsText(const QString& text)
{
    // The code has one to nine digits and does not start with 0: "EPSG:3424" matches, while
    // "EPSG:03424", "epsg:3424" and "EPSG:" do not. Whether such a code exists is not checked
    // here.
    static const QRegularExpression form(QStringLiteral("^(utm|EPSG:[1-9][0-9]{0,8})$"));
    return form.match(text).hasMatch();
}

// Treats null like a missing key. SiteFileBytes writes null for the version 2 values that are not
// set, so the readers must take it as no value and not as a wrong one.
bool HasValue(const QJsonObject& o, const QString& key)
{
    return o.contains(key) && !o.value(key).isNull();
}

// Adds the version 2 values to a placement that Reader::plume has already been through. Each value
// is checked by itself, and the rule that ties the two source coordinates together comes last,
// when both have been read.
void ReadPlumeVersion2(Reader& r, const QJsonObject& root, PlumePlacement& out)
{
    // Leaving without a message is enough here: either the key is missing, which is allowed, or
    // Reader::plume has already reported that it is not an object.
    const QJsonValue plume = root.value(QStringLiteral("plume"));
    if (!plume.isObject())
        return;
    const QJsonObject o = plume.toObject();
    const auto key = [](const char* k) { return QLatin1String(k); };
    const auto at = [](const char* k) { return QStringLiteral("plume.") + QLatin1String(k); };
    if (HasValue(o, key("cea_boundary"))) {
        const QJsonValue v = o.value(key("cea_boundary"));
        const int index = v.isString() ? int(BoundaryTexts.indexOf(v.toString())) : -1;
        if (index < 0)
            r.fail(at("cea_boundary"),
                   QStringLiteral("\"cea\", \"envelope\" or \"reported\", or null"));
        else
            out.ceaBoundary = CeaBoundary(index);
    }
    if (HasValue(o, key("crs"))) {
        const QJsonValue v = o.value(key("crs"));
        if (v.isString() && IsCrsText(v.toString()))
            out.crs = v.toString();
        else
            r.fail(
                at("crs"),
                QStringLiteral("\"EPSG:\" and a code (such as \"EPSG:3424\"), \"utm\", or null"));
    }
    if (HasValue(o, key("cea_start_date"))) {
        const QJsonValue v = o.value(key("cea_start_date"));
        const std::optional<QDate> d = v.isString() ? FromIsoDate(v.toString()) : std::nullopt;
        if (d)
            out.ceaStartDate = d;
        else
            r.fail(at("cea_start_date"), QStringLiteral("a date (YYYY-MM-DD) or null"));
    }
    // Both bounds belong to the range, so a latitude of exactly 90 passes and 90.1 is refused. A
    // refused value leaves the target unset.
    const auto ranged = [&](const char* k, double low, double high, const QString& expected,
                            std::optional<double>& target) {
        if (!HasValue(o, key(k)))
            return;
        const QJsonValue v = o.value(key(k));
        if (v.isDouble() && v.toDouble() >= low && v.toDouble() <= high)
            target = v.toDouble();
        else
            r.fail(at(k), expected);
    };
    // The largest double as upper bound means that only the lower one restricts the depth.
    ranged("cea_depth_ft", 0, std::numeric_limits<double>::max(),
           QStringLiteral("a number of feet from 0, or null"), out.ceaDepthFt);
    ranged("source_lat_deg", -90, 90, QStringLiteral("a number of degrees from -90 to 90, or null"),
           out.sourceLatDeg);
    ranged("source_lon_deg", -180, 180,
           QStringLiteral("a number of degrees from -180 to 180, or null"), out.sourceLonDeg);
    if (HasValue(o, key("all_shapes"))) {
        const QJsonValue v = o.value(key("all_shapes"));
        if (v.isBool())
            out.allShapes = v.toBool();
        else
            r.fail(at("all_shapes"), QStringLiteral("true, false or null"));
    }
    // A latitude given with a null or missing longitude ends here. If one of the two was given but
    // wrong, they differ as well, but that problem was reported first and is the one kept, so the
    // user sees the real cause.
    if (out.sourceLatDeg.has_value() != out.sourceLonDeg.has_value())
        r.failWith(QStringLiteral("The values of \"plume.source_lat_deg\" and "
                                  "\"plume.source_lon_deg\" go together: give both or neither."));
}

// Reads the samples in file order, neither sorting them nor dropping duplicates. Unlike most
// sections, whose keys may be missing, a sample needs all five of its members.
MonitoringHistory ReadHistory(Reader& r, const QJsonObject& root)
{
    if (!HasValue(root, QStringLiteral("history")))
        return {};
    const QJsonValue value = root.value(QStringLiteral("history"));
    if (!value.isArray()) {
        r.fail(QStringLiteral("history"), QStringLiteral("an array of samples"));
        return {};
    }
    const QJsonArray array = value.toArray();
    MonitoringHistory history;
    history.reserve(std::size_t(array.size()));
    // Ends after the first sample with a problem, so a long history is not read on in vain. A
    // problem from an earlier section keeps the loop from starting at all, which is why this
    // reader can run last without a check of its own.
    for (qsizetype i = 0; i < array.size() && !r.failed(); ++i) {
        // Positions count from 0, so the third sample's result is named "history[2].ppb" in the
        // message.
        const QString at = QStringLiteral("history[%1]").arg(i);
        const QJsonValue element = array.at(i);
        if (!element.isObject()) {
            r.fail(at, QStringLiteral("an object {well, contaminant, date, ppb, detected}"));
            break;
        }
        const QJsonObject o = element.toObject();
        // The checks below do not leave the loop body. After a wrong value the sample is filled
        // with fallbacks and still added, but the problem is set by then and the history is
        // dropped with the document.
        HistorySample sample;
        const QJsonValue well = o.value(QStringLiteral("well"));
        // Trimming serves only the test for a blank name. The name is stored with its spaces, so "
        // W1" and "W1" stay two different texts.
        if (!well.isString() || well.toString().trimmed().isEmpty())
            r.fail(at + QStringLiteral(".well"), QStringLiteral("a well's name, a text not blank"));
        sample.well = well.toString();
        const QJsonValue contaminant = o.value(QStringLiteral("contaminant"));
        const int index =
            contaminant.isString() ? int(ContaminantTexts.indexOf(contaminant.toString())) : -1;
        if (index < 0)
            r.fail(at + QStringLiteral(".contaminant"), QStringLiteral("\"MTBE\" or \"TBA\""));
        // An unknown contaminant also lands on MTBE here, which has no effect because the problem
        // has just been recorded.
        sample.contaminant = index == 1 ? Contaminant::Tba : Contaminant::Mtbe;
        const QJsonValue date = o.value(QStringLiteral("date"));
        const std::optional<QDate> day =
            date.isString() ? FromIsoDate(date.toString()) : std::nullopt;
        if (!day)
            r.fail(at + QStringLiteral(".date"), QStringLiteral("a date (YYYY-MM-DD)"));
        sample.date = day.value_or(QDate());
        const QJsonValue ppb = o.value(QStringLiteral("ppb"));
        // A non-detect's ppb is its limit: no result or limit is 0 or less.
        if (!ppb.isDouble() || !(ppb.toDouble() > 0) || !std::isfinite(ppb.toDouble()))
            r.fail(at + QStringLiteral(".ppb"), QStringLiteral("a number above 0"));
        sample.ppb = ppb.toDouble();
        const QJsonValue detected = o.value(QStringLiteral("detected"));
        if (!detected.isBool())
            r.fail(at + QStringLiteral(".detected"), QStringLiteral("true or false"));
        sample.detected = detected.toBool();
        history.push_back(std::move(sample));
    }
    return history;
}

// Nothing is returned for a missing or null key. An object has to hold both members. The well's
// name may be empty and is not compared with the wells of the history; TypeCalibrationFromHistory
// is what brings the two together later.
std::optional<CalibrationSource> ReadCalibration(Reader& r, const QJsonObject& root)
{
    if (!HasValue(root, QStringLiteral("calibration")))
        return std::nullopt;
    const QJsonValue value = root.value(QStringLiteral("calibration"));
    if (!value.isObject()) {
        r.fail(QStringLiteral("calibration"),
               QStringLiteral("an object {well, from_history} or null"));
        return std::nullopt;
    }
    const QJsonObject o = value.toObject();
    CalibrationSource source;
    const QJsonValue well = o.value(QStringLiteral("well"));
    if (!well.isString())
        r.fail(QStringLiteral("calibration.well"), QStringLiteral("a text"));
    source.well = well.toString();
    const QJsonValue fromHistory = o.value(QStringLiteral("from_history"));
    if (!fromHistory.isBool())
        r.fail(QStringLiteral("calibration.from_history"), QStringLiteral("true or false"));
    source.fromHistory = fromHistory.toBool();
    return source;
}

// The uncertainty's ranges by key, in the order they are written.
const std::pair<const char*, std::optional<InputRange> UncertaintyRanges::*> RangeKeys[] = {
    {"velocity", &UncertaintyRanges::velocity},
    {"conductivity", &UncertaintyRanges::conductivity},
    {"gradient", &UncertaintyRanges::gradient},
    {"porosity", &UncertaintyRanges::porosity},
    {"distance_ft", &UncertaintyRanges::distanceFt},
    {"highest_ppb", &UncertaintyRanges::highestPpb},
    {"recent_ppb", &UncertaintyRanges::recentPpb},
};

// An object may leave out any of its members: a range that is missing or null stays unset, and the
// draws and the seed keep the defaults of UncertaintyRanges.
std::optional<UncertaintyRanges> ReadUncertainty(Reader& r, const QJsonObject& root)
{
    if (!HasValue(root, QStringLiteral("uncertainty")))
        return std::nullopt;
    const QJsonValue value = root.value(QStringLiteral("uncertainty"));
    if (!value.isObject()) {
        r.fail(QStringLiteral("uncertainty"), QStringLiteral("an object or null"));
        return std::nullopt;
    }
    const QJsonObject o = value.toObject();
    UncertaintyRanges ranges;
    // Walks the same table that AddVersion2Members writes from, so a range added to the table is
    // both read and written. The member pointer picks the field of the struct that belongs to the
    // key.
    for (const auto& [key, member] : RangeKeys) {
        if (!HasValue(o, QLatin1String(key)))
            continue;
        const QJsonValue v = o.value(QLatin1String(key));
        // On a value that is not an object toObject gives an empty one, so low and high come out
        // undefined and the test below catches it along with the other wrong shapes.
        const QJsonValue low = v.toObject().value(QStringLiteral("low"));
        const QJsonValue high = v.toObject().value(QStringLiteral("high"));
        if (!v.isObject() || !low.isDouble() || !high.isDouble() ||
            !std::isfinite(low.toDouble()) || !std::isfinite(high.toDouble()) ||
            !(low.toDouble() <= high.toDouble())) {
            r.fail(QStringLiteral("uncertainty.") + QLatin1String(key),
                   QStringLiteral("an object {\"low\": a number, \"high\": a number} with low no "
                                  "more than high, or null"));
            continue;
        }
        // Low and high may be equal, so {"low": 5, "high": 5} is a valid range, while {"low": 6,
        // "high": 5} has been refused above.
        ranges.*member = InputRange{low.toDouble(), high.toDouble()};
    }
    if (o.contains(QStringLiteral("draws"))) {
        // toInteger returns its fallback for whatever is no whole number, such as 2.5, a text or
        // null. The fallback 0 lies below the lowest number allowed, so all these cases fail the
        // same test. Because of that, null is refused here, although it is accepted for a range.
        const qint64 draws = o.value(QStringLiteral("draws")).toInteger(0);
        if (draws < 1 || draws > MaxUncertaintyDraws)
            r.fail(QStringLiteral("uncertainty.draws"),
                   QStringLiteral("a whole number from 1 to %1").arg(MaxUncertaintyDraws));
        else
            ranges.draws = int(draws);
    }
    if (o.contains(QStringLiteral("seed"))) {
        // 0 is a valid seed, so the fallback has to be negative to be told apart from it.
        const qint64 seed = o.value(QStringLiteral("seed")).toInteger(-1);
        if (seed < 0)
            r.fail(QStringLiteral("uncertainty.seed"),
                   QStringLiteral("a whole number from 0 to %1").arg(MaxUncertaintySeed));
        else
            ranges.seed = std::uint64_t(seed);
    }
    return ranges;
}

// The three parts are kept as texts and are not checked as numbers. Parts that are missing leave
// their strings unchanged, and a path such as "site.latitude.minutes" names the wrong one.
void ReadCoordinate(Reader& r, const QJsonObject& site, const QString& key, QString& degrees,
                    QString& minutes, QString& seconds)
{
    const std::optional<QJsonObject> o = r.object(site, key, QStringLiteral("site.") + key);
    if (!o)
        return;
    const QString at = QStringLiteral("site.") + key + QLatin1Char('.');
    r.text(*o, QStringLiteral("degrees"), at + QStringLiteral("degrees"), degrees);
    r.text(*o, QStringLiteral("minutes"), at + QStringLiteral("minutes"), minutes);
    r.text(*o, QStringLiteral("seconds"), at + QStringLiteral("seconds"), seconds);
}

// Used for the size known at opening as well as for the bytes really read. The limit is spelled
// out in words, so this sentence has to be changed together with MaxSiteFileBytes.
QString TooLargeProblem()
{
    return QStringLiteral("The file is larger than 8 MiB, too large for a site file.");
}

// The key stays empty for problems of the file as a whole, such as its size or broken JSON. The
// returned error converts to a SiteFileResult at each return.
SiteFileError Refuse(SiteFileError::Kind kind, const QString& fileName, QString problem,
                     QString key = {})
{
    return SiteFileError{kind, fileName, std::move(problem), std::move(key)};
}

} // namespace

QString SiteFileSuffix()
{
    return QStringLiteral("ombrelix");
}

QString SiteFileError::message() const
{
    return QStringLiteral("The site file \"%1\" cannot be opened.\n\n%2").arg(fileName, problem);
}

// The checks go from the outside in: size, JSON, object, format, version, and only then the
// members. The format comes before the version so that another program's JSON is not judged by its
// version number. The file name is used only in the error; nothing is opened here.
SiteFileResult ParseSiteFile(const QByteArray& bytes, const QString& fileName)
{
    using Kind = SiteFileError::Kind;
    // Checked before parsing, so that no oversized text is built into a JSON tree. For
    // ReadSiteStream this is also where an input beyond the cap is noticed.
    if (bytes.size() > MaxSiteFileBytes)
        return Refuse(Kind::TooLarge, fileName, TooLargeProblem());
    // A byte-order mark, as some editors write at the start of UTF-8, is no part of the JSON.
    const QByteArray utf8Bom("\xEF\xBB\xBF");
    const QByteArray text = bytes.startsWith(utf8Bom) ? bytes.mid(utf8Bom.size()) : bytes;
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Refuse(Kind::NotJson, fileName,
                      QStringLiteral("It is not a site file: it is not valid JSON (%1 at byte %2).")
                          .arg(parseError.errorString())
                          .arg(parseError.offset));
    if (!json.isObject())
        return Refuse(Kind::NotObject, fileName,
                      QStringLiteral("It is not a site file: its JSON is not an object."));
    const QJsonObject root = json.object();
    // A missing key gives an undefined value, which differs from the expected text, so it is
    // refused like a wrong one.
    if (root.value(QStringLiteral("format")) != QJsonValue(FormatName))
        return Refuse(Kind::OtherFormat, fileName,
                      QStringLiteral("It is not an Ombrelix site file (its \"format\" is not "
                                     "\"ombrelix-site\")."),
                      QStringLiteral("format"));
    const QJsonValue versionValue = root.value(QStringLiteral("version"));
    // 2 and 2.0 are the same version, while 1.5, 0 and a version in quotes are refused.
    const double version = versionValue.toDouble();
    if (!versionValue.isDouble() || version != std::floor(version) || version < 1)
        return Refuse(Kind::BadValue, fileName,
                      QStringLiteral("The value of \"version\" is not valid: it must be a whole "
                                     "number from 1."),
                      QStringLiteral("version"));
    // Comes before the members are read, since a newer version may give them forms this reader
    // would call wrong. The user then learns the real reason.
    if (version > SiteFileVersion)
        return Refuse(Kind::NewerVersion, fileName,
                      QStringLiteral("This site file was made by a newer version of Ombrelix."),
                      QStringLiteral("version"));
    // This lower limit can only be applied now, because the version is not known until the text
    // has been parsed.
    if (version == 1 && bytes.size() > MaxVersion1SiteFileBytes)
        return Refuse(Kind::TooLarge, fileName,
                      QStringLiteral("The file is larger than 1 MiB, too large for a version 1 "
                                     "site file."));

    // Starts with its defaults, and the readers write only what the file holds. A file with
    // nothing but format and version is therefore a valid document.
    SiteDocument d;
    Reader r;
    if (const auto site = r.object(root, QStringLiteral("site"), QStringLiteral("site"))) {
        const auto text = [&](const char* key, QString& out) {
            r.text(*site, QLatin1String(key), QStringLiteral("site.") + QLatin1String(key), out);
        };
        text("name", d.siteName);
        text("address", d.address);
        text("city", d.city);
        text("county", d.county);
        text("case_number", d.caseNumber);
        text("ust_number", d.ustNumber);
        text("lots", d.lots);
        text("blocks", d.blocks);
        ReadCoordinate(r, *site, QStringLiteral("latitude"), d.latitudeDegrees, d.latitudeMinutes,
                       d.latitudeSeconds);
        ReadCoordinate(r, *site, QStringLiteral("longitude"), d.longitudeDegrees,
                       d.longitudeMinutes, d.longitudeSeconds);
    }
    if (const auto hydro = r.object(root, QStringLiteral("hydro"), QStringLiteral("hydro"))) {
        const auto at = [](const char* key) {
            return QStringLiteral("hydro.") + QLatin1String(key);
        };
        // The key may be missing, but null is refused because it is present and no number.
        // Comparing the double with 1 and 2 directly also rules out 1.5 before the conversion to
        // int.
        if (hydro->contains(QStringLiteral("option"))) {
            const QJsonValue v = hydro->value(QStringLiteral("option"));
            if (v.isDouble() && (v.toDouble() == 1 || v.toDouble() == 2))
                d.option = int(v.toDouble());
            else
                r.fail(at("option"), QStringLiteral("1 or 2"));
        }
        r.number(*hydro, QStringLiteral("velocity"), at("velocity"), d.velocity);
        r.text(*hydro, QStringLiteral("velocity_unit"), at("velocity_unit"), d.velocityUnit);
        r.number(*hydro, QStringLiteral("conductivity"), at("conductivity"), d.conductivity);
        r.text(*hydro, QStringLiteral("conductivity_unit"), at("conductivity_unit"),
               d.conductivityUnit);
        r.number(*hydro, QStringLiteral("gradient"), at("gradient"), d.gradient);
        r.number(*hydro, QStringLiteral("porosity"), at("porosity"), d.porosity);
        r.text(*hydro, QStringLiteral("calculated_velocity_unit"), at("calculated_velocity_unit"),
               d.calculatedVelocityUnit);
    }
    if (const auto well = r.object(root, QStringLiteral("well"), QStringLiteral("well"))) {
        const auto at = [](const char* key) {
            return QStringLiteral("well.") + QLatin1String(key);
        };
        r.text(*well, QStringLiteral("name"), at("name"), d.wellName);
        r.number(*well, QStringLiteral("distance_ft"), at("distance_ft"), d.distanceFt);
        r.number(*well, QStringLiteral("highest_ppb"), at("highest_ppb"), d.highestPpb);
        r.date(*well, QStringLiteral("highest_date"), at("highest_date"), d.highestDate);
        r.number(*well, QStringLiteral("recent_ppb"), at("recent_ppb"), d.recentPpb);
        r.date(*well, QStringLiteral("recent_date"), at("recent_date"), d.recentDate);
    }
    // Index 0 is MTBE, so a file without the key is read as an MTBE site.
    int contaminant = 0;
    r.choice(root, QStringLiteral("contaminant"), QStringLiteral("contaminant"),
             {QStringLiteral("MTBE"), QStringLiteral("TBA")}, contaminant);
    d.contaminant = contaminant == 1 ? Contaminant::Tba : Contaminant::Mtbe;
    r.plume(root, d.plume);
    d.results = r.results(root);
    // A version 1 file passes over these keys, as over any it does not know.
    if (version >= 2) {
        // Has to follow the plume reading above: it relies on a "plume" that is no object having
        // been reported there.
        ReadPlumeVersion2(r, root, d.plume);
        d.calibration = ReadCalibration(r, root);
        d.uncertainty = ReadUncertainty(r, root);
        d.history = ReadHistory(r, root);
    }

    // The one place where the Reader's problem is looked at for the whole document. Up to here d
    // may hold fallbacks for wrong values, so it must not be used earlier.
    if (r.problem)
        return Refuse(Kind::BadValue, fileName, *r.problem, r.problemKey);
    return d;
}

// A file passes two size checks. The size known at opening refuses a large file without reading
// it; the capped read covers one that has grown since, as ParseSiteFile then gets more bytes than
// it accepts.
SiteFileResult ReadSiteFile(const QString& path)
{
    using Kind = SiteFileError::Kind;
    const InputFile input = OpenInputFile(path);
    // A missing file object is the sign of a refusal, and the sentence then says why. The finer
    // kinds of problem that OpenInputFile tells apart all become Unreadable here.
    if (!input.file)
        return Refuse(Kind::Unreadable, path, input.sentence);
    if (input.size > MaxSiteFileBytes)
        return Refuse(Kind::TooLarge, path, TooLargeProblem());
    // One byte more than the cap tells a file that grew since the size check.
    const StreamRead read = ReadToCap(*input.file, MaxSiteFileBytes);
    if (!read.error.isEmpty())
        return Refuse(Kind::Unreadable, path,
                      QStringLiteral("The file cannot be read: %1.").arg(read.error));
    return ParseSiteFile(read.bytes, path);
}

// A stream has no size to check beforehand, so the cap alone bounds the reading: at most one byte
// more than allowed is taken, and ParseSiteFile refuses that as too large. The name is only what
// messages call the input.
SiteFileResult ReadSiteStream(QIODevice& in, const QString& fileName)
{
    const StreamRead read = ReadToCap(in, MaxSiteFileBytes);
    if (!read.error.isEmpty())
        return Refuse(SiteFileError::Kind::Unreadable, fileName,
                      QStringLiteral("It cannot be read: %1.").arg(read.error));
    return ParseSiteFile(read.bytes, fileName);
}

namespace {

// Writes all three keys even when only one of them is in use. An unset calibration or uncertainty
// becomes null and an empty history becomes [], which the readers take back as not set.
void AddVersion2Members(const SiteDocument& d, Members& root)
{
    Member calibration{"calibration", QJsonValue::Null};
    if (d.calibration)
        calibration.members =
            Members{{"well", d.calibration->well}, {"from_history", d.calibration->fromHistory}};
    root.push_back(std::move(calibration));

    Member uncertainty{"uncertainty", QJsonValue::Null};
    if (const std::optional<UncertaintyRanges>& u = d.uncertainty) {
        Members members;
        // Every key of the table is written, with null for a range that is not set, so the file
        // shows which ranges there are.
        for (const auto& [key, member] : RangeKeys) {
            const std::optional<InputRange>& range = (*u).*member;
            if (range)
                members.push_back({key, Members{{"low", range->low}, {"high", range->high}}});
            else
                members.push_back({key, QJsonValue::Null});
        }
        members.push_back({"draws", u->draws});
        // Whole numbers above 2^53 are written as integers only from a qint64.
        members.push_back({"seed", u->seed <= MaxUncertaintySeed ? QJsonValue(qint64(u->seed))
                                                                 : QJsonValue(double(u->seed))});
        uncertainty.members = std::move(members);
    }
    root.push_back(std::move(uncertainty));

    std::vector<QByteArray> samples;
    samples.reserve(d.history.size());
    // The samples keep the order they have in the document, and ReadHistory keeps it too, so
    // saving and opening does not rearrange them.
    for (const HistorySample& s : d.history)
        samples.push_back(SampleLine(s));
    root.push_back({"history", std::move(samples)});
}

} // namespace

// Asks whether a value is set, not what it is: an allShapes that holds false needs version 2 as
// much as true does. The flow direction, the hemispheres and the recorded results do not count,
// since version 1 has them. A new version 2 value must be added here, or a document that has only
// this value would be saved without it.
bool SiteDocument::needsVersion2() const
{
    const PlumePlacement& p = plume;
    return !history.empty() || calibration || uncertainty || p.ceaBoundary || p.crs ||
           p.ceaStartDate || p.ceaDepthFt || p.sourceLatDeg || p.sourceLonDeg || p.allShapes;
}

// Builds the whole tree first and prints it in one go. The order of the lists below is the order
// in the file; the reader finds members by key and does not depend on it.
QByteArray SiteFileBytes(const SiteDocument& d)
{
    using M = Members;
    const auto coordinate = [](const QString& degrees, const QString& minutes,
                               const QString& seconds) {
        return M{{"degrees", degrees}, {"minutes", minutes}, {"seconds", seconds}};
    };
    const M site{
        {"name", d.siteName},
        {"address", d.address},
        {"city", d.city},
        {"county", d.county},
        {"case_number", d.caseNumber},
        {"ust_number", d.ustNumber},
        {"lots", d.lots},
        {"blocks", d.blocks},
        {"latitude", coordinate(d.latitudeDegrees, d.latitudeMinutes, d.latitudeSeconds)},
        {"longitude", coordinate(d.longitudeDegrees, d.longitudeMinutes, d.longitudeSeconds)},
    };
    const M hydro{
        {"option", d.option},
        {"velocity", NumberValue(d.velocity)},
        {"velocity_unit", d.velocityUnit},
        {"conductivity", NumberValue(d.conductivity)},
        {"conductivity_unit", d.conductivityUnit},
        {"gradient", NumberValue(d.gradient)},
        {"porosity", NumberValue(d.porosity)},
        {"calculated_velocity_unit", d.calculatedVelocityUnit},
    };
    const M well{
        {"name", d.wellName},
        {"distance_ft", NumberValue(d.distanceFt)},
        {"highest_ppb", NumberValue(d.highestPpb)},
        {"highest_date", DateValue(d.highestDate)},
        {"recent_ppb", NumberValue(d.recentPpb)},
        {"recent_date", DateValue(d.recentDate)},
    };
    // Not const like the others, because the version 2 members are appended to it further down.
    M plume{
        {"flow_azimuth_deg", OptionalNumber(d.plume.flowAzimuthDeg)},
        {"latitude_hemisphere",
         d.plume.latitude == LatitudeHemisphere::South ? QStringLiteral("S") : QStringLiteral("N")},
        {"longitude_hemisphere", d.plume.longitude == LongitudeHemisphere::East
                                     ? QStringLiteral("E")
                                     : QStringLiteral("W")},
    };
    // Starts as null, which stays in the file when no run is recorded; the members set below take
    // precedence over it.
    Member results{"results", QJsonValue::Null};
    if (const std::optional<RecordedResults>& r = d.results) {
        results.members = M{
            {"length_ft", r->lengthFt},
            {"width_ft", r->widthFt},
            {"expiration_date",
             r->expirationDate ? QJsonValue(IsoDate(*r->expirationDate)) : QJsonValue::Null},
            {"years_left", OptionalNumber(r->yearsLeft)},
            {"as_of", IsoDate(r->asOf)},
            {"reliability_pct", r->reliabilityPct},
            {"action_level_ppb", OptionalNumber(r->actionLevelPpb)},
            {"program_version", r->programVersion},
        };
    }
    // Asked once and used for the plume, the version number and the last three sections alike.
    // These must agree: version 2 members under version 1 would be passed over when the file is
    // opened.
    const bool version2 = d.needsVersion2();
    if (version2) {
        const PlumePlacement& p = d.plume;
        // The lookup is the reverse of the cast in ReadPlumeVersion2 and rests on the same order
        // of BoundaryTexts.
        plume.push_back({"cea_boundary", p.ceaBoundary
                                             ? QJsonValue(BoundaryTexts[int(*p.ceaBoundary)])
                                             : QJsonValue::Null});
        plume.push_back({"crs", p.crs ? QJsonValue(*p.crs) : QJsonValue::Null});
        plume.push_back({"cea_start_date", p.ceaStartDate && p.ceaStartDate->isValid()
                                               ? QJsonValue(IsoDate(*p.ceaStartDate))
                                               : QJsonValue::Null});
        plume.push_back({"cea_depth_ft", OptionalNumber(p.ceaDepthFt)});
        plume.push_back({"source_lat_deg", OptionalNumber(p.sourceLatDeg)});
        plume.push_back({"source_lon_deg", OptionalNumber(p.sourceLonDeg)});
        plume.push_back({"all_shapes", p.allShapes ? QJsonValue(*p.allShapes) : QJsonValue::Null});
    }
    // The sections are copied into the root, so the plume has to be complete at this point; adding
    // to it later would not reach the file.
    M root{
        {"format", FormatName}, {"version", version2 ? 2 : 1},
        {"site", site},         {"hydro", hydro},
        {"well", well},         {"contaminant", ContaminantName(d.contaminant)},
        {"plume", plume},       results,
    };
    if (version2)
        AddVersion2Members(d, root);
    QByteArray out;
    WriteObject(root, 0, out);
    out += '\n';
    return out;
}

namespace {

// The shortest text in the locale's own form (no group separators) that reads back to exactly
// the value; the program's general form when the locale's reader cannot take it.
QString TypedNumber(double value, const QLocale& locale)
{
    // The option is set on a copy, added to those the locale already has. In a locale that writes
    // 1234.5 as 1.234,5 the text becomes 1234,5.
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    // Tried in this order: the shortest text that identifies the double, then 17 significant
    // digits, which are enough for any double, then the program's own form. The first that
    // IsNumberText accepts and that reads back to the same value is taken, so showing a number in
    // a box does not change it.
    for (const QString& text : {plain.toString(value, 'g', QLocale::FloatingPointShortest),
                                plain.toString(value, 'g', 17), NumberText(value, locale)}) {
        if (IsNumberText(text, locale) && TextToNumber(text, locale) == value)
            return text;
    }
    return NumberText(value, locale);
}

QString TypedNumber(const NumberEntry& entry, const QLocale& locale)
{
    // Typed text goes back into the box untouched, without being adapted to the locale, since it
    // was never understood as a number.
    return entry.number ? TypedNumber(*entry.number, locale) : entry.text;
}

// The locale's short date with a four-digit year, as the date boxes rewrite a date; the ISO form
// when that does not read back to the same day.
QString TypedDate(const DateEntry& entry, const QLocale& locale)
{
    if (!entry.date)
        return entry.text;
    // A short format with a two-digit year would lose the century: with M/d/yy the year 1912 would
    // look like 2012. Doubling the year part gives M/d/yyyy and 11/4/2012. A format that already
    // has four digits is left alone, as replacing inside it would lengthen it to eight.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    const QString text = locale.toString(*entry.date, format);
    // Compares the day as the program will read it from the box, so a format that ReadDate takes
    // differently, with day and month swapped for example, is not used.
    if (ReadDate(text, locale) == entry.date)
        return text;
    return IsoDate(*entry.date);
}

// The way back from TypedNumber. An empty or half-typed box is kept as text, and so is a number
// too large for a double, whose infinite value could not be written to JSON.
NumberEntry EntryOfNumber(const QString& text, const QLocale& locale)
{
    if (IsNumberText(text, locale)) {
        const double value = TextToNumber(text, locale);
        if (std::isfinite(value))
            return NumberEntry::of(value);
    }
    return NumberEntry::typed(text);
}

// What ReadDate cannot read stays as text, so an unfinished date is still in its box after saving
// and opening.
DateEntry EntryOfDate(const QString& text, const QLocale& locale)
{
    if (const std::optional<QDate> date = ReadDate(text, locale))
        return DateEntry::of(*date);
    return DateEntry::typed(text);
}

// A unit found in the list is held by its position. Any other text gets -1 and is carried along,
// so a unit the program does not know is shown as it was saved and not replaced by a listed one.
UnitChoice ChoiceOfUnit(const QString& text)
{
    const int index = int(RateUnitTexts().indexOf(text));
    if (index >= 0)
        return UnitChoice{index, {}};
    return UnitChoice{-1, text};
}

} // namespace

// Together with DocumentOfTexts this must cover every box: one left out of either function would
// lose its content on opening or on saving. The locale decides how numbers and dates look, while
// the document itself does not depend on it.
SiteTexts TextsOfDocument(const SiteDocument& d, const QLocale& locale)
{
    SiteTexts t;
    // Copies the shared base of the two types in one step, so a field added to AdminTexts is
    // carried over without a line here.
    static_cast<AdminTexts&>(t) = d;
    t.option1 = d.option == 1;
    t.velocity = TypedNumber(d.velocity, locale);
    t.velocityUnit = ChoiceOfUnit(d.velocityUnit);
    t.conductivity = TypedNumber(d.conductivity, locale);
    t.conductivityUnit = ChoiceOfUnit(d.conductivityUnit);
    t.gradient = TypedNumber(d.gradient, locale);
    t.porosity = TypedNumber(d.porosity, locale);
    t.calculatedVelocityUnit = ChoiceOfUnit(d.calculatedVelocityUnit);
    t.wellName = d.wellName;
    t.distance = TypedNumber(d.distanceFt, locale);
    t.highest = TypedNumber(d.highestPpb, locale);
    t.highestDate = TypedDate(d.highestDate, locale);
    t.recent = TypedNumber(d.recentPpb, locale);
    t.recentDate = TypedDate(d.recentDate, locale);
    t.contaminant = d.contaminant;
    return t;
}

// Fills only what the boxes hold. The plume, results, calibration, uncertainty and history are
// left at their defaults for the caller to set.
SiteDocument DocumentOfTexts(const SiteTexts& t, const QLocale& locale)
{
    SiteDocument d;
    static_cast<AdminTexts&>(d) = t;
    d.option = t.option1 ? 1 : 2;
    d.velocity = EntryOfNumber(t.velocity, locale);
    d.velocityUnit = t.velocityUnit.text();
    d.conductivity = EntryOfNumber(t.conductivity, locale);
    d.conductivityUnit = t.conductivityUnit.text();
    d.gradient = EntryOfNumber(t.gradient, locale);
    d.porosity = EntryOfNumber(t.porosity, locale);
    d.calculatedVelocityUnit = t.calculatedVelocityUnit.text();
    d.wellName = t.wellName;
    d.distanceFt = EntryOfNumber(t.distance, locale);
    d.highestPpb = EntryOfNumber(t.highest, locale);
    d.highestDate = EntryOfDate(t.highestDate, locale);
    d.recentPpb = EntryOfNumber(t.recent, locale);
    d.recentDate = EntryOfDate(t.recentDate, locale);
    d.contaminant = t.contaminant;
    return d;
}

// First fills the site from the texts, then sets the boxes that belong to the option not chosen.
// With option 1 these are conductivity, gradient and porosity; with option 2 it is the velocity.
// The document's values for the other option are thus handed to the site too.
FilledSite OpenSiteDocument(const SiteDocument& document, const QLocale& locale,
                            ActionLevelValues levels)
{
    const SiteTexts texts = TextsOfDocument(document, locale);
    FilledSite filled = Site::filled(texts, locale, levels);
    const Field option1Side[] = {Field::Velocity};
    const Field option2Side[] = {Field::Conductivity, Field::Gradient, Field::Porosity};
    for (Field field :
         texts.option1 ? std::span<const Field>(option2Side) : std::span<const Field>(option1Side))
        filled.site.setText(field, texts.text(field));
    // The unit follows the same rule as the boxes above: it is the one of the side that is not
    // chosen.
    const Field unitField = texts.option1 ? Field::ConductivityUnit : Field::VelocityUnit;
    const UnitChoice* unit = texts.unit(unitField);
    // A list's entry shown untyped does nothing until chosen; a typed text is only shown.
    if (texts.option1) {
        // The unit of the calculated velocity belongs to the option 2 side, so it is set here as
        // well and has no counterpart in the other branch.
        filled.site.setUnit(Field::ConductivityUnit, unit->index, unit->typed);
        filled.site.setUnit(Field::CalculatedVelocityUnit, texts.calculatedVelocityUnit.index,
                            texts.calculatedVelocityUnit.typed);
    } else {
        filled.site.setUnit(Field::VelocityUnit, unit->index, unit->typed);
    }
    return filled;
}

// Starts from what the boxes show and then puts back the precision they hide. Calibration,
// uncertainty and history are not known to the site and stay empty here, so a caller that has them
// must add them before saving.
SiteDocument DocumentOfSite(const Site& site, const PlumePlacement& plume,
                            const std::optional<RecordedResults>& results)
{
    const QLocale& locale = site.locale();
    const SiteTexts& t = site.texts();
    const ModelState& state = site.state();
    SiteDocument d = DocumentOfTexts(t, locale);
    // Three boxes show their value rounded while the record keeps it whole: a box that shows
    // its record's value is saved with the whole value, so RUN after reopening gives what it
    // gave before saving.
    if (state.Vel1Entered.kind() == Value::Kind::Text) {
        const double entered = TextToNumber(state.Vel1Entered.toText(), locale);
        // The recorded velocity is used only if its rounded form is what the box shows now. If the
        // box has been edited since, the two differ and the text of the box is what gets saved.
        if (ScientificText(entered, locale) == t.velocity)
            d.velocity = NumberEntry::of(entered);
    }
    // The same test for the two concentrations, whose records are single-precision numbers. A
    // record of another kind means there is no number to put back, and the entry read from the box
    // stays.
    const auto concentration = [&](const Value& stored, const QString& text, NumberEntry& out) {
        if (stored.kind() != Value::Kind::Single)
            return;
        const float value = stored.toSingle();
        if (StandardText(double(value), locale) == text)
            out = NumberEntry::of(
                QString::number(value, 'g', QLocale::FloatingPointShortest).toDouble());
    };
    concentration(state.PeakConc, t.highest, d.highestPpb);
    concentration(state.RecentConc, t.recent, d.recentPpb);
    // Both are taken as given, without checking that the results belong to the present contents of
    // the boxes.
    d.plume = plume;
    d.results = results;
    return d;
}

// Gives nothing for a run that was not computed or lacks its length or width, as a record must
// have both. An expiration date or number of years that the run does not have is passed on as
// unset and saved as null.
std::optional<RecordedResults> RecordOfRun(const RunResult& run, const Site& site)
{
    if (!run.computed || !run.lengthFt || !run.widthFt)
        return std::nullopt;
    RecordedResults r;
    r.lengthFt = *run.lengthFt;
    r.widthFt = *run.widthFt;
    r.expirationDate = run.expiration;
    r.yearsLeft = run.yearsLeft;
    r.asOf = run.asOf.value_or(QDate());
    r.reliabilityPct = run.reliabilityPct;
    const ActionLevelValues levels = site.actionLevels();
    // The contaminant and its level come from the site and not from the run, so the record has to
    // be made while the site still has the settings of that run.
    r.actionLevelPpb = site.texts().contaminant == Contaminant::Tba ? levels.tba : levels.mtbe;
    r.programVersion = QStringLiteral(OMBRELIX_VERSION);
    return r;
}

} // namespace ombrelix::model
