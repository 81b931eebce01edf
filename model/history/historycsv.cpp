/*
 * Turns the split fields of a monitoring CSV into history samples in ppb, collecting a problem for
 * each row it cannot use. header() must come first: it maps the columns into m_fieldOf, and a
 * false return means the rows cannot be read. row() then checks one record at a time and parks it
 * in m_pending with its date still as text. Only finish() reads the dates, because whether they
 * are spreadsheet serials depends on the whole column. It hands over the samples and the problems
 * in row order, and is called once, last.
 */
#include "model/history/historycsv.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace ombrelix::model {

namespace {

// Stands in the unit cache for a spelling that is no known unit. It cannot clash with a real
// power, which is 0, 3 or -3.
constexpr int UnknownUnit = INT_MIN;

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A header name or a name of a substance as compared: lower case, letters and digits only, so
// that "Methyl tert-butyl ether" and "methyl tert butyl ether", "1634-04-4" and "1634044" agree.
QString Key(const QString& text)
{
    QString key;
    key.reserve(text.size());
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            key += c.toLower();
    }
    return key;
}

// The spellings of the two contaminants in laboratory and monitoring-data files, CAS numbers
// included, as keys.
std::optional<Contaminant> ContaminantOfKey(const QString& key)
{
    // The keys must be written as Key() produces them, in lower case without blanks or hyphens; an
    // entry such as "1634-04-4" would not be found.
    static const QHash<QString, Contaminant> names{
        {QStringLiteral("mtbe"), Contaminant::Mtbe},
        {QStringLiteral("methyltertbutylether"), Contaminant::Mtbe},
        {QStringLiteral("methyltertiarybutylether"), Contaminant::Mtbe},
        {QStringLiteral("methyltbutylether"), Contaminant::Mtbe},
        {QStringLiteral("tertbutylmethylether"), Contaminant::Mtbe},
        {QStringLiteral("1634044"), Contaminant::Mtbe},
        {QStringLiteral("tba"), Contaminant::Tba},
        {QStringLiteral("tertbutylalcohol"), Contaminant::Tba},
        {QStringLiteral("tertiarybutylalcohol"), Contaminant::Tba},
        {QStringLiteral("tbutylalcohol"), Contaminant::Tba},
        {QStringLiteral("tbutanol"), Contaminant::Tba},
        {QStringLiteral("tertbutanol"), Contaminant::Tba},
        {QStringLiteral("2methyl2propanol"), Contaminant::Tba},
        {QStringLiteral("75650"), Contaminant::Tba},
    };
    const auto found = names.constFind(key);
    if (found == names.constEnd())
        return std::nullopt;
    return *found;
}

