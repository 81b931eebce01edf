#include "model/text/localemarks.h"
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

// Numbers: the locale's grammar, the readers and the writers.

namespace ombrelix::model {

namespace {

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

QString ScientificExampleText(const QLocale& locale)
{
    return u'1' + locale.decimalPoint() + QStringLiteral("0E-3");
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
