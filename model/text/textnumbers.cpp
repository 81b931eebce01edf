#include "model/text/textnumbers.h"

#include <QList>
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <memory>
#include <string>
#include <vector>

namespace ombrelix::model {

namespace {

// The C locale, so the digits are converted the same way whatever the process locale is.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Invisible direction marks some locales put around signs and date fields; they carry no value.
bool IsDirectionMark(char32_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// The text as code points without direction marks, so digits beyond the BMP count as one.
std::u32string CodePoints(QStringView text)
{
    std::u32string out;
    for (char32_t c : text.toUcs4())
        if (!IsDirectionMark(c))
            out += c;
    return out;
}

bool IsSpaceLike(char32_t c)
{
    return c == U' ' || c == 0x00A0 || c == 0x202F || c == 0x2009;
}

// The separators, signs and digits of a locale's numbers, as its readers need them.
struct NumberMarks {
    char32_t zero = U'0';
    std::u32string group;
    std::u32string decimal;
    std::u32string minus;
    std::u32string plus;
    std::u32string exponent;
    // Digits in the group nearest the decimal separator, and in each group before it.
    int primary = 3;
    int secondary = 3;
    // The least number of integer digits that Qt writes with separators.
    int groupedFrom = 4;
    // No mark of the locale can be met in a text of ASCII digits, signs, full stop and e or E
    // but as what those are in C, so such a text reads the same by the C grammar.
    bool plain = false;
    // The decimal separator as the locale writes it, marks and all.
    QString point;
    // The locale writes numbers with ASCII digits, a full stop and a hyphen-minus.
    bool asciiDigits = false;
    // The group separator as the grouping writes it.
    QString groupText;

    explicit NumberMarks(const QLocale& locale)
        : group(CodePoints(locale.groupSeparator())), decimal(CodePoints(locale.decimalPoint())),
          minus(CodePoints(locale.negativeSign())), plus(CodePoints(locale.positiveSign())),
          exponent(CodePoints(locale.exponential()))
    {
        point = locale.decimalPoint();
        groupText = QString::fromUcs4(group.data(), qsizetype(group.size()));
        asciiDigits = point == u'.' && locale.negativeSign() == u'-' && locale.zeroDigit() == u'0';
        const std::u32string zeroText = CodePoints(locale.zeroDigit());
        if (zeroText.size() == 1)
            zero = zeroText[0];
        QLocale grouping = locale;
        grouping.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
        // The group sizes as the locale writes them, read off a number with ten digits.
        const std::u32string written = CodePoints(grouping.toString(qlonglong(1234567890)));
        std::vector<int> sizes{0};
        for (char32_t c : written) {
            if (digitValue(c) >= 0)
                ++sizes.back();
            else if (sizes.back() > 0)
                sizes.push_back(0);
        }
        if (sizes.size() >= 3 && !group.empty()) {
            primary = sizes[sizes.size() - 1];
            secondary = sizes[sizes.size() - 2];
        }
        if (group.empty() ||
            CodePoints(grouping.toString(qlonglong(1234))).find(group) == std::u32string::npos)
            groupedFrom = primary + 2;
        else
            groupedFrom = primary + 1;
        const auto apart = [](const std::u32string& mark, const char* allowed) {
            return mark.empty() || mark[0] > 0x7F || std::strchr(allowed, char(mark[0])) == nullptr;
        };
        plain = decimal == U"." && (zero == U'0' || zero > 0x7F) &&
                apart(group, "0123456789+-.eE") && apart(minus, "0123456789.eE") &&
                apart(plus, "0123456789.eE") && apart(exponent, "0123456789+-.");
    }

    int digitValue(char32_t c) const
    {
        if (c >= U'0' && c <= U'9')
            return int(c - U'0');
        if (c >= zero && c <= zero + 9)
            return int(c - zero);
        return -1;
    }

    // A user types a plain blank for a no-break one, and an apostrophe for a typographic one.
    std::size_t groupAt(const std::u32string& s, std::size_t pos) const
    {
        if (group.empty() || pos >= s.size())
            return 0;
        if (group.size() == 1 && IsSpaceLike(group[0]) && IsSpaceLike(s[pos]))
            return 1;
        if (group == U"\u2019" && s[pos] == U'\'')
            return 1;
        return s.compare(pos, group.size(), group) == 0 ? group.size() : 0;
    }
};

// Per-thread memo of what a locale's readers look up on every call, which Qt builds anew each
// time it is asked; a few locales are kept, the oldest goes first.
template <class T> std::vector<std::pair<QLocale, std::shared_ptr<const T>>>& MemoStore()
{
    thread_local std::vector<std::pair<QLocale, std::shared_ptr<const T>>> memo;
    return memo;
}

template <class T> std::shared_ptr<const T> Memo(const QLocale& locale)
{
    std::vector<std::pair<QLocale, std::shared_ptr<const T>>>& memo = MemoStore<T>();
    for (const auto& [known, value] : memo)
        if (known == locale)
            return value;
    if (memo.size() >= 8)
        memo.erase(memo.begin());
    memo.emplace_back(locale, std::make_shared<const T>(locale));
    return memo.back().second;
}

// The same without sharing it, for the number writers and reader that look up one locale only:
// the reference holds until the next look-up of another locale.
template <class T> const T& MemoOf(const QLocale& locale)
{
    for (const auto& [known, value] : MemoStore<T>())
        if (known == locale)
            return *value;
    return *Memo<T>(locale);
}

bool StartsWithAt(const std::u32string& s, std::size_t pos, const std::u32string& what)
{
    return !what.empty() && s.compare(pos, what.size(), what) == 0;
}

// Groups of an integer part: every group but the first holds the group size, the first one
// to that many digits. Groups of three are read in every locale, the locale's own sizes too.
bool GroupsFit(const std::vector<int>& groups, int primary, int secondary)
{
    if (groups.size() < 2)
        return true;
    if (groups.back() != primary || groups.front() < 1 || groups.front() > secondary)
        return false;
    for (std::size_t i = 1; i + 1 < groups.size(); ++i)
        if (groups[i] != secondary)
            return false;
    return true;
}

// A sign: the ASCII ones, the minus sign, or the locale's own; 0 when there is none.
std::size_t SignAt(const std::u32string& s, std::size_t pos, const NumberMarks& marks,
                   bool& negative)
{
    if (pos >= s.size())
        return 0;
    if (s[pos] == U'-' || s[pos] == 0x2212) {
        negative = true;
        return 1;
    }
    if (s[pos] == U'+')
        return 1;
    if (StartsWithAt(s, pos, marks.minus)) {
        negative = true;
        return marks.minus.size();
    }
    if (StartsWithAt(s, pos, marks.plus))
        return marks.plus.size();
    return 0;
}

// A number's C digits for from_chars and strtod: never longer than the text they were read
// from (every mark gives at most one character), so short texts need no allocation.
class CDigits {
public:
    explicit CDigits(qsizetype textSize)
    {
        if (std::size_t(textSize) + 1 > sizeof m_small) {
            m_large.resize(std::size_t(textSize) + 1);
            m_data = m_large.data();
        }
    }
    CDigits(const CDigits&) = delete;
    CDigits& operator=(const CDigits&) = delete;

    void push(char c) { m_data[m_size++] = c; }
    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    const char* c_str()
    {
        m_data[m_size] = '\0';
        return m_data;
    }

private:
    char m_small[64];
    std::string m_large;
    char* m_data = m_small;
    std::size_t m_size = 0;
};

enum class Grammar { Other, Broken, Number };

// A text of ASCII digits, signs, full stop and e or E between blanks, read by the C grammar
// without code points or the locale's marks into out: Number, or Broken when it breaks the
// grammar; Other when the text holds anything else, for the full reader to take.
Grammar PlainNumber(const QString& text, CDigits& out)
{
    const QChar* begin = text.constData();
    const QChar* end = begin + text.size();
    while (begin < end && (*begin == u' ' || *begin == u'\t'))
        ++begin;
    while (end > begin && (end[-1] == u' ' || end[-1] == u'\t'))
        --end;
    for (const QChar* c = begin; c < end; ++c) {
        const char16_t u = c->unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.' || u == u'e' ||
              u == u'E'))
            return Grammar::Other;
    }
    const auto at = [&](const QChar* p) { return p < end ? char(p->unicode()) : '\0'; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const QChar* p = begin;
    if (at(p) == '-') {
        out.push('-');
        ++p;
    } else if (at(p) == '+') {
        ++p;
    }
    int mantissaDigits = 0;
    while (isDigit(at(p))) {
        out.push(at(p++));
        ++mantissaDigits;
    }
    if (at(p) == '.') {
        out.push('.');
        ++p;
        while (isDigit(at(p))) {
            out.push(at(p++));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return Grammar::Broken;
    if (at(p) == 'e' || at(p) == 'E') {
        ++p;
        out.push('e');
        if (at(p) == '-') {
            out.push('-');
            ++p;
        } else if (at(p) == '+') {
            ++p;
        }
        if (!isDigit(at(p)))
            return Grammar::Broken;
        while (isDigit(at(p)))
            out.push(at(p++));
    }
    if (p != end)
        return Grammar::Broken;
    return Grammar::Number;
}

// The text rewritten as plain ASCII digits for strtod into out (sized for the text), or false
// when it breaks the locale's grammar: blanks, sign, digits with group separators only between
// whole groups before the decimal separator and none with an exponent, decimal separator,
// fraction, exponent. Digits are ASCII or the locale's.
bool NormalizedNumber(const QString& text, const QLocale& locale, CDigits& out)
{
    const NumberMarks& marks = MemoOf<NumberMarks>(locale);
    if (marks.plain) {
        const Grammar plain = PlainNumber(text, out);
        if (plain != Grammar::Other)
            return plain == Grammar::Number;
    }
    std::u32string s = CodePoints(text);
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && (s[begin] == U' ' || s[begin] == U'\t'))
        ++begin;
    while (end > begin && (s[end - 1] == U' ' || s[end - 1] == U'\t'))
        --end;
    s = s.substr(begin, end - begin);

    std::size_t pos = 0;
    bool negative = false;
    pos += SignAt(s, pos, marks, negative);
    if (negative)
        out.push('-');

    auto digitsAt = [&](std::size_t& at) {
        int count = 0;
        while (at < s.size() && marks.digitValue(s[at]) >= 0) {
            out.push(char('0' + marks.digitValue(s[at])));
            ++at;
            ++count;
        }
        return count;
    };

    std::vector<int> groups{digitsAt(pos)};
    while (groups.front() > 0) {
        const std::size_t sep = marks.groupAt(s, pos);
        if (sep == 0 || pos + sep >= s.size() || marks.digitValue(s[pos + sep]) < 0)
            break;
        pos += sep;
        groups.push_back(digitsAt(pos));
    }
    if (!GroupsFit(groups, 3, 3) && !GroupsFit(groups, marks.primary, marks.secondary))
        return false;
    int mantissaDigits = 0;
    for (int g : groups)
        mantissaDigits += g;
    if (StartsWithAt(s, pos, marks.decimal)) {
        pos += marks.decimal.size();
        out.push('.');
        mantissaDigits += digitsAt(pos);
    }
    if (mantissaDigits == 0)
        return false;
    std::size_t marker = 0;
    if (pos < s.size() && (s[pos] == U'e' || s[pos] == U'E'))
        marker = 1;
    else if (StartsWithAt(s, pos, marks.exponent))
        marker = marks.exponent.size();
    if (marker > 0) {
        // No locale groups a mantissa; 1.000E-3 under a comma locale is the C form of 0.001.
        if (groups.size() > 1)
            return false;
        pos += marker;
        out.push('e');
        bool negativeExponent = false;
        pos += SignAt(s, pos, marks, negativeExponent);
        if (negativeExponent)
            out.push('-');
        if (digitsAt(pos) == 0)
            return false;
    }
    return pos == s.size();
}

// C digits as a double, correctly rounded; strtod for what from_chars leaves (out of range).
double CDigitsToDouble(CDigits& digits)
{
    double value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (ec == std::errc() && ptr == end)
        return value;
    return strtod_l(digits.c_str(), nullptr, CLocale());
}

// A text as a number: the double, or nothing when it is no number or beyond the double range
// (an underflow to a denormal or 0 still is one), with its digits for a single.
struct Reading {
    QString text;
    QLocale locale;
    std::optional<double> value;
    std::string digits;
    std::optional<float> single;
};

std::optional<Reading>& LastReading()
{
    thread_local std::optional<Reading> last;
    return last;
}

// A box's text is asked whether it is a number, then for its value, often in single precision
// too: the last reading is kept.
Reading& ReadNumber(const QString& text, const QLocale& locale)
{
    std::optional<Reading>& last = LastReading();
    if (last && last->text == text && last->locale == locale)
        return *last;
    if (!last)
        last.emplace();
    Reading& r = *last;
    r.text = text;
    if (r.locale != locale)
        r.locale = locale;
    r.value.reset();
    r.single.reset();
    CDigits digits(text.size());
    if (NormalizedNumber(text, locale, digits)) {
        const double value = CDigitsToDouble(digits);
        if (std::isfinite(value)) {
            r.value = value;
            r.digits.assign(digits.data(), digits.size());
        }
    }
    return r;
}

// A decimal's significant digits, without leading or trailing zeros, and the power of ten of
// the first one.
struct Decimal {
    char digits[24];
    int size = 0;
    int exponent = 0;
};

// The digits of the text last read, when the value is its number but for the sign, a normal
// double, and the text has at most maxDigits significant digits (at most 15). A normal double
// lies within an ulp of the decimal it was read from, and decimals of 15 significant digits lie
// more than four ulps apart: rounding it to that many digits gives the decimal back, so a
// writer can take its digits without converting the double again.
std::optional<Decimal> DecimalOfLastReading(double value, int maxDigits)
{
    const std::optional<Reading>& last = LastReading();
    if (!last || !last->value || std::fabs(*last->value) != std::fabs(value))
        return std::nullopt;
    const double magnitude = std::fabs(value);
    if (!(magnitude >= std::numeric_limits<double>::min()) || !(magnitude <= 1e308))
        return std::nullopt;
    // [-]digits[.digits][e[-]digits], as the readers write them.
    const std::string& d = last->digits;
    std::size_t i = d.empty() || d[0] != '-' ? 0 : 1;
    Decimal out;
    std::int64_t integerDigits = 0;
    std::int64_t leadingZeros = 0;
    std::int64_t zeroRun = 0;
    bool fraction = false;
    for (; i < d.size() && d[i] != 'e'; ++i) {
        const char c = d[i];
        if (c == '.') {
            fraction = true;
            continue;
        }
        if (!fraction)
            ++integerDigits;
        if (out.size == 0 && c == '0') {
            ++leadingZeros;
        } else if (c == '0') {
            ++zeroRun;
        } else {
            if (out.size + zeroRun + 1 > maxDigits)
                return std::nullopt;
            for (; zeroRun > 0; --zeroRun)
                out.digits[out.size++] = '0';
            out.digits[out.size++] = c;
        }
    }
    if (out.size == 0)
        return std::nullopt;
    std::int64_t exponent = 0;
    if (i < d.size()) {
        ++i;
        const bool negative = i < d.size() && d[i] == '-';
        if (negative)
            ++i;
        for (; i < d.size(); ++i)
            exponent = std::min<std::int64_t>(exponent * 10 + (d[i] - '0'), 1000000000000);
        if (negative)
            exponent = -exponent;
    }
    const std::int64_t first = integerDigits - 1 - leadingZeros + exponent;
    if (first < -400 || first > 400)
        return std::nullopt;
    out.exponent = int(first);
    return out;
}

// ASCII characters as a text, sharing the text last read when they are that text: a box's
// number is often rewritten as it was typed.
QString TextOfLastReadingOr(const char* chars, qsizetype size)
{
    const std::optional<Reading>& last = LastReading();
    if (last && last->text.size() == size && QLatin1StringView(chars, size) == last->text)
        return last->text;
    return QString::fromLatin1(chars, size);
}

QString NonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

// General form with at most `digits` significant digits, no trailing zeros.
QString GeneralText(double value, int digits, const QLocale& locale)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (value == 0)
        return QStringLiteral("0");
    // A whole number of at most `digits` digits is written as it is (both powers are exact).
    const double wholeLimit = digits == 15 ? 1e15 : digits == 7 ? 1e7 : std::pow(10.0, digits);
    if (std::fabs(value) < wholeLimit && value == std::trunc(value)) {
        char whole[24];
        const auto end = std::to_chars(whole, whole + sizeof whole, static_cast<long long>(value));
        return TextOfLastReadingOr(whole, end.ptr - whole);
    }

    const bool negative = value < 0;
    char mantissa[40];
    int size = 0;
    int exponent = 0;
    if (const std::optional<Decimal> typed =
            digits <= 15 ? DecimalOfLastReading(value, digits) : std::nullopt) {
        size = typed->size;
        std::copy(typed->digits, typed->digits + size, mantissa);
        exponent = typed->exponent;
    } else {
        char buf[64];
        auto res =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
        double back = 0;
        // Only the doubles next to the largest can round beyond it.
        if (std::fabs(value) > 1e308 &&
            std::from_chars(buf, res.ptr, back).ec == std::errc::result_out_of_range) {
            // The few doubles next to the largest round up beyond it: such a text would read
            // back as no number, so their digits are cut instead of rounded.
            res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 20);
            const std::string full(buf, res.ptr);
            const std::string cut =
                full.substr(0, (value < 0 ? 3 : 2) + (digits - 1)) + full.substr(full.find('e'));
            res.ptr = std::copy(cut.begin(), cut.end(), buf);
        }
        // d.ddde[+-]xx: the significant digits without trailing zeros, and the exponent.
        const char* p = buf + (negative ? 1 : 0);
        for (; *p != 'e'; ++p)
            if (*p != '.')
                mantissa[size++] = *p;
        while (size > 1 && mantissa[size - 1] == '0')
            --size;
        ++p;
        const bool negativeExponent = *p == '-';
        ++p;
        for (; p < res.ptr; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (negativeExponent)
            exponent = -exponent;
    }

    // Written in ASCII with a full stop where the locale's decimal separator goes.
    char out[64];
    int n = 0;
    if (negative)
        out[n++] = '-';
    if (exponent < -4 || exponent >= 15) {
        out[n++] = mantissa[0];
        if (size > 1) {
            out[n++] = '.';
            for (int i = 1; i < size; ++i)
                out[n++] = mantissa[i];
        }
        out[n++] = 'E';
        out[n++] = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude >= 100)
            out[n++] = char('0' + magnitude / 100);
        out[n++] = char('0' + magnitude / 10 % 10);
        out[n++] = char('0' + magnitude % 10);
    } else if (exponent < 0) {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            out[n++] = '0';
        for (int i = 0; i < size; ++i)
            out[n++] = mantissa[i];
    } else {
        const int intDigits = exponent + 1;
        if (size <= intDigits) {
            for (int i = 0; i < size; ++i)
                out[n++] = mantissa[i];
            for (int i = size; i < intDigits; ++i)
                out[n++] = '0';
        } else {
            for (int i = 0; i < intDigits; ++i)
                out[n++] = mantissa[i];
            out[n++] = '.';
            for (int i = intDigits; i < size; ++i)
                out[n++] = mantissa[i];
        }
    }
    const NumberMarks& marks = MemoOf<NumberMarks>(locale);
    if (marks.point == u'.')
        return TextOfLastReadingOr(out, n);
    QString text = QString::fromLatin1(out, n);
    text.replace(u'.', marks.point);
    return text;
}

// The positions of day, month and year in a date format, as the order 'd', 'M', 'y' appear.
QList<QChar> FieldOrder(const QString& format)
{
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

// At most n code points from the start, so no surrogate pair is cut.
QString LeftCodePoints(const QString& text, int n)
{
    qsizetype i = 0;
    for (int count = 0; count < n && i < text.size(); ++count)
        i += text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    return text.left(i);
}

// The names of a month that a date may carry in this locale: full or abbreviated, without a
// full stop, or the three letters LongDateText writes.
QList<QString> MonthForms(int m, const QLocale& locale)
{
    return {
        WithoutTrailingStop(locale.monthName(m, QLocale::LongFormat)),
        WithoutTrailingStop(locale.monthName(m, QLocale::ShortFormat)),
        WithoutTrailingStop(locale.standaloneMonthName(m, QLocale::LongFormat)),
        WithoutTrailingStop(locale.standaloneMonthName(m, QLocale::ShortFormat)),
        LeftCodePoints(WithoutTrailingStop(locale.monthName(m, QLocale::ShortFormat)), 3),
        LeftCodePoints(locale.monthName(m, QLocale::LongFormat), 3),
    };
}

bool IsWordPart(char32_t c)
{
    return QChar::isLetter(c) || QChar::isMark(c);
}

QList<QString> LiteralWords(const QString& format);
QString ShortDatePattern(const QLocale& locale);
QList<QChar> FieldOrder(const QString& format);

QString FourDigitYearFormat(const QString& format);

// A date format's fields and separators, when it has only numeric day, month and four-digit
// year fields (letter, count) and single ASCII separators (separator, 0); else nothing.
std::vector<std::pair<char, int>> NumericFields(const QString& format)
{
    std::vector<std::pair<char, int>> fields;
    for (qsizetype i = 0; i < format.size();) {
        const char16_t c = format[i].unicode();
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == format[i])
            ++run;
        if (((c == u'd' || c == u'M') && run <= 2) || (c == u'y' && run == 4))
            fields.push_back({char(c), int(run)});
        else if ((c == u'/' || c == u'-' || c == u'.' || c == u' ') && run == 1)
            fields.push_back({char(c), 0});
        else
            return {};
        i += run;
    }
    return fields;
}

// The ASCII separators a date of numbers is written with.
bool IsPlainDateSeparator(char16_t c)
{
    return c == u'/' || c == u'-' || c == u'.' || c == u',' || c == u' ';
}

// A locale's names and marks as its date reader needs them.
struct DateWords {
    QList<QString> months[12];
    QList<QString> days;
    // Month names that hold more than letters ("S-Ɔ", "M01"), longest first.
    QList<QString> oddNames;
    // Words the short date form writes as they stand.
    QList<QString> literals;
    // The order of day, month and year in the short date form.
    QList<QChar> order;
    // No month name is made of digits and separators only, so such a text is three numbers.
    bool plainNumbers = true;
    // The short form with four-digit years, and its fields when it is only d, dd, M, MM and
    // yyyy between ASCII separators (empty when it is anything else).
    QString shortFormat;
    std::vector<std::pair<char, int>> numericFields;