// A decimal number in C form (a sign, digits with one point, an exponent), read with its
// decimal point moved by power places: 0.005 mg/L is exactly 5 ppb, as 5 ug/L is.
std::optional<double> ScaledDecimal(QStringView text, int power)
{
    // The digits are copied without their point and the shift goes into the exponent, so
    // from_chars rounds once; multiplying a parsed 0.005 by 1000 would round twice. "0.005" with
    // power 3 becomes "0005" with fraction 3, exponent 3 - 3 = 0, and "0005e0" is read as exactly
    // 5.
    text = text.trimmed();
    // The limit keeps the buffer large enough: at most 64 characters of sign and digits leave 16
    // for the "e", the exponent and the closing null.
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    char digits[80];
    int used = 0;
    qsizetype i = 0;
    if (text[i] == u'+' || text[i] == u'-') {
        // A plus sign is dropped because std::from_chars does not accept one in front of a number.
        if (text[i] == u'-')
            digits[used++] = '-';
        ++i;
    }
    int count = 0;
    int fraction = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digits[used++] = char(c);
            ++count;
            if (point)
                ++fraction;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Refuses a lone sign or point and text such as "abc", where the loop stopped before any
    // digit.
    if (count == 0)
        return std::nullopt;
    long exponent = 0;
    if (i < text.size()) {
        if (text[i] != u'e' && text[i] != u'E')
            return std::nullopt;
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            negative = text[i++] == u'-';
        int expDigits = 0;
        for (; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            // Five digits, leading zeros included, keep the exponent well inside a long. Anything
            // else after the exponent, a unit for instance, makes the whole cell unreadable.
            if (c < u'0' || c > u'9' || ++expDigits > 5)
                return std::nullopt;
            exponent = exponent * 10 + (c - u'0');
        }
        if (expDigits == 0)
            return std::nullopt;
        if (negative)
            exponent = -exponent;
    }
    // "1.25e2" in ng/L (power -3) has digits 125 and fraction 2, so the exponent is 2 - 3 - 2 = -3
    // and the value 125e-3 = 0.125 ppb.
    exponent += power - fraction;
    const int written =
        std::snprintf(digits + used, sizeof digits - std::size_t(used), "e%ld", exponent);
    if (written <= 0)
        return std::nullopt;
    used += written;
    double value = 0;
    const auto [end, error] = std::from_chars(digits, digits + used, value);
    // A value out of a double's range, such as 1e400, comes back as an error and counts as
    // unreadable.
    if (error != std::errc() || end != digits + used || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Whether a whole cell is a plain number (digits with at most one point), as a spreadsheet
// writes a date it holds as a serial number.
bool IsPlainNumber(QStringView text)
{
    text = text.trimmed();
    bool digit = false;
    bool point = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    // A lone point or an empty cell is not a number. Signs and exponents are refused above, so
    // "-5" and "1e5" are not plain numbers either.
    return digit;
}

// Reads up to max digits at i; the value, or -1 when there are fewer than min.
int Digits(QStringView text, qsizetype& i, int min, int max)
{
    // The position moves past the digits read even when -1 is returned, so callers give up on -1
    // instead of trying again. Digits beyond max stay unread for the caller to refuse. With max at
    // most 9, as in the calls here, the value fits an int.
    int value = 0;
    int count = 0;
    while (i < text.size() && count < max && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i].unicode() - u'0');
        ++i;
        ++count;
    }
    return count >= min ? value : -1;
}

// A time of day after a date, which is passed over: H:MM, H:MM:SS or H:MM:SS.fff, then an
// optional AM or PM, and after an ISO date's T an optional zone (Z, +hh:mm, -hhmm).
bool IsTimeOfDay(QStringView text, bool iso)
{
    qsizetype i = 0;
    const int hour = Digits(text, i, 1, 2);
    // The colon is consumed inside the condition, so the minutes start at i when it passes.
    if (hour < 0 || hour > 23 || i >= text.size() || text[i++] != u':')
        return false;
    const int minute = Digits(text, i, 2, 2);
    if (minute < 0 || minute > 59)
        return false;
    if (i < text.size() && text[i] == u':') {
        ++i;
        const int second = Digits(text, i, 2, 2);
        // 60 is let through for a leap second.
        if (second < 0 || second > 60)
            return false;
        if (i < text.size() && text[i] == u'.') {
            ++i;
            if (Digits(text, i, 1, 9) < 0)
                return false;
        }
    }
    while (i < text.size() && text[i] == u' ')
        ++i;
    const QStringView rest = text.mid(i);
    if (rest.isEmpty())
        return true;
    // With AM or PM the hour must be on the 12-hour clock: "1:05 PM" passes, "13:05 PM" and "0:05
    // AM" do not. After an ISO date neither is accepted.
    if (!iso && (rest.compare(u"AM", Qt::CaseInsensitive) == 0 ||
                 rest.compare(u"PM", Qt::CaseInsensitive) == 0))
        return hour >= 1 && hour <= 12;
    if (iso && rest == u"Z")
        return true;
    // The zone is checked for form only; the date stays as written and is not shifted to another
    // zone. The minutes are required, so "+05" alone is refused.
    if (iso && (rest[0] == u'+' || rest[0] == u'-')) {
        qsizetype j = 1;
        if (Digits(rest, j, 2, 2) < 0)
            return false;
        if (j < rest.size() && rest[j] == u':')
            ++j;
        return Digits(rest, j, 2, 2) >= 0 && j == rest.size();
    }
    return false;
}

