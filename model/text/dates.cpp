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

// Dates: the locale's short and long forms, ISO 8601 under every locale, and the hints.

namespace ombrelix::model {

namespace {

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

} // namespace ombrelix::model