    explicit DateWords(const QLocale& locale)
        : literals(LiteralWords(ShortDatePattern(locale))),
          order(FieldOrder(ShortDatePattern(locale)))
    {
        for (int m = 1; m <= 12; ++m) {
            months[m - 1] = MonthForms(m, locale);
            for (const QString& name : months[m - 1])
                for (char32_t c : name.toUcs4())
                    if (!IsWordPart(c) && !oddNames.contains(name)) {
                        oddNames.append(name);
                        break;
                    }
        }
        for (const QString& name : oddNames)
            if (std::all_of(name.begin(), name.end(), [](QChar c) {
                    return (c >= u'0' && c <= u'9') || IsPlainDateSeparator(c.unicode());
                }))
                plainNumbers = false;
        shortFormat = FourDigitYearFormat(ShortDatePattern(locale));
        numericFields = NumericFields(shortFormat);
        std::sort(oddNames.begin(), oddNames.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        for (int d = 1; d <= 7; ++d)
            for (const QString& name :
                 {locale.dayName(d, QLocale::LongFormat), locale.dayName(d, QLocale::ShortFormat),
                  locale.standaloneDayName(d, QLocale::LongFormat),
                  locale.standaloneDayName(d, QLocale::ShortFormat)})
                days.append(WithoutTrailingStop(name));
    }
};

// The month a word names: 0 when none or more than one month fits.
int MonthOfWord(const QString& word, const DateWords& words)
{
    int found = 0;
    for (int m = 1; m <= 12; ++m) {
        for (const QString& name : words.months[m - 1]) {
            if (name.compare(word, Qt::CaseInsensitive) == 0) {
                if (found != 0 && found != m)
                    return 0;
                found = m;
            }
        }
    }
    return found;
}

bool IsDayName(const QString& word, const DateWords& words)
{
    return words.days.contains(word, Qt::CaseInsensitive);
}

bool IsDateSeparator(char32_t c)
{
    return QChar::isSpace(c) || c == U'/' || c == U'.' || c == U'-' || c == U',';
}

// The words a date format writes as they stand (quoted), such as the year word "г." after a
// Bulgarian date: a date text may carry them.
QList<QString> LiteralWords(const QString& format)
{
    QList<QString> words;
    QString word;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
        } else if (quoted && (c.isLetter() || c.isMark())) {
            word += c;
            continue;
        }
        if (!word.isEmpty())
            words.append(word);
        word.clear();
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

int YearOfToken(const QString& digits)
{
    const int v = digits.toInt();
    if (digits.size() <= 2)
        return v < 30 ? 2000 + v : 1900 + v;
    return v;
}

const QDate kFirstDate(100, 1, 1);
const QDate kLastDate(9999, 12, 31);

// Day, month and year from three numbers in the short form's order, or in year, month, day
// order when the first has more than two digits.
std::optional<QDate> DateOfNumbers(const int (&values)[3], const int (&lengths)[3],
                                   const QList<QChar>& shortOrder)
{
    static const QList<QChar> yearFirst{u'y', u'M', u'd'};
    const QList<QChar>& order = lengths[0] > 2 ? yearFirst : shortOrder;
    int year = 0;
    int month = 0;
    int day = 0;
    for (int i = 0; i < 3; ++i) {
        if (order[i] == u'y') {
            year = lengths[i] <= 2 ? (values[i] < 30 ? 2000 + values[i] : 1900 + values[i])
                                   : values[i];
        } else {
            if (lengths[i] > 2)
                return std::nullopt;
            (order[i] == u'M' ? month : day) = values[i];
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid() || date < kFirstDate || date > kLastDate)
        return std::nullopt;
    return date;
}

// A date written as three ASCII numbers between ASCII separators, read without code points:
// the date or nothing; no answer when the text holds anything else, for the full reader.
std::optional<std::optional<QDate>> PlainDate(const QString& text, const DateWords& words)
{
    int values[3] = {0, 0, 0};
    int lengths[3] = {0, 0, 0};
    int count = 0;
    bool inNumber = false;
    bool tooMany = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            if (!inNumber) {
                inNumber = true;
                if (count == 3)
                    tooMany = true;
                else
                    ++count;
            }
            if (!tooMany) {
                int& length = lengths[count - 1];
                if (++length <= 4)
                    values[count - 1] = values[count - 1] * 10 + int(u - u'0');
            }
        } else if (IsPlainDateSeparator(u)) {
            inNumber = false;
        } else {
            return std::nullopt;
        }
    }
    // A number of more than four digits, or other than three numbers, is no date.
    if (tooMany || count != 3)
        return std::optional<QDate>();
    for (int length : lengths)
        if (length > 4)
            return std::optional<QDate>();
    return DateOfNumbers(values, lengths, words.order);
}

} // namespace