// YYYY-MM-DD or M/D/YYYY, each with an optional time of day after it.
std::optional<QDate> WrittenDate(QStringView text)
{
    text = text.trimmed();
    // The position also counts the leading digits, which is how the two forms are told apart: four
    // digits and a hyphen start a year, one or two and a slash a month.
    qsizetype i = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    bool iso = false;
    const int first = Digits(text, i, 1, 4);
    if (first < 0 || i >= text.size())
        return std::nullopt;
    if (i == 4 && text[i] == u'-') {
        iso = true;
        year = first;
        ++i;
        month = Digits(text, i, 2, 2);
        if (month < 0 || i >= text.size() || text[i++] != u'-')
            return std::nullopt;
        day = Digits(text, i, 2, 2);
    } else if (i <= 2 && text[i] == u'/') {
        month = first;
        ++i;
        day = Digits(text, i, 1, 2);
        if (day < 0 || i >= text.size() || text[i++] != u'/')
            return std::nullopt;
        // Two-digit years are refused, since "1/2/97" does not say its century. In "1/2/20201" the
        // first four digits are taken as the year, and the leftover 1 is then refused below
        // because it is not a gap.
        const qsizetype yearAt = i;
        year = Digits(text, i, 4, 4);
        if (i - yearAt != 4)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // The ISO branch leaves its day unchecked, so a day that could not be read (-1) is caught
    // here.
    if (year < 1 || day < 0)
        return std::nullopt;
    // QDate knows the length of each month, so 2/30/2020 turns out invalid here.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    if (i < text.size()) {
        const QChar gap = text[i];
        if (gap != u' ' && !(iso && gap == u'T'))
            return std::nullopt;
        // Nothing after the gap, as in "2020-01-15T", leaves an empty time, which IsTimeOfDay
        // refuses.
        QStringView time = text.mid(i + 1);
        while (!time.isEmpty() && time.front() == u' ')
            time = time.mid(1);
        if (!IsTimeOfDay(time, iso))
            return std::nullopt;
    }
    return date;
}

// An Excel serial of the 1900 system: day n is 1899-12-30 + n; a fraction is the time of day.
std::optional<QDate> SerialDate(QStringView text)
{
    // 36526 is 2000-01-01, and 36526.75 is the same day because the fraction is floored away.
    const std::optional<double> serial = ScaledDecimal(text, 0);
    if (!serial || *serial < 1 || *serial >= 2958466) // 9999-12-31 is 2958465
        return std::nullopt;
    return QDate(1899, 12, 30).addDays(qint64(std::floor(*serial)));
}

// A flag holding U, UJ, ND or <, alone or among qualifiers separated by commas or blanks.
bool FlagsNonDetect(QStringView flags)
{
    // Whole tokens are compared, so "J,U" is a non-detect but "J" or "UB" is not. An empty cell,
    // which row() also passes when there is no flag column, has no tokens and gives false.
    qsizetype i = 0;
    while (i < flags.size()) {
        while (i < flags.size() && (flags[i] == u',' || flags[i].isSpace()))
            ++i;
        const qsizetype start = i;
        while (i < flags.size() && flags[i] != u',' && !flags[i].isSpace())
            ++i;
        const QStringView token = flags.mid(start, i - start);
        if (token.compare(u"U", Qt::CaseInsensitive) == 0 ||
            token.compare(u"UJ", Qt::CaseInsensitive) == 0 ||
            token.compare(u"ND", Qt::CaseInsensitive) == 0 || token == u"<")
            return true;
    }
    return false;
}

const char* const LayoutsText =
    "WellName, Constituent, SampleDate, Result and Units (with Flags and DetectionLimit if "
    "wanted), or well, date and result (with unit, flag and contaminant if wanted)";

} // namespace

QString HistoryCsvProblem::message() const
{
    // Row 0 marks a problem that belongs to no row, such as the one finish() adds after stopped().
    if (row <= 0)
        return text;
    if (column.isEmpty())
        return QStringLiteral("row %1: %2").arg(row).arg(text);
    // The column and the text go in with one arg call, so a "%3" inside a column's own name is not
    // mistaken for a place marker.
    return QStringLiteral("row %1: column %2: %3").arg(row).arg(column, text);
}

