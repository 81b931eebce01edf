// Properties of the number reader and writer under locales with other separators, digits, signs
// and grouping: whatever the text, the reader agrees with itself, and whatever the number, every
// text the writers put into a box reads back in the same locale.
#include "fuzz/fuzzcheck.h"
#include "model/text/textnumbers.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace ombrelix::model;

namespace {

// The writer keeps 15 (7 for a single) significant digits; subnormals keep fewer.
bool Close(double a, double b, double relative, double smallest)
{
    // Equality is settled first, which also lets two infinities of the same sign pass; their
    // difference would be NaN and fail the comparison below.
    if (a == b)
        return true;
    // The floor stops the tolerance from shrinking with the value. At 1e-14 and the double floor
    // of about 2.2e-308 it never falls below about 45 of the smallest subnormal steps.
    const double scale = std::max(std::fabs(a), smallest);
    return std::fabs(a - b) <= relative * scale;
}

// min() is the smallest positive normal value, not the most negative number; below it lie the
// subnormals.
constexpr double kDoubleFloor = std::numeric_limits<double>::min();
constexpr double kSingleFloor = std::numeric_limits<float>::min();

void CheckText(const QString& text, const QLocale& locale)
{
    const bool isNumber = IsNumberText(text, locale);
    const double value = TextToNumber(text, locale);
    // The single is read to exercise the reader, and its value is not compared: a text such as
    // 1e300 is finite as a double but beyond a float's range.
    const float single = TextToSingle(text, locale);
    if (!isNumber) {
        // A refused text must read as exactly zero, so the two functions cannot disagree about
        // what a number is.
        FUZZ_CHECK(value == 0, text);
        return;
    }
    FUZZ_CHECK(std::isfinite(value), text);
    (void)single;

    const QString written = NumberText(value, locale);
    FUZZ_CHECK(IsNumberText(written, locale), written);
    FUZZ_CHECK(Close(TextToNumber(written, locale), value, 1e-14, kDoubleFloor), written);
    // The writer's text is its own fixed point.
    FUZZ_CHECK(NumberText(TextToNumber(written, locale), locale) == written, written);
}

void CheckNumber(double value, const QLocale& locale)
{
    if (!std::isfinite(value))
        return;
    const QString written = NumberText(value, locale);
    FUZZ_CHECK(IsNumberText(written, locale), written);
    FUZZ_CHECK(Close(TextToNumber(written, locale), value, 1e-14, kDoubleFloor), written);

    const float single = static_cast<float>(value);
    // A finite double can have no finite single, so the single writer is held to its round trip
    // within the float range alone.
    if (std::isfinite(single)) {
        const QString writtenSingle = NumberText(single, locale);
        FUZZ_CHECK(IsNumberText(writtenSingle, locale), writtenSingle);
        FUZZ_CHECK(Close(TextToSingle(writtenSingle, locale), single, 1e-6, kSingleFloor),
                   writtenSingle);
    }

    const QString scientific = ScientificText(value, locale);
    FUZZ_CHECK(IsNumberText(scientific, locale), scientific);
    // The wide relative tolerance of 0.005 leaves room for rounding to three significant digits.
    FUZZ_CHECK(Close(TextToNumber(scientific, locale), value, 5e-3, kDoubleFloor), scientific);
    if (std::fabs(value) < 1e30) {
        const QString standard = StandardText(value, locale);
        FUZZ_CHECK(IsNumberText(standard, locale), standard);
        // Half a unit of the second decimal is allowed, plus a relative share for large values: at
        // 1e20 the second term is 1e5, where 0.005 is far below a double's spacing.
        FUZZ_CHECK(std::fabs(TextToNumber(standard, locale) - value) <=
                       0.005 + 1e-15 * std::fabs(value),
                   standard);
    }

    // An empty result is accepted here without a check, unlike in the two narrower roundings
    // below.
    if (const auto r = RoundHalfEven(value)) {
        FUZZ_CHECK(std::fabs(static_cast<double>(*r) - value) <= 0.5, NumberText(value, locale));
    }
    if (const auto r = RoundHalfEvenToInt32(value)) {
        FUZZ_CHECK(std::fabs(static_cast<double>(*r) - value) <= 0.5, NumberText(value, locale));
    } else {
        // A refusal is accepted from 2147483647.5 up, where the tie goes to the even 2147483648,
        // one past the largest value. The test uses the magnitude, so -2147483648 may be either
        // rounded or refused.
        FUZZ_CHECK(std::fabs(value) >= 2147483647.5, NumberText(value, locale));
    }
    if (const auto r = RoundHalfEvenToInt16(value)) {
        FUZZ_CHECK(std::fabs(static_cast<double>(*r) - value) <= 0.5, NumberText(value, locale));
    } else {
        // By the same rule 32767.4 must give a result, while 32767.5 may be refused.
        FUZZ_CHECK(std::fabs(value) >= 32767.5, NumberText(value, locale));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, so the locales are built once and reused by later runs in the process.
    static const QLocale locales[] = {
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale(QLocale::Persian, QLocale::Iran),
        QLocale(QLocale::Hindi, QLocale::India),
    };
    // The text is decoded from all the bytes, including the eight that also form the number.
    const FuzzInput in = SplitFuzzInput(data, size);
    for (const QLocale& locale : locales) {
        CheckText(in.text, locale);
        if (in.hasNumber)
            CheckNumber(in.number, locale);
    }
    return 0;
}