bool IsNumberText(const QString& text, const QLocale& locale)
{
    return ReadNumber(text, locale).value.has_value();
}

double TextToNumber(const QString& text, const QLocale& locale)
{
    return ReadNumber(text, locale).value.value_or(0.0);
}

float TextToSingle(const QString& text, const QLocale& locale)
{
    Reading& r = ReadNumber(text, locale);
    // Beyond the double range is no number, as for the double.
    if (!r.value)
        return 0.0f;
    // Straight from the digits, so the single is correctly rounded (no double rounding).
    if (!r.single) {
        // Correctly rounded either way; strtof for what from_chars leaves (out of range).
        float value = 0;
        const char* end = r.digits.data() + r.digits.size();
        const auto [ptr, ec] = std::from_chars(r.digits.data(), end, value);
        r.single = ec == std::errc() && ptr == end ? value
                                                   : strtof_l(r.digits.c_str(), nullptr, CLocale());
    }
    return *r.single;
}

QString NumberText(double value, const QLocale& locale)
{
    return GeneralText(value, 15, locale);
}

QString NumberText(float value, const QLocale& locale)
{
    return GeneralText(value, 7, locale);
}

QString ScientificText(double value, const QLocale& locale)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (value == 0)
        value = 0.0; // no "-0.00E+00"
    char buf[64];
    std::to_chars_result res{buf, {}};
    if (const std::optional<Decimal> typed = DecimalOfLastReading(value, 3)) {
        // d.dde[+-]xx from the digits typed, as to_chars writes them.
        char* o = buf;
        if (value < 0)
            *o++ = '-';
        *o++ = typed->digits[0];
        *o++ = '.';
        *o++ = typed->size > 1 ? typed->digits[1] : '0';
        *o++ = typed->size > 2 ? typed->digits[2] : '0';
        *o++ = 'e';
        *o++ = typed->exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(typed->exponent);
        if (magnitude >= 100)
            *o++ = char('0' + magnitude / 100);
        *o++ = char('0' + magnitude / 10 % 10);
        *o++ = char('0' + magnitude % 10);
        res.ptr = o;
    } else {
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 2);
    }
    double back = 0;
    // Only the doubles next to the largest can round beyond it.
    if (std::fabs(value) > 1e308 &&
        std::from_chars(buf, res.ptr, back).ec == std::errc::result_out_of_range) {
        // Rounded up, the largest doubles would show 1.80E+308, which reads back as no number.
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 20);
        const std::string full(buf, res.ptr);
        const std::string cut = full.substr(0, value < 0 ? 5 : 4) + full.substr(full.find('e'));
        res.ptr = std::copy(cut.begin(), cut.end(), buf);
    }
    for (char* c = buf; c < res.ptr; ++c)
        if (*c == 'e')
            *c = 'E';
    QString out = QString::fromLatin1(buf, res.ptr - buf);
    const NumberMarks& marks = MemoOf<NumberMarks>(locale);
    if (marks.point != u'.')
        out.replace(u'.', marks.point);
    return out;
}