// Tells a history's header from other headers, ignoring case, outer blanks and column order.
// "wellname" is enough by itself: header() can then say which of the other columns is missing. The
// short names are common words, so all three of them must be present.
bool IsHistoryHeader(const QStringList& fields)
{
    bool well = false;
    bool date = false;
    bool result = false;
    for (const QString& field : fields) {
        const QString name = field.trimmed().toLower();
        if (name == QLatin1String("wellname"))
            return true;
        well = well || name == QLatin1String("well");
        date = date || name == QLatin1String("date");
        result = result || name == QLatin1String("result");
    }
    return well && date && result;
}

HistoryCsvParser::HistoryCsvParser(HistoryCsvOptions options) : m_options(options)
{
    // -1 means the file has no such column; row() and finish() rely on it to tell an absent column
    // from an empty cell.
    std::fill(std::begin(m_fieldOf), std::end(m_fieldOf), -1);
}

bool HistoryCsvParser::header(const QStringList& fields)
{
    using Fatal = HistoryCsvResult::Fatal;
    m_fieldCount = int(fields.size());
    QStringList names;
    for (const QString& field : fields)
        names << field.trimmed().toLower();
    const bool toolLayout = names.contains(QLatin1String("wellname"));
    // These arrays are indexed by Field, so their order must follow that enum; nullptr means the
    // layout has no such column. The short layout has no detection limit, so a bare "ND" there
    // ends as a problem in row().
    const char* const toolNames[FieldCount] = {"wellname", "constituent", "sampledate",    "result",
                                               "units",    "flags",       "detectionlimit"};
    const char* const plainNames[FieldCount] = {"well", "contaminant", "date", "result",
                                                "unit", "flag",        nullptr};
    // The short layout also takes the optional columns under the other layout's names: a
    // column passed over would read mg/L as ppb, or a flagged non-detect as detected.
    const char* const plainOtherNames[FieldCount] = {nullptr, "constituent", nullptr, nullptr,
                                                     "units", "flags",       nullptr};
    const char* const* wanted = toolLayout ? toolNames : plainNames;
    for (int f = 0; f < FieldCount; ++f) {
        if (!wanted[f])
            continue;
        qsizetype at = -1;
        for (const char* spelling : {wanted[f], toolLayout ? nullptr : plainOtherNames[f]}) {
            if (!spelling)
                continue;
            const QLatin1String name(spelling);
            const qsizetype found = names.indexOf(name);
            if (found < 0)
                continue;
            // Two columns for one field are refused instead of one being picked silently. If at is
            // set, the layout's own spelling was found before and this is the other one ("unit"
            // and "units"); otherwise the search goes on for a repeat of the same name.
            const qsizetype again = at >= 0 ? found : names.indexOf(name, found + 1);
            if (again >= 0) {
                m_result.fatal = Fatal::NotHistory;
                m_result.fatalText =
                    at >= 0 ? QStringLiteral("row 1: the columns %1 and %2 are the same column")
                                  .arg(fields[at].trimmed(), fields[found].trimmed())
                            : QStringLiteral("row 1: the column %1 is named twice")
                                  .arg(fields[found].trimmed());
                return false;
            }
            at = found;
        }
        if (at < 0)
            continue;
        m_fieldOf[f] = int(at);
        // The file's own spelling is kept so that problems name the column as the user sees it.
        m_names[f] = fields[at].trimmed();
    }
    // Reached only without "wellname" in the header, since that name selects the other layout and
    // fills this field.
    if (m_fieldOf[Well] < 0) {
        m_result.fatal = Fatal::NotHistory;
        m_result.fatalText = QStringLiteral("row 1: the header is not a monitoring history's: it "
                                            "needs the columns %1")
                                 .arg(QLatin1String(LayoutsText));
        return false;
    }
    const char* const shownNames[FieldCount] = {
        "WellName", "Constituent", "SampleDate", "Result", "Units", "Flags", "DetectionLimit"};
    // The first missing column is the one reported. The short layout may go without a contaminant,
    // which the options then supply, and without a unit, which row() then reads as ppb.
    for (const Field f : {Date, Result, Constituent, Unit}) {
        if (m_fieldOf[f] >= 0 || (!toolLayout && (f == Constituent || f == Unit)))
            continue;
        m_result.fatal = Fatal::NotHistory;
        m_result.fatalText = QStringLiteral("row 1: the header has no %1 column")
                                 .arg(QLatin1String(toolLayout ? shownNames[f] : wanted[f]));
        return false;
    }
    // row() dereferences the option without a test when there is no contaminant column, so the
    // header must not pass without one of the two.
    if (m_fieldOf[Constituent] < 0 && !m_options.contaminant) {
        m_result.fatal = Fatal::NoContaminant;
        m_result.fatalText = QStringLiteral("row 1: the file has no contaminant column, and no "
                                            "contaminant was given for it");
        return false;
    }
    return true;
}

