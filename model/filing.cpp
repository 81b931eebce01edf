/*
 * Gathers what a filing says about a site from a run's figures, the plume placement and the site's
 * Admin texts. The overload taking a site builds on the one without, so both share the same
 * defaults and the same duration.
 */
#include "model/filing.h"

namespace ombrelix::model {

std::optional<CeaDuration> DurationOf(const QDate& start, const std::optional<QDate>& expiration)
{
    if (!start.isValid() || !expiration || !expiration->isValid())
        return std::nullopt;
    if (*expiration <= start)
        return CeaDuration{};
    // QDate's additions keep the day of the month where they can and take the month's last day
    // where they cannot (Jan. 31 + 1 month is Feb. 28), as a calendar reader counts.
    int years = expiration->year() - start.year();
    // The difference in year numbers can be one too many: 2020-06-15 to 2023-03-01 starts at 3,
    // but 2023-06-15 is too late, so 2 stays. Counting months down from 2022-06-15 then stops at
    // 8, on 2023-02-15.
    while (years > 0 && start.addYears(years) > *expiration)
        --years;
    const QDate afterYears = start.addYears(years);
    int months = 11;
    while (months > 0 && afterYears.addMonths(months) > *expiration)
        --months;
    return CeaDuration{years, months};
}

FilingFacts FilingFactsOf(const PlumeFigures& figures, const PlumePlacement& placement,
                          const QDate& today)
{
    FilingFacts facts;
    facts.contaminant = figures.contaminant;
    facts.actionLevelPpb = figures.actionLevel;
    facts.startDate = placement.ceaStartDate.value_or(today);
    facts.expiration = figures.expiration;
    // Needs the start date settled above, so an undated placement is counted from today.
    facts.duration = DurationOf(facts.startDate, facts.expiration);
    facts.depthFt = placement.ceaDepthFt;
    facts.boundary = placement.ceaBoundary.value_or(CeaBoundary::Cea);
    return facts;
}

FilingFacts FilingFactsOf(const Site& site, const PlumeFigures& figures,
                          const PlumePlacement& placement, const QDate& today)
{
    FilingFacts facts = FilingFactsOf(figures, placement, today);
    const SiteTexts& t = site.texts();
    facts.siteName = t.siteName;
    facts.caseNumber = t.caseNumber;
    facts.ustNumber = t.ustNumber;
    return facts;
}

} // namespace ombrelix::model
