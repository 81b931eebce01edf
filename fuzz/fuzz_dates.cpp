// Properties of the date reader, the short-date rewrite and the date step under locales with
// other field orders, digits and marks.
#include "fuzz/fuzzcheck.h"
#include "model/plume/plume.h"
#include "model/text/textnumbers.h"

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
        // The long form and the ISO form read back too, in every locale.
        FUZZ_CHECK(ReadDate(LongDateText(*date, locale), locale) == date, in.text);
        FUZZ_CHECK(ReadDate(date->toString(Qt::ISODate), locale) == date, in.text);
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
    static const QLocale locales[] = {
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale(QLocale::Persian, QLocale::Iran),
    };
    const FuzzInput in = SplitFuzzInput(data, size);
    for (const QLocale& locale : locales)
        Check(in, locale);
    return 0;
}