void HistoryCsvParser::problem(qint64 row, Field field, QString text)
{
    // FieldCount stands for no particular column and must not be used as an index into m_names.
    m_result.problems.push_back(
        {row, field == FieldCount ? QString() : m_names[field], std::move(text)});
}

std::optional<int> HistoryCsvParser::unitPower(const QString& text)
{
    // The cache is keyed by the cell exactly as written, so a repeated spelling skips the trimming
    // and comparing. Unknown spellings are cached too.
    auto found = m_units.constFind(text);
    if (found == m_units.constEnd()) {
        QString unit = text.trimmed().toLower();
        // The micro sign and the Greek letter mu look alike but are different characters; both
        // become u, so either spelling of ug/L is read.
        unit.replace(QChar(0x00B5), u'u').replace(QChar(0x03BC), u'u');
        int power = UnknownUnit;
        if (unit == QLatin1String("ppb") || unit == QLatin1String("ug/l"))
            power = 0;
        else if (unit == QLatin1String("mg/l") || unit == QLatin1String("ppm"))
            power = 3;
        else if (unit == QLatin1String("ng/l"))
            power = -3;
        found = m_units.insert(text, power);
    }
    if (*found == UnknownUnit)
        return std::nullopt;
    return *found;
}

std::optional<std::optional<Contaminant>> HistoryCsvParser::constituent(const QString& text)
{
    // The returned outer optional is always set; the inner one is empty for a substance other than
    // MTBE and TBA. row() therefore looks at the inner one.
    auto found = m_substances.constFind(text);
    if (found == m_substances.constEnd())
        found = m_substances.insert(text, ContaminantOfKey(Key(text)));
    return *found;
}

