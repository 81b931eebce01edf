#pragma once

// What the number and date readers of every locale share: code points without direction marks,
// the locale's number marks, and a per-thread memo of what Qt builds anew on every look-up.
// Private to model/text/.

#include <QLocale>
#include <QString>
#include <QStringView>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ombrelix::model {

// The C locale, so the digits are converted the same way whatever the process locale is.
inline locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Invisible direction marks some locales put around signs and date fields; they carry no value.
inline bool IsDirectionMark(char32_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// The text as code points without direction marks, so digits beyond the BMP count as one.
inline std::u32string CodePoints(QStringView text)
{
    std::u32string out;
    for (char32_t c : text.toUcs4())
        if (!IsDirectionMark(c))
            out += c;
    return out;
}

inline bool IsSpaceLike(char32_t c)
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

} // namespace ombrelix::model