namespace {

// Below 1e15 and away from a tie, where Qt rounds a tie away from zero and to_chars to even: a
// tie there is a value whose eighths are odd.
bool FixedTwoByChars(double value, const NumberMarks& marks)
{
    if (!marks.asciiDigits || !(std::fabs(value) < 1e15))
        return false;
    const double eighths = (value - std::floor(value)) * 8;
    return !(eighths == std::floor(eighths) && std::fmod(eighths, 2.0) == 1.0);
}

// The value with two decimals and no separators, as the locale writes it (ties and other
// locales' digits by Qt).
QString FixedTwoText(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', 2);
}

// Where the group separators go: before the digit d of `digits` integer digits (d > 0).
bool GroupStartsAt(int d, int digits, const NumberMarks& marks)
{
    const int fromRight = digits - d;
    return d > 0 &&
           (fromRight == marks.primary ||
            (fromRight > marks.primary && (fromRight - marks.primary) % marks.secondary == 0));
}

} // namespace

QString StandardText(double value, const QLocale& locale)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (value == 0)
        value = 0.0;
    // Qt's own grouping can leave more digits in the first group than the locale's readers
    // take (1234.567.890 under es_ES); the groups are placed here by the locale's sizes.
    const NumberMarks& marks = MemoOf<NumberMarks>(locale);
    if (FixedTwoByChars(value, marks)) {
        // ASCII digits, a sign and two decimals, grouped straight into the text; a whole
        // number below 1e15 is exact in 64 bits.
        char buf[32];
        std::to_chars_result res{buf, {}};
        if (value == std::trunc(value)) {
            res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
            *res.ptr++ = '.';
            *res.ptr++ = '0';
            *res.ptr++ = '0';
        } else {
            res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
        }
        const int size = int(res.ptr - buf);
        const int first = buf[0] == '-' ? 1 : 0;
        const int digits = size - 3 - first;
        if (marks.group.empty() || digits < marks.groupedFrom)
            return QString::fromLatin1(buf, size);
        const auto group = QStringView(marks.groupText);
        int separators = 0;
        for (int d = 1; d < digits; ++d)
            separators += GroupStartsAt(d, digits, marks) ? 1 : 0;
        QString out(size + separators * group.size(), Qt::Uninitialized);
        QChar* o = out.data();
        for (int i = 0; i < first; ++i)
            *o++ = QLatin1Char(buf[i]);
        for (int d = 0; d < digits; ++d) {
            if (GroupStartsAt(d, digits, marks))
                for (QChar g : group)
                    *o++ = g;
            *o++ = QLatin1Char(buf[first + d]);
        }
        for (int i = first + digits; i < size; ++i)
            *o++ = QLatin1Char(buf[i]);
        return out;
    }
    const QString written = FixedTwoText(value, locale);
    if (marks.asciiDigits) {
        // One code unit a digit: the separators go in without the digits' positions.
        qsizetype first = 0;
        while (first < written.size() && !(written[first] >= u'0' && written[first] <= u'9'))
            ++first;
        qsizetype last = first;
        while (last < written.size() && written[last] >= u'0' && written[last] <= u'9')
            ++last;
        const int digits = int(last - first);
        if (marks.group.empty() || digits < marks.groupedFrom)
            return written;
        QString out;
        out.reserve(written.size() + (digits / 2 + 1) * marks.groupText.size());
        out.append(QStringView(written).left(first));
        for (int d = 0; d < digits; ++d) {
            if (GroupStartsAt(d, digits, marks))
                out += marks.groupText;
            out += written[first + d];
        }
        out.append(QStringView(written).mid(last));
        return out;
    }
    // The integer digits' positions in the text; a digit beyond the BMP takes two.
    QList<qsizetype> digitAt;
    for (qsizetype i = 0; i < written.size();) {
        const bool pair = written[i].isHighSurrogate() && i + 1 < written.size();
        const char32_t c = pair ? QChar::surrogateToUcs4(written[i], written[i + 1])
                                : char32_t(written[i].unicode());
        if (marks.digitValue(c) >= 0)
            digitAt.append(i);
        else if (!digitAt.isEmpty())
            break;
        i += pair ? 2 : 1;
    }
    const int digits = int(digitAt.size());
    if (marks.group.empty() || digits < marks.groupedFrom)
        return written;
    const QString group = QString::fromUcs4(marks.group.data(), qsizetype(marks.group.size()));
    const qsizetype digitLength = digitAt.size() > 1 ? digitAt[1] - digitAt[0] : 1;
    QString out = written.left(digitAt.front());
    // A separator before every digit that starts a group counted from the right.
    for (int d = 0; d < digits; ++d) {
        const int fromRight = digits - d;
        if (d > 0 &&
            (fromRight == marks.primary ||
             (fromRight > marks.primary && (fromRight - marks.primary) % marks.secondary == 0)))
            out += group;
        out += written.mid(digitAt[d], digitLength);
    }
    return out + written.mid(digitAt.back() + digitLength);
}

