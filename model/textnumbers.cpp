/*
 * Converts between text and numbers or dates under a given locale, and rounds doubles to whole
 * numbers. Reading a number takes one path: NormalizedNumber checks the grammar and rewrites the
 * text in plain ASCII, then the C library converts it under a fixed C locale. The general and
 * scientific forms go the other way: std::to_chars gives locale-free digits and the locale's
 * decimal point is put in afterwards. Dates are split into number and word tokens, and for dates
 * written in numbers the locale's short date pattern sets the field order. Between calls only
 * constants are kept: the C locale handle and the two date limits.
 */
#include "model/textnumbers.h"

#include <QList>
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace ombrelix::model {

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The C locale, so the digits are converted the same way whatever the process locale is.
locale_t CLocale()
{
    // Created once on first use and kept for the life of the process, so the handle must not be
    // freed by a caller.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// The text rewritten as plain ASCII digits for strtod, or nothing when it breaks the grammar:
// blanks, sign, digits with group separators between them, decimal separator, fraction,
// exponent.
std::optional<QByteArray> NormalizedNumber(const QString& text, const QLocale& locale)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    // A view into text, not a copy, so text has to outlive it; it does, as the caller holds it
    // during the call.
    const QStringView s = QStringView(text).mid(begin, end - begin);

    const QString group = locale.groupSeparator();
    const QString decimal = locale.decimalPoint();
    QByteArray out;
    qsizetype pos = 0;

    // An empty symbol would match at every position: an empty negative sign, for one, would turn
    // every unsigned number negative.
    auto startsWithAt = [&](const QString& what) {
        return !what.isEmpty() && s.mid(pos).startsWith(what);
    };

    // The ASCII signs work under every locale and are tried before the locale's own. A plus is
    // skipped without being written, since strtod needs none.
    if (pos < s.size() && (s[pos] == u'-' || s[pos] == u'+')) {
        if (s[pos] == u'-')
            out += '-';
        ++pos;
    } else if (startsWithAt(locale.negativeSign())) {
        out += '-';
        pos += locale.negativeSign().size();
    } else if (startsWithAt(locale.positiveSign())) {
        pos += locale.positiveSign().size();
    }

    int mantissaDigits = 0;
    while (pos < s.size()) {
        if (IsAsciiDigit(s[pos])) {
            out += char(s[pos].unicode());
            ++pos;
            ++mantissaDigits;
        } else if (mantissaDigits > 0 && IsAsciiDigit(s[pos - 1]) && startsWithAt(group) &&
                   pos + group.size() < s.size() && IsAsciiDigit(s[pos + group.size()])) {
            pos += group.size();
        } else {
            break;
        }
    }
    // Whatever the locale's separator is, strtod gets a full stop, the one its C locale expects.
    // Fraction digits count as mantissa digits too, so ".5" and "5." pass while a lone separator
    // fails the check below.
    if (startsWithAt(decimal)) {
        pos += decimal.size();
        out += '.';
        while (pos < s.size() && IsAsciiDigit(s[pos])) {
            out += char(s[pos].unicode());
            ++pos;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (pos < s.size() && (s[pos] == u'e' || s[pos] == u'E')) {
        ++pos;
        out += 'e';
        if (pos < s.size() && (s[pos] == u'-' || s[pos] == u'+')) {
            out += char(s[pos].unicode());
            ++pos;
        }
        int exponentDigits = 0;
        while (pos < s.size() && IsAsciiDigit(s[pos])) {
            out += char(s[pos].unicode());
            ++pos;
            ++exponentDigits;
        }
        // "1e" is refused here because strtod would read the 1 and quietly ignore the rest.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Anything left over, such as a second decimal separator or a unit after the digits, makes the
    // whole text no number.
    if (pos != s.size())
        return std::nullopt;
    return out;
}

std::optional<double> ParseDouble(const QString& text, const QLocale& locale)
{
    const std::optional<QByteArray> digits = NormalizedNumber(text, locale);
    if (!digits)
        return std::nullopt;
    // No end pointer is needed: NormalizedNumber has already made sure that the whole string is
    // one number.
    const double value = strtod_l(digits->constData(), nullptr, CLocale());
    // Beyond the double range is no number; an underflow to a denormal or 0 still is one.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// Fixed words under every locale. NormalizedNumber finds no digits in them, so they do not read
// back as numbers.
QString NonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

// Pads to two digits and leaves longer exponents alone: -5 gives E-05, 308 gives E+308.
QString ExponentText(int exponent)
{
    QString e = QString::number(std::abs(exponent));
    if (e.size() < 2)
        e.prepend(u'0');
    return (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + e;
}

// General form with at most `digits` significant digits, no trailing zeros.
QString GeneralText(double value, int digits, const QLocale& locale)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    // Negative zero compares equal to zero, so it is written without a sign as well.
    if (value == 0)
        return QStringLiteral("0");

    // One digit stands before the point, hence digits - 1 after it. The form is chosen below from
    // the exponent of this rounded text, not of the value: 999999999999999.9 at 15 digits rounds
    // to 1.00000000000000e+15 and so comes out as 1E+15.
    char buf[64];
    auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    double back = 0;
    // The same error code can also stand for a number too small to hold; the test against 1 lets
    // only the large ones through.
    if (std::from_chars(buf, res.ptr, back).ec == std::errc::result_out_of_range &&
        std::fabs(value) > 1) {
        // The few doubles next to the largest round up beyond it: such a text would read back
        // as no number, so their digits are cut instead of rounded.
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 20);
        const std::string full(buf, res.ptr);
        // Keeps the sign, the first digit, the point and digits - 1 decimals, then the exponent.
        // The largest double at 15 digits would round to 1.79769313486232e+308 and is cut to
        // 1.79769313486231e+308. The copy in full is needed because buf is overwritten next.
        const std::string cut =
            full.substr(0, (value < 0 ? 3 : 2) + (digits - 1)) + full.substr(full.find('e'));
        res.ptr = std::copy(cut.begin(), cut.end(), buf);
    }
    const std::string_view sci(buf, res.ptr - buf);
    const bool negative = sci.front() == '-';
    const std::size_t ePos = sci.find('e');
    // From here the number is its bare digits and a power of ten, with the point understood after
    // the first digit: 1234.5 is "12345" with exponent 3.
    std::string mantissa;
    for (char c : sci.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
        if (c != '.')
            mantissa += c;
    // Zeros that belong to a whole number are dropped here too and put back below; at least one
    // digit stays.
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    const int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
    const QString point = locale.decimalPoint();

    QString out = negative ? QStringLiteral("-") : QString();
    if (exponent < -4 || exponent >= 15) {
        out += QChar(mantissa[0]);
        if (mantissa.size() > 1)
            out += point + QString::fromLatin1(mantissa.substr(1));
        return out + ExponentText(exponent);
    }
    // The first digit sits -exponent places after the point, so one zero fewer goes before it:
    // 0.00352 has exponent -3 and gets two zeros.
    if (exponent < 0) {
        return out + u'0' + point + QString(-exponent - 1, u'0') + QString::fromLatin1(mantissa);
    }
    // 1500 has digits "15" and exponent 3, so four whole digits and two zeros to add. With more
    // digits than that, the rest goes after the point: "12345" becomes 1234.5.
    const std::size_t intDigits = std::size_t(exponent) + 1;
    if (mantissa.size() <= intDigits)
        return out + QString::fromLatin1(mantissa) + QString(intDigits - mantissa.size(), u'0');
    return out + QString::fromLatin1(mantissa.substr(0, intDigits)) + point +
           QString::fromLatin1(mantissa.substr(intDigits));
}

// The positions of day, month and year in a date format, as the order 'd', 'M', 'y' appear.
QList<QChar> FieldOrder(const QString& format)
{
    // Only the first of each letter counts, so "dd.MM.yy" gives day, month, year. Quoted text is
    // literal and skipped; otherwise the d of a quoted 'de' would pass for a day field.
    QList<QChar> order;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if ((c == u'd' || c == u'M' || c == u'y') && !order.contains(c))
            order.append(c);
    }
    // A pattern that lacks one of the three fields falls back to month, day, year, so ReadDate can
    // rely on three entries.
    if (order.size() != 3)
        return {u'M', u'd', u'y'};
    return order;
}

// The locale's short date pattern. Qt's own C locale has "d MMM yyyy", so a C or POSIX
// environment would read 1/15/1995 day first; the POSIX locale's date form is %m/%d/%y.
QString ShortDatePattern(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QStringLiteral("MM/dd/yy");
    return locale.dateFormat(QLocale::ShortFormat);
}

// A date format with every year field widened to four digits.
QString FourDigitYearFormat(const QString& format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        // The run of y is consumed as a whole, so "M/d/yy" becomes "M/d/yyyy" and not two year
        // fields. A y inside quotes is literal text and is copied as it stands.
        if (!quoted && c == u'y') {
            qsizetype run = 0;
            while (i + run < format.size() && format[i + run] == u'y')
                ++run;
            out += QStringLiteral("yyyy");
            i += run;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString WithoutTrailingStop(QString name)
{
    while (name.endsWith(u'.'))
        name.chop(1);
    return name;
}

// The month a word names in this locale: full or abbreviated, with or without a full stop, or
// the three letters LongDateText writes. 0 when none or more than one month fits.
int MonthOfWord(const QString& word, const QLocale& locale)
{
    int found = 0;
    for (int m = 1; m <= 12; ++m) {
        // Names are compared without their full stops because ReadDate takes the stop as a
        // separator and passes letters only.
        const QString names[] = {
            locale.monthName(m, QLocale::LongFormat),
            locale.monthName(m, QLocale::ShortFormat),
            locale.standaloneMonthName(m, QLocale::LongFormat),
            locale.standaloneMonthName(m, QLocale::ShortFormat),
            WithoutTrailingStop(locale.monthName(m, QLocale::ShortFormat)).left(3),
            locale.monthName(m, QLocale::LongFormat).left(3),
        };
        for (const QString& name : names) {
            if (WithoutTrailingStop(name).compare(word, Qt::CaseInsensitive) == 0) {
                // One month can match through several of its names, which is no conflict. Only a
                // second month is: French June and July both shorten to "jui", so that word names
                // neither.
                if (found != 0 && found != m)
                    return 0;
                found = m;
            }
        }
    }
    return found;
}

// Lets ReadDate skip a weekday in front of a date.
bool IsDayName(const QString& word, const QLocale& locale)
{
    for (int d = 1; d <= 7; ++d) {
        for (const QString& name :
             {locale.dayName(d, QLocale::LongFormat), locale.dayName(d, QLocale::ShortFormat),
              locale.standaloneDayName(d, QLocale::LongFormat),
              locale.standaloneDayName(d, QLocale::ShortFormat)}) {
            if (WithoutTrailingStop(name).compare(word, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

bool IsDateSeparator(QChar c)
{
    return c.isSpace() || c == u'/' || c == u'.' || c == u'-' || c == u',';
}

// The count of digits decides, not the value: "29" is 2029 and "30" is 1930, but "0030" stays the
// year 30, which ReadDate then refuses as too early. ReadDate passes at most four digits, so toInt
// cannot overflow.
int YearOfToken(const QString& digits)
{
    const int v = digits.toInt();
    if (digits.size() <= 2)
        return v < 30 ? 2000 + v : 1900 + v;
    return v;
}

// Both limits are themselves accepted.
const QDate kFirstDate(100, 1, 1);
const QDate kLastDate(9999, 12, 31);

} // namespace

bool IsNumberText(const QString& text, const QLocale& locale)
{
    return ParseDouble(text, locale).has_value();
}

// A text of "0" and a text that is no number both give 0; a caller who must tell them apart asks
// IsNumberText.
double TextToNumber(const QString& text, const QLocale& locale)
{
    return ParseDouble(text, locale).value_or(0.0);
}

float TextToSingle(const QString& text, const QLocale& locale)
{
    // ParseDouble is asked as well so that a text beyond the double range gives 0, as in
    // TextToNumber. One within it but beyond the single range, such as 1e40, gives infinity, which
    // callers have to test for.
    const std::optional<QByteArray> digits = NormalizedNumber(text, locale);
    if (!digits || !ParseDouble(text, locale))
        return 0.0f;
    // Straight from the digits, so the single is correctly rounded (no double rounding).
    return strtof_l(digits->constData(), nullptr, CLocale());
}

QString NumberText(double value, const QLocale& locale)
{
    return GeneralText(value, 15, locale);
}

QString NumberText(float value, const QLocale& locale)
{
    // The single widens to a double exactly, and seven digits hide the tail that this shows: 0.1f
    // is written 0.1, where 15 digits would give 0.100000001490116.
    return GeneralText(value, 7, locale);
}

QString ScientificText(double value, const QLocale& locale)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (value == 0)
        value = 0.0; // no "-0.00E+00"
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 2);
    double back = 0;
    if (std::from_chars(buf, res.ptr, back).ec == std::errc::result_out_of_range &&
        std::fabs(value) > 1) {
        // Rounded up, the largest doubles would show 1.80E+308, which reads back as no number.
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 20);
        const std::string full(buf, res.ptr);
        // Sign, digit, point and two decimals are kept, so the largest double is written
        // 1.79E+308.
        const std::string cut = full.substr(0, value < 0 ? 5 : 4) + full.substr(full.find('e'));
        res.ptr = std::copy(cut.begin(), cut.end(), buf);
    }
    QString out = QString::fromLatin1(buf, res.ptr - buf);
    out.replace(u'e', u'E');
    out.replace(u'.', locale.decimalPoint());
    return out;
}

QString StandardText(double value, const QLocale& locale)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (value == 0)
        value = 0.0;
    // Works on a copy, so the caller's locale keeps its options. The C locale leaves group
    // separators out by default, and the option has to be cleared to get them.
    QLocale withGroups = locale;
    withGroups.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return withGroups.toString(value, 'f', 2);
}

std::optional<QDate> ReadDate(const QString& text, const QLocale& locale)
{
    struct Token {
        bool number;
        QString text;
    };
    QList<Token> tokens;
    // A token ends where digits turn to letters or back, so "5Mar2003" splits into three without
    // any separator. A character that is neither part of a token nor a separator, such as a colon,
    // refuses the whole text.
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (IsAsciiDigit(c) || c.isLetter()) {
            const bool number = IsAsciiDigit(c);
            qsizetype j = i;
            while (j < text.size() && (number ? IsAsciiDigit(text[j]) : text[j].isLetter()))
                ++j;
            tokens.append({number, text.mid(i, j - i)});
            i = j;
        } else if (IsDateSeparator(c)) {
            ++i;
        } else {
            return std::nullopt;
        }
    }

    QList<QString> numbers;
    int month = 0;
    for (const Token& t : tokens) {
        if (t.number) {
            if (t.text.size() > 4)
                return std::nullopt;
            numbers.append(t.text);
            continue;
        }
        // The locale's own month names come first, then the English ones of the C locale, which
        // are thus read under every locale.
        int m = MonthOfWord(t.text, locale);
        if (m == 0)
            m = MonthOfWord(t.text, QLocale::c());
        if (m != 0) {
            if (month != 0)
                return std::nullopt;
            month = m;
        } else if (!IsDayName(t.text, locale) && !IsDayName(t.text, QLocale::c())) {
            // A weekday is accepted and dropped without being compared with the date; any other
            // word refuses the text.
            return std::nullopt;
        }
    }

    int year = 0;
    int day = 0;
    if (month != 0) {
        if (numbers.size() != 2)
            return std::nullopt;
        // The year is the number written with three or four digits; else the later one.
        const int yearAt = numbers[0].size() > 2 ? 0 : 1;
        const QString& dayText = numbers[1 - yearAt];
        if (dayText.size() > 2)
            return std::nullopt;
        day = dayText.toInt();
        year = YearOfToken(numbers[yearAt]);
    } else {
        if (numbers.size() != 3)
            return std::nullopt;
        QList<QChar> order = FieldOrder(ShortDatePattern(locale));
        // A long first number can only be a year, so 1997-06-15 is read year first even where the
        // locale starts with the month.
        if (numbers[0].size() > 2)
            order = {u'y', u'M', u'd'};
        for (int i = 0; i < 3; ++i) {
            if (order[i] == u'y') {
                year = YearOfToken(numbers[i]);
            } else {
                if (numbers[i].size() > 2)
                    return std::nullopt;
                (order[i] == u'M' ? month : day) = numbers[i].toInt();
            }
        }
    }
    // QDate's validity check catches day 0, month 13 and 30 February, none of which were tested
    // above.
    const QDate date(year, month, day);
    if (!date.isValid() || date < kFirstDate || date > kLastDate)
        return std::nullopt;
    return date;
}

QString ShortDateText(const QString& text, const QLocale& locale)
{
    const std::optional<QDate> date = ReadDate(text, locale);
    if (!date)
        return text;
    // Reading and writing use the same pattern, so the field order stays the same: 1/15/95 under
    // en_US becomes 1/15/1995.
    return locale.toString(*date, FourDigitYearFormat(ShortDatePattern(locale)));
}

QString LongDateText(QDate date, const QLocale& locale)
{
    if (!date.isValid())
        return QString();
    // MonthOfWord tries this same shortening, which lets ReadDate recognize the month unless two
    // months share it.
    const QString month =
        WithoutTrailingStop(locale.monthName(date.month(), QLocale::ShortFormat)).left(3);
    return QStringLiteral("%1. %2, %3")
        .arg(month)
        .arg(date.day())
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

std::optional<std::int64_t> RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    double whole = std::floor(value);
    const double fraction = value - whole; // exact for every double
    // Working from the floor, 2.5 has an even floor and stays 2, while 3.5 goes up to 4. For -2.5
    // the floor is -3, which is odd, so the result is -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    // [-2^63, 2^63) is the 64-bit range; both bounds are exact doubles.
    if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
        return std::nullopt;
    // The range test has to come before this cast, which is undefined for a value that does not
    // fit.
    return static_cast<std::int64_t>(whole);
}

std::optional<std::int32_t> RoundHalfEvenToInt32(double value)
{
    // The limit applies to the rounded number: 2147483647.4 still fits, 2147483647.5 rounds to
    // 2147483648 and does not.
    const std::optional<std::int64_t> r = RoundHalfEven(value);
    if (!r || *r < INT32_MIN || *r > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(*r);
}

std::optional<std::int16_t> RoundHalfEvenToInt16(double value)
{
    // Likewise 32767.5 rounds out of range, while -32768.5 rounds to -32768 and is kept.
    const std::optional<std::int64_t> r = RoundHalfEven(value);
    if (!r || *r < INT16_MIN || *r > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(*r);
}

} // namespace ombrelix::model
