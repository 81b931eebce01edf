/*
 * Gathers what is drawn for one run into a single record. The plume field, the action level and
 * the time axis are settled first, and failure of any of them ends the work with nothing. The axis
 * then turns calendar dates into model times, and the field is cut at those times and at the
 * envelope's own.
 */
#include "model/plumefigures.h"

#include "model/text/textnumbers.h"

#include <algorithm>
#include <cmath>

namespace ombrelix::model {

std::optional<PlumeFigures> ComputePlumeFigures(const ModelState& state, Contaminant contaminant,
                                                const QString& highestDateText,
                                                const QString& recentDateText,
                                                const QLocale& locale)
{
    const std::optional<PlumeField> field = PlumeField::fromState(state);
    const double level =
        (contaminant == Contaminant::Mtbe ? state.MtbeActionLevel : state.TbaActionLevel)
            .toDouble();
    // Written as !(level > 0) so that a NaN level is turned away too.
    if (!field || !(level > 0) || !std::isfinite(level))
        return std::nullopt;
    const std::optional<TimeAxis> axis =
        DisplayedTimeAxis(state, level, highestDateText, recentDateText, locale);
    if (!axis)
        return std::nullopt;

    PlumeFigures f(*field, *axis);
    f.contaminant =
        contaminant == Contaminant::Mtbe ? QStringLiteral("MTBE") : QStringLiteral("TBA");
    f.actionLevel = level;
    f.peakConc = state.PeakConc.toDouble();
    f.recentConc = state.RecentConc.toDouble();
    f.highestDate = ReadDate(highestDateText, locale);
    f.recentDate = ReadDate(recentDateText, locale);
    f.expiration = state.Expiration.toDate();
    f.reportedLengthFt = state.PlumeLength;
    f.reportedWidthFt = state.PlumeWidth;
    f.envelope = field->envelope(level);
    f.wellBelowTime = field->wellBelowTime(level);

    using Reason = ChosenFootprint::Reason;
    std::vector<std::pair<Reason, double>> times;
    // May be empty even here, since an axis on the recent anchor does not need this date.
    if (f.highestDate)
        times.emplace_back(Reason::HighestResult, axis->timeAt(*f.highestDate));
    // On the peak anchor, a recent date 10 days after the highest gives PeakTime + 864000 s.
    if (f.recentDate)
        times.emplace_back(Reason::RecentResult, axis->timeAt(*f.recentDate));
    times.emplace_back(Reason::Widest, f.envelope.widestTime);
    times.emplace_back(Reason::Farthest, f.envelope.reachTime);
    // Stable, so two results on the same date keep the highest first.
    std::stable_sort(times.begin(), times.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [reason, t] : times) {
        Footprint fp = field->footprint(t, level);
        // A time at or before the release, or with nothing above the level, gives an empty ring,
        // so fewer than four footprints may remain.
        if (!fp.ring.empty())
            f.footprints.push_back({reason, std::move(fp)});
    }
    return f;
}

std::optional<PlumeFigures> ComputePlumeFigures(const Site& site)
{
    const SiteTexts& t = site.texts();
    return ComputePlumeFigures(site.state(), t.contaminant, t.highestDate, t.recentDate,
                               site.locale());
}

} // namespace ombrelix::model