void HistoryCsvParser::row(qint64 number, const QStringList& fields, int badUtf8Field)
{
    // Counts each row passed in, including those refused or kept out below.
    ++m_result.rows;
    if (fields.size() != m_fieldCount) {
        problem(number, FieldCount,
                QStringLiteral("the row has %1 fields, the header %2")
                    .arg(fields.size())
                    .arg(m_fieldCount));
        return;
    }
    const auto cell = [&](Field f) -> QString {
        return m_fieldOf[f] < 0 ? QString() : fields[m_fieldOf[f]];
    };
    // Bad text matters only in a column that is read; a damaged comments column does not cost the
    // sample.
    if (badUtf8Field >= 0) {
        for (int f = 0; f < FieldCount; ++f) {
            if (m_fieldOf[f] == badUtf8Field) {
                problem(number, Field(f), QStringLiteral("the text is not UTF-8"));
                return;
            }
        }
    }
    // This must stay ahead of the return for other substances, because their dates help decide how
    // the column is read. One benzene row dated 2020-01-15 means that 43845 in an MTBE row is not
    // taken as a serial.
    const QString date = cell(Date);
    if (!date.trimmed().isEmpty() && !IsPlainNumber(date))
        m_datesAllNumbers = false;

    // A row that fails from here on is still parked, with failed set, so that finish() can report
    // a bad date in it as well; it yields no sample.
    Pending p;
    p.row = number;
    if (m_fieldOf[Constituent] >= 0) {
        const QString name = cell(Constituent);
        const std::optional<std::optional<Contaminant>> substance = constituent(name);
        // A blank name also matches no contaminant, so it must be tested first or it would be
        // counted as another substance.
        if (name.trimmed().isEmpty()) {
            problem(number, Constituent, QStringLiteral("the constituent is missing"));
            p.failed = true;
        } else if (!*substance) {
            // Another substance is not a problem, and the rest of its row is not checked. The list
            // of names stops at 100 distinct ones, while the count goes on.
            ++m_result.keptOut;
            const QString shown = name.trimmed();
            if (m_result.otherConstituents.size() < 100 &&
                !m_result.otherConstituents.contains(shown))
                m_result.otherConstituents << shown;
            return;
        } else {
            p.contaminant = **substance;
        }
    } else {
        p.contaminant = *m_options.contaminant;
    }

    p.well = cell(Well).trimmed();
    if (p.well.isEmpty()) {
        problem(number, Well, QStringLiteral("the well's name is missing"));
        p.failed = true;
    }

    // Without a unit column the power stays 0, so results are taken as ppb.
    int power = 0;
    bool unitKnown = true;
    if (m_fieldOf[Unit] >= 0) {
        const QString unit = cell(Unit);
        const std::optional<int> known = unitPower(unit);
        if (!known) {
            unitKnown = false;
            p.failed = true;
            problem(number, Unit,
                    unit.trimmed().isEmpty()
                        ? QStringLiteral("the unit is missing")
                        : QStringLiteral("%1 is not a unit of ppb, ug/L, mg/L, ppm or ng/L")
                              .arg(Quoted(unit.trimmed())));
        } else {
            power = *known;
        }
    }

    const QString result = cell(Result).trimmed();
    const bool flagged = FlagsNonDetect(cell(Flag));
    QStringView value = result;
    bool lessThan = false;
    // "ND<5" and "ND < 5" both leave 5 as the value. "ND 5" has no less-than sign, stays whole and
    // is later refused as not a result. A bare "ND" is left to the test below.
    if (value.startsWith(u"ND", Qt::CaseInsensitive) && value.size() > 2) {
        QStringView rest = value.mid(2).trimmed();
        if (rest.startsWith(u'<')) {
            value = rest.mid(1);
            lessThan = true;
        }
    } else if (value.startsWith(u'<')) {
        value = value.mid(1);
        lessThan = true;
    }
    const bool bareNonDetect = result.compare(QLatin1String("ND"), Qt::CaseInsensitive) == 0;
    if (!unitKnown) {
        // The result cannot be read without its unit; its own problem would only repeat it.
    } else if (result.isEmpty() || bareNonDetect) {
        // An empty result is accepted only when the flag says non-detect; otherwise nothing shows
        // whether the sample was measured at all.
        if (!flagged && !bareNonDetect) {
            problem(number, Result, QStringLiteral("the result is missing"));
            p.failed = true;
        } else if (m_fieldOf[DetectionLimit] < 0 || cell(DetectionLimit).trimmed().isEmpty()) {
            problem(number, Result,
                    QStringLiteral("a non-detect without a value needs a detection limit"));
            p.failed = true;
        } else {
            // The limit is read in the row's own unit: "ND" with a limit of 0.0005 in mg/L is
            // stored as 0.5 ppb, not detected.
            const std::optional<double> limit = ScaledDecimal(cell(DetectionLimit), power);
            if (!limit) {
                problem(number, DetectionLimit,
                        QStringLiteral("%1 is not a number")
                            .arg(Quoted(cell(DetectionLimit).trimmed())));
                p.failed = true;
            } else if (!(*limit > 0)) {
                problem(number, DetectionLimit,
                        QStringLiteral("a detection limit of 0 or less (%1)")
                            .arg(Quoted(cell(DetectionLimit).trimmed())));
                p.failed = true;
            } else {
                p.ppb = *limit;
                p.detected = false;
            }
        }
    } else {
        const std::optional<double> ppb = ScaledDecimal(value, power);
        if (!ppb) {
            problem(number, Result,
                    QStringLiteral("%1 is not a result: a number, <x or ND<x").arg(Quoted(result)));
            p.failed = true;
        } else if (!(*ppb > 0)) {
            problem(number, Result,
                    QStringLiteral("%1 of 0 or less (%2)")
                        .arg(lessThan || flagged ? QStringLiteral("a detection limit")
                                                 : QStringLiteral("a detected result"),
                             Quoted(result)));
            p.failed = true;
        } else {
            // For a non-detect ppb holds the detection limit: "<0.5", or 0.5 flagged U, is stored
            // as 0.5 with detected false.
            p.ppb = *ppb;
            p.detected = !(lessThan || flagged);
        }
    }
    // The date is stored unparsed, since a later row can still show that the column does not hold
    // serials.
    p.date = date;
    m_pending.push_back(std::move(p));
}

