// Properties of the Sav.txt reader: any bytes are read without harm, any pair it yields is
// finite, and the record written for a pair reads back as that pair's record.
#include "fuzz/fuzzcheck.h"
#include "settings/actionlevels.h"

#include <algorithm>
#include <cmath>

using namespace ombrelix::settings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<ActionLevels> levels = ActionLevelFile::parse(content);
    if (!levels)
        return 0;
    FUZZ_CHECK(std::isfinite(levels->mtbe) && std::isfinite(levels->tba),
               QString::fromLatin1(content));

    const QByteArray record = ActionLevelFile::recordBytes(*levels);
    FUZZ_CHECK(record.endsWith("\r\n") && record.count(',') == 1, QString::fromLatin1(record));
    const std::optional<ActionLevels> again = ActionLevelFile::parse(record);
    FUZZ_CHECK(again.has_value(), QString::fromLatin1(record));
    // The record keeps 15 significant digits, so a longer number comes back rounded once and
    // then stays.
    FUZZ_CHECK(ActionLevelFile::recordBytes(*again) == record, QString::fromLatin1(record));
    const auto close = [](double a, double b) {
        return a == b || std::fabs(a - b) <= 1e-14 * std::max(std::fabs(a), 2.3e-308);
    };
    FUZZ_CHECK(close(again->mtbe, levels->mtbe) && close(again->tba, levels->tba),
               QString::fromLatin1(record));
    return 0;
}
