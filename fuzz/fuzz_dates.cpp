// Properties of the date reader, the short-date rewrite and the date step under an English and
// a German locale.
#include "fuzz/fuzzcheck.h"
#include "model/plume.h"
#include "model/textnumbers.h"

#include <QDate>
#include <QLocale>

using namespace ombrelix::model;

namespace {

const QDate kFirstDate(100, 1, 1);
const QDate kLastDate(9999, 12, 31);

void Check(const FuzzInput& in, const QLocale& locale)
{
    const std::optional<QDate> date = ReadDate(in.text, locale);
    const QString shortText = ShortDateText(in.text, locale);
    if (!date) {
        FUZZ_CHECK(shortText == in.text, in.text);
    } else {
        FUZZ_CHECK(date->isValid() && *date >= kFirstDate && *date <= kLastDate, in.text);
        // The rewritten text reads back as the same day and is rewritten to itself.
        FUZZ_CHECK(ReadDate(shortText, locale) == date, shortText);
        FUZZ_CHECK(ShortDateText(shortText, locale) == shortText, shortText);
        (void)LongDateText(*date, locale);
    }

    // The date step takes any day count, finite or not, and never leaves the dates it holds.
    for (double n : {in.hasNumber ? in.number : 0.0, 1e300, -1e300, 0.5, -0.5, 3652058.0}) {
        const std::optional<QDate> moved = AddDaysToDateText(in.text, n, locale);
        if (moved) {
            FUZZ_CHECK(date.has_value(), in.text);
            FUZZ_CHECK(moved->isValid() && *moved >= kFirstDate && *moved <= kLastDate, in.text);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    static const QLocale german(QLocale::German, QLocale::Germany);
    const FuzzInput in = SplitFuzzInput(data, size);
    Check(in, english);
    Check(in, german);
    return 0;
}