void HistoryCsvParser::stopped(const QString& text)
{
    // Only remembered here; finish() adds it behind the problems of the rows.
    m_stopped = text + QStringLiteral("; the rows after it are not read");
}

HistoryCsvResult HistoryCsvParser::finish()
{
    // Final only now that the rows are in. One reading applies to the whole column, so a file that
    // mixes serials and written dates gets its serials reported as problems.
    const bool serials = m_datesAllNumbers;
    std::vector<HistoryCsvProblem> dateProblems;
    m_result.samples.reserve(m_pending.size());
    for (Pending& p : m_pending) {
        const QString trimmed = p.date.trimmed();
        std::optional<QDate> date;
        if (trimmed.isEmpty()) {
            dateProblems.push_back({p.row, m_names[Date], QStringLiteral("the date is missing")});
        } else if (serials) {
            date = SerialDate(trimmed);
            if (!date)
                dateProblems.push_back(
                    {p.row, m_names[Date],
                     QStringLiteral("%1 is not a date: a spreadsheet's serial number of a day "
                                    "runs from 1 to 2958465 (9999-12-31)")
                         .arg(Quoted(trimmed))});
        } else {
            date = WrittenDate(trimmed);
            if (!date)
                dateProblems.push_back(
                    {p.row, m_names[Date],
                     IsPlainNumber(trimmed)
                         ? QStringLiteral("%1 is not a date: a column of dates is read as "
                                          "spreadsheet serial numbers only when it holds "
                                          "nothing else")
                               .arg(Quoted(trimmed))
                         : QStringLiteral("%1 is not a date as YYYY-MM-DD or M/D/YYYY")
                               .arg(Quoted(trimmed))});
        }
        // The date was checked first even for a failed row, so one pass over the file reports both
        // faults.
        if (!date || p.failed)
            continue;
        m_result.samples.push_back({std::move(p.well), p.contaminant, *date, p.ppb, p.detected});
    }
    m_pending.clear();
    if (!dateProblems.empty()) {
        std::vector<HistoryCsvProblem> all;
        all.reserve(m_result.problems.size() + dateProblems.size());
        // std::merge needs both lists sorted by row, which holds as long as row() is called with
        // rising numbers. For equal rows it takes the first list's entries first, so a row's other
        // problems come before its date problem.
        std::merge(
            std::make_move_iterator(m_result.problems.begin()),
            std::make_move_iterator(m_result.problems.end()),
            std::make_move_iterator(dateProblems.begin()),
            std::make_move_iterator(dateProblems.end()), std::back_inserter(all),
            [](const HistoryCsvProblem& a, const HistoryCsvProblem& b) { return a.row < b.row; });
        m_result.problems = std::move(all);
    }
    // Added after the merge, because its row number 0 at the end would break the order the merge
    // needs.
    if (!m_stopped.isEmpty())
        m_result.problems.push_back({0, QString(), m_stopped});
    // The result is moved out, so the parser must not be used again after this.
    return std::move(m_result);
}

} // namespace ombrelix::model
