/*
 * Turns a well's sampling history into the texts of the site's four calibration boxes. A caller
 * picks the well and its rounds, takes the highest detected and the last one, formats both for the
 * locale and types them into the site, where the entry rules judge them like typed input. Merging
 * an import works on the history alone and leaves the choice of well to a later call.
 */
#include "model/history/calibration.h"

#include "model/text/textnumbers.h"

#include <QSet>

namespace ombrelix::model {

namespace {

QString ShortestNumberText(double value, const QLocale& locale)
{
    QLocale plain = locale;
    // Only the grouping is dropped, on a copy of the locale, so 1234.5 has no thousands separator
    // but keeps the locale's decimal sign.
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

std::optional<CalibrationRounds> CalibrationRoundsOf(const std::vector<HistoryRound>& rounds)
{
    const std::optional<std::size_t> highest = HighestDetectedRound(rounds);
    if (!highest)
        return std::nullopt;
    // A highest round implies the list is not empty, so back() is valid; it is the most recent
    // round only if the rounds come in date order. Both may be the same round.
    return CalibrationRounds{rounds[*highest], rounds.back()};
}

CalibrationTexts CalibrationTextsOf(const CalibrationRounds& rounds, const QLocale& locale)
{
    const auto date = [&](QDate d) { return ShortDateText(d.toString(Qt::ISODate), locale); };
    return {ShortestNumberText(rounds.highest.ppb, locale), date(rounds.highest.date),
            ShortestNumberText(rounds.recent.ppb, locale), date(rounds.recent.date)};
}

std::vector<FieldMessage> TypeCalibration(Site& site, const CalibrationTexts& texts)
{
    std::vector<FieldMessage> said;
    for (const auto& [field, text] : {std::pair{Field::Highest, &texts.highest},
                                      std::pair{Field::HighestDate, &texts.highestDate},
                                      std::pair{Field::Recent, &texts.recent},
                                      std::pair{Field::RecentDate, &texts.recentDate}}) {
        // The text must be set before leave, which applies the rules to the field. A message does
        // not stop the loop, so the remaining boxes are still filled.
        site.setText(field, *text);
        const RuleOutcome outcome = site.leave(field);
        if (outcome.message != RuleOutcome::Message::None)
            said.push_back(
                {field,
                 {outcome.message == RuleOutcome::Message::Question ? RunMessage::Kind::Question
                                                                    : RunMessage::Kind::Warn,
                  outcome.messageText}});
    }
    return said;
}

QString CalibrationWell(const MonitoringHistory& history,
                        const std::optional<CalibrationSource>& calibration,
                        const QString& wellNameText)
{
    // A named source wins even when the history holds no sample of that well.
    if (calibration && !calibration->well.isEmpty())
        return calibration->well;
    const QString typed = wellNameText.trimmed();
    for (const HistorySample& s : history)
        if (s.well == typed)
            return typed;
    return history.empty() ? QString() : history.front().well;
}

std::vector<HistoryRound> CalibrationWellRounds(const MonitoringHistory& history,
                                                const std::optional<CalibrationSource>& calibration,
                                                const SiteTexts& texts)
{
    return RoundsOf(history, CalibrationWell(history, calibration, texts.wellName),
                    texts.contaminant);
}

MonitoringHistory MergedHistory(const MonitoringHistory& held, const MonitoringHistory& imported)
{
    QSet<QString> series;
    // The last character is always the contaminant, so two different pairs cannot share a key.
    // Importing MTBE for a well therefore leaves its held TBA samples in place.
    const auto key = [](const HistorySample& s) {
        return s.well + QChar(s.contaminant == Contaminant::Mtbe ? u'M' : u'T');
    };
    for (const HistorySample& s : imported)
        series.insert(key(s));
    MonitoringHistory merged;
    merged.reserve(held.size() + imported.size());
    for (const HistorySample& s : held)
        if (!series.contains(key(s)))
            merged.push_back(s);
    merged.insert(merged.end(), imported.begin(), imported.end());
    return merged;
}

} // namespace ombrelix::model