namespace {

std::optional<QDate> ParseDate(const QString& text, const QLocale& locale)
{
    struct Token {
        bool number;
        QString text;
    };
    // Digits become ASCII, whichever of the two the text is written in; marks go.
    const std::shared_ptr<const NumberMarks> marks = Memo<NumberMarks>(locale);
    const std::shared_ptr<const DateWords> words = Memo<DateWords>(locale);
    if (words->plainNumbers && (marks->zero == U'0' || marks->zero > 0x7F)) {
        if (const std::optional<std::optional<QDate>> fast = PlainDate(text, *words))
            return *fast;
    }
    const std::shared_ptr<const DateWords> cWords = Memo<DateWords>(QLocale::c());
    const std::u32string written = CodePoints(text);
    std::u32string s = written;
    for (char32_t& c : s)
        if (const int d = marks->digitValue(c); d >= 0)
            c = U'0' + char32_t(d);
    const QList<QString>& literals = words->literals;
    const QList<QString>& oddNames = words->oddNames;
    QList<Token> tokens;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t c = s[i];
        const auto odd = std::find_if(oddNames.begin(), oddNames.end(), [&](const QString& name) {
            const std::u32string n = CodePoints(name);
            const std::size_t after = i + n.size();
            return !n.empty() && after <= s.size() &&
                   QString::fromUcs4(written.data() + i, qsizetype(n.size()))
                           .compare(name, Qt::CaseInsensitive) == 0 &&
                   (after == s.size() ||
                    (!IsWordPart(s[after]) && !(s[after] >= U'0' && s[after] <= U'9')));
        });
        if (odd != oddNames.end()) {
            tokens.append({false, *odd});
            i += CodePoints(*odd).size();
            continue;
        }
        if ((c >= U'0' && c <= U'9') || IsWordPart(c)) {
            const bool number = c >= U'0' && c <= U'9';
            std::size_t j = i;
            while (j < s.size() && (number ? s[j] >= U'0' && s[j] <= U'9' : IsWordPart(s[j])))
                ++j;
            const QString word = QString::fromUcs4(s.data() + i, qsizetype(j - i));
            if (number || !literals.contains(word, Qt::CaseInsensitive))
                tokens.append({number, word});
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
        int m = MonthOfWord(t.text, *words);
        if (m == 0)
            m = MonthOfWord(t.text, *cWords);
        if (m != 0) {
            if (month != 0)
                return std::nullopt;
            month = m;
        } else if (!IsDayName(t.text, *words) && !IsDayName(t.text, *cWords)) {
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
        QList<QChar> order = words->order;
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
    const QDate date(year, month, day);
    if (!date.isValid() || date < kFirstDate || date > kLastDate)
        return std::nullopt;
    return date;
}

} // namespace

std::optional<QDate> ReadDate(const QString& text, const QLocale& locale)
{
    // A date box is read when it is left and again by RUN, its text as written then: the last
    // two readings are kept.
    struct Last {
        QString text;
        QLocale locale;
        std::optional<QDate> date;
    };
    thread_local std::optional<Last> last[2];
    thread_local int next = 0;
    for (const std::optional<Last>& known : last)
        if (known && known->text == text && known->locale == locale)
            return known->date;
    std::optional<Last>& slot = last[next];
    next = 1 - next;
    slot = Last{text, locale, ParseDate(text, locale)};
    return slot->date;
}

QString ShortDateText(const QString& text, const QLocale& locale)
{
    const std::optional<QDate> date = ReadDate(text, locale);
    if (!date)
        return text;
    const std::shared_ptr<const DateWords> words = Memo<DateWords>(locale);
    int year = 0;
    int month = 0;
    int day = 0;
    date->getDate(&year, &month, &day);
    // At most four characters a field.
    if (!words->numericFields.empty() && words->numericFields.size() <= 8 && year >= 1000 &&
        MemoOf<NumberMarks>(locale).zero == U'0') {
        // ASCII digits in the form's order, as the locale would write them; the year has four.
        char out[32];
        int n = 0;
        for (const auto& [field, count] : words->numericFields) {
            const int value = field == 'd' ? day : field == 'M' ? month : year;
            if (count == 0) {
                out[n++] = field;
            } else if (value >= 1000) {
                out[n++] = char('0' + value / 1000);
                out[n++] = char('0' + value / 100 % 10);
                out[n++] = char('0' + value / 10 % 10);
                out[n++] = char('0' + value % 10);
            } else {
                if (count == 2 || value >= 10)
                    out[n++] = char('0' + value / 10);
                out[n++] = char('0' + value % 10);
            }
        }
        // The text itself when it is already written so.
        if (text.size() == n && QLatin1StringView(out, n) == text)
            return text;
        return QString::fromLatin1(out, n);
    }
    return locale.toString(*date, words->shortFormat);
}

QString DateHintText(const QLocale& locale)
{
    const QString pattern = ShortDatePattern(locale);
    QList<QChar> fields;
    QList<QString> separators{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            quoted = !quoted;
        } else if (!quoted && (c == u'd' || c == u'M' || c == u'y')) {
            if (fields.isEmpty() || fields.back() != c || !separators.back().isEmpty()) {
                fields.append(c);
                separators.append(QString());
            }
        } else if (!quoted && !c.isLetter() && !IsDirectionMark(c.unicode())) {
            separators.back() += c;
        }
    }
    if (fields.size() != 3 ||
        fields.contains(u'd') + fields.contains(u'M') + fields.contains(u'y') != 3)
        return QStringLiteral("(mm/dd/yr)");
    auto name = [](QChar field) {
        return field == u'd'   ? QStringLiteral("dd")
               : field == u'M' ? QStringLiteral("mm")
                               : QStringLiteral("yr");
    };
    auto between = [&](int i) {
        const QString sep = separators[i + 1];
        return sep.isEmpty() ? QStringLiteral("/") : sep;
    };
    return u'(' + name(fields[0]) + between(0) + name(fields[1]) + between(1) + name(fields[2]) +
           u')';
}

namespace {

// The month as a long date writes it: three letters where they name one month; where they do
// not (كان under ar_IQ), the abbreviation or the whole name, so the date reads back as written.
struct LongDateMonths {
    QString names[12];

    explicit LongDateMonths(const QLocale& locale)
    {
        const std::shared_ptr<const DateWords> words = Memo<DateWords>(locale);
        for (int m = 1; m <= 12; ++m) {
            const QString shortName =
                WithoutTrailingStop(locale.monthName(m, QLocale::ShortFormat));
            QString month = LeftCodePoints(shortName, 3);
            for (const QString& candidate :
                 {shortName, WithoutTrailingStop(locale.monthName(m, QLocale::LongFormat))}) {
                if (MonthOfWord(month, *words) == m)
                    break;
                month = candidate;
            }
            names[m - 1] = month;
        }
    }
};

} // namespace

QString ScientificExampleText(const QLocale& locale)
{
    return u'1' + locale.decimalPoint() + QStringLiteral("0E-3");
}

QString LongDateText(QDate date, const QLocale& locale)
{
    if (!date.isValid())
        return QString();
    int year = 0;
    int monthNumber = 0;
    int day = 0;
    date.getDate(&year, &monthNumber, &day);
    const std::shared_ptr<const LongDateMonths> months = Memo<LongDateMonths>(locale);
    const QString& month = months->names[monthNumber - 1];
    // The common case written straight: no place marker in the name, a year of four digits.
    if (year >= 0 && year <= 9999 && !month.contains(u'%')) {
        char tail[12];
        int n = 0;
        tail[n++] = '.';
        tail[n++] = ' ';
        if (day >= 10)
            tail[n++] = char('0' + day / 10);
        tail[n++] = char('0' + day % 10);
        tail[n++] = ',';
        tail[n++] = ' ';
        tail[n++] = char('0' + year / 1000);
        tail[n++] = char('0' + year / 100 % 10);
        tail[n++] = char('0' + year / 10 % 10);
        tail[n++] = char('0' + year % 10);
        QString out;
        out.reserve(month.size() + n);
        out += month;
        out += QLatin1StringView(tail, n);
        return out;
    }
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
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    // [-2^63, 2^63) is the 64-bit range; both bounds are exact doubles.
    if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

std::optional<std::int32_t> RoundHalfEvenToInt32(double value)
{
    const std::optional<std::int64_t> r = RoundHalfEven(value);
    if (!r || *r < INT32_MIN || *r > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(*r);
}

std::optional<std::int16_t> RoundHalfEvenToInt16(double value)
{
    const std::optional<std::int64_t> r = RoundHalfEven(value);
    if (!r || *r < INT16_MIN || *r > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(*r);
}

} // namespace ombrelix::model
