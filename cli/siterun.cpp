#include "cli/siterun.h"

#include "cli/mapoutputs.h"
#include "cli/outputfile.h"
#include "cli/reportpdf.h"
#include "geo/sitemap.h"
#include "model/base/units.h"
#include "model/files/historyopen.h"
#include "model/history/calibration.h"
#include "model/history/checks.h"
#include "model/plumefigures.h"
#include "model/site.h"
#include "model/text/textnumbers.h"
#include "plot/plumecharts.h"
#include "report/report.h"

#include <QIODevice>
#include <QLocale>

namespace ombrelix::cli {

using model::Field;

namespace {

// The tool reads and writes numbers with a full stop and dates as M/D/YYYY whatever the user's
// locale: the locale the model's boxes then read them by.
const QLocale& ToolLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

constexpr std::pair<Column, Field> TextColumns[] = {
    {Column::SiteName, Field::SiteName},
    {Column::Address, Field::Address},
    {Column::City, Field::City},
    {Column::County, Field::County},
    {Column::CaseNumber, Field::CaseNumber},
    {Column::UstNumber, Field::UstNumber},
    {Column::Lots, Field::Lots},
    {Column::Blocks, Field::Blocks},
    {Column::LatDeg, Field::LatitudeDegrees},
    {Column::LatMin, Field::LatitudeMinutes},
    {Column::LatSec, Field::LatitudeSeconds},
    {Column::LonDeg, Field::LongitudeDegrees},
    {Column::LonMin, Field::LongitudeMinutes},
    {Column::LonSec, Field::LongitudeSeconds},
    {Column::Velocity, Field::Velocity},
    {Column::Conductivity, Field::Conductivity},
    {Column::Gradient, Field::Gradient},
    {Column::Porosity, Field::Porosity},
    {Column::WellName, Field::WellName},
    {Column::DistanceFt, Field::Distance},
    {Column::HighestPpb, Field::Highest},
    {Column::HighestDate, Field::HighestDate},
    {Column::RecentPpb, Field::Recent},
    {Column::RecentDate, Field::RecentDate},
};

constexpr std::pair<Column, Field> UnitColumns[] = {
    {Column::VelocityUnit, Field::VelocityUnit},
    {Column::ConductivityUnit, Field::ConductivityUnit},
    {Column::CalculatedVelocityUnit, Field::CalculatedVelocityUnit},
};

// A list's entry by its text, or the text typed into the list.
model::UnitChoice UnitNamed(const QString& text)
{
    static const QStringList entries = model::RateUnitTexts();
    const qsizetype index = entries.indexOf(text);
    if (index >= 0)
        return {int(index), {}};
    return {-1, text};
}

SiteResult::Message::Kind KindOf(model::RunMessage::Kind kind)
{
    switch (kind) {
    case model::RunMessage::Kind::Warn:
        return SiteResult::Message::Kind::Warning;
    case model::RunMessage::Kind::Question:
        return SiteResult::Message::Kind::Question;
    case model::RunMessage::Kind::InputError:
        break;
    }
    return SiteResult::Message::Kind::InputError;
}

// The trend of the calibration well over its history and the checks of its rounds from the
// peak, with the level of the site's contaminant in force.
SiteResult::Evidence EvidenceOf(const model::SiteDocument& document, const model::Site& site,
                                const model::PlumeFigures* figures)
{
    SiteResult::Evidence evidence;
    const model::SiteTexts& texts = site.texts();
    evidence.well = model::CalibrationWell(document.history, document.calibration, texts.wellName);
    evidence.contaminant = texts.contaminant;
    const std::vector<model::HistoryRound> rounds =
        model::RoundsOf(document.history, evidence.well, evidence.contaminant);
    if (rounds.empty())
        return evidence;
    const model::ActionLevelValues levels = site.actionLevels();
    const double level = texts.contaminant == model::Contaminant::Mtbe ? levels.mtbe : levels.tba;
    evidence.trend = model::ComputeTrend(rounds, level);
    evidence.checks = model::CheckHistory(rounds, level, figures, ToolLocale());
    return evidence;
}

// Runs a filled site and gathers what the window would show: the rules' messages, then RUN's.
SiteResult RunFilled(model::FilledSite& filled, const QString& name, const RunSettings& settings,
                     const SiteOutputs& outputs, const model::SiteDocument* document = nullptr)
{
    SiteResult result;
    result.name = name;
    for (const model::FieldMessage& m : filled.messages)
        result.messages.push_back({KindOf(m.message.kind), m.message.text});
    const model::RunResult run = filled.site.run(settings.today);
    for (const model::RunMessage& m : run.outcome.messages)
        result.messages.push_back({KindOf(m.kind), m.text});
    result.status = run.computed ? SiteResult::Status::Ok : SiteResult::Status::Refused;
    result.reliabilityPct = run.reliabilityPct;
    result.calculatedVelocity = run.calculatedVelocity;
    if (run.computed) {
        result.lengthFt = run.lengthFt;
        result.widthFt = run.widthFt;
        result.expiration = run.expiration;
        result.yearsLeft = run.yearsLeft;
        result.asOf = run.asOf;
        result.velocityCmS = run.velocityCmPerSec;
    }
    const model::ResultTexts& shown = filled.site.results();
    result.shown = {shown.finalDistance, shown.finalWidth, shown.expirationDate, shown.yearsLeft,
                    shown.currentDate};
    // The charts and the map need the plume the run computed.
    std::optional<model::PlumeFigures> figures;
    std::optional<plot::PlumeCharts> charts;
    const MapOutputs maps{outputs.geojson,  outputs.shapefile, outputs.kml,    outputs.crs,
                          outputs.boundary, outputs.allShapes, outputs.replace};
    if (run.computed && document)
        figures = model::ComputePlumeFigures(filled.site);
    if (document)
        result.evidence = EvidenceOf(*document, filled.site, figures ? &*figures : nullptr);
    if (outputs.charts || maps.any() || !outputs.curvesCsv.isEmpty()) {
        if (run.computed && !figures)
            figures = model::ComputePlumeFigures(filled.site);
        if (!figures)
            result.outputFailures << QStringLiteral("%1: no plume charts or map: the run "
                                                    "computed no plume to draw")
                                         .arg(name);
        else if (outputs.charts || !outputs.curvesCsv.isEmpty())
            charts = plot::BuildPlumeCharts(*figures, outputs.placement, ToolLocale());
    }
    if (!outputs.pdf.isEmpty()) {
        if (const auto failed =
                WriteReportPdf(report::ReportInputsOf(filled.site), outputs.pdf, outputs.replace,
                               outputs.charts && charts ? &*charts : nullptr))
            result.outputFailures << *failed;
    }
    if (!outputs.curvesCsv.isEmpty() && charts) {
        if (const auto failed = WriteWholeFile(outputs.curvesCsv, plot::CurvesCsv(*charts)))
            result.outputFailures << *failed;
    }
    if (figures)
        WriteMapOutputs(filled.site, *figures, outputs.placement, maps, settings.today, result);
    return result;
}

// A field as the site file names it: "well.distance_ft".
QString FieldKey(Field field)
{
    switch (field) {
    case Field::Velocity:
        return QStringLiteral("hydro.velocity");
    case Field::Conductivity:
        return QStringLiteral("hydro.conductivity");
    case Field::Gradient:
        return QStringLiteral("hydro.gradient");
    case Field::Porosity:
        return QStringLiteral("hydro.porosity");
    case Field::Distance:
        return QStringLiteral("well.distance_ft");
    case Field::Highest:
        return QStringLiteral("well.highest_ppb");
    case Field::Recent:
        return QStringLiteral("well.recent_ppb");
    case Field::HighestDate:
        return QStringLiteral("well.highest_date");
    case Field::RecentDate:
        return QStringLiteral("well.recent_date");
    default:
        break;
    }
    return QStringLiteral("site");
}

model::ActionLevelValues LevelsOf(const RunSettings& settings)
{
    return {settings.mtbeLevel, settings.tbaLevel};
}

} // namespace

model::SiteTexts TextsOf(BatchRow row)
{
    model::SiteTexts texts;
    for (const auto& [column, field] : TextColumns) {
        if (std::optional<QString>& cell = row.cells[std::size_t(column)])
            texts.setText(field, std::move(*cell));
    }
    for (const auto& [column, field] : UnitColumns) {
        if (const std::optional<QString>& cell = row.cell(column))
            *texts.unit(field) = UnitNamed(*cell);
    }
    if (const std::optional<QString>& option = row.cell(Column::Option))
        texts.option1 = *option == QLatin1String("1");
    if (const std::optional<QString>& contaminant = row.cell(Column::Contaminant))
        texts.contaminant = contaminant->compare(QLatin1String("TBA"), Qt::CaseInsensitive) == 0
                                ? model::Contaminant::Tba
                                : model::Contaminant::Mtbe;
    return texts;
}

SiteResult RunBatchRow(BatchRow row, const RunSettings& settings, const SiteOutputs& outputs)
{
    const QString id = row.id;
    model::FilledSite filled =
        model::Site::filled(TextsOf(std::move(row)), ToolLocale(), LevelsOf(settings));
    return RunFilled(filled, id, settings, outputs);
}

model::SiteFileResult ReadSite(const QString& path, QIODevice& in)
{
    if (path != QLatin1String("-"))
        return model::ReadSiteFile(path);
    return model::ReadSiteStream(in, QStringLiteral("-"));
}

SiteResult RunSiteFile(const QString& name, const model::SiteFileResult& read,
                       const RunSettings& settings, const SiteOutputs& outputs)
{
    if (const auto* error = std::get_if<model::SiteFileError>(&read)) {
        SiteResult result;
        result.name = name;
        result.status = SiteResult::Status::Error;
        result.messages.push_back({SiteResult::Message::Kind::InputError, error->problem});
        return result;
    }
    const model::SiteDocument& document = std::get<model::SiteDocument>(read);
    model::FilledSite filled = model::OpenSiteDocument(document, ToolLocale(), LevelsOf(settings));
    // A calibration taken from the history is typed from it again, as the window does.
    const std::vector<model::FieldMessage> said =
        model::TypeCalibrationFromHistory(filled.site, document);
    filled.messages.insert(filled.messages.end(), said.begin(), said.end());
    SiteOutputs placed = outputs;
    placed.placement = document.plume;
    return RunFilled(filled, name, settings, placed,
                     document.needsVersion2() ? &document : nullptr);
}

QStringList CheckSiteFile(const QString& name, const model::SiteFileResult& read)
{
    if (const auto* error = std::get_if<model::SiteFileError>(&read))
        return {QStringLiteral("%1: %2").arg(name, error->problem)};
    const model::FilledSite filled =
        model::OpenSiteDocument(std::get<model::SiteDocument>(read), ToolLocale(), {});
    QStringList problems;
    for (const model::FieldMessage& m : filled.messages) {
        if (m.message.kind != model::RunMessage::Kind::Question)
            problems << QStringLiteral("%1: %2: %3").arg(name, FieldKey(m.field), m.message.text);
    }
    return problems;
}

QStringList CheckBatchRow(const BatchRow& row)
{
    // The rules' own words, under the column whose box said them.
    const model::FilledSite filled = model::Site::filled(TextsOf(row), ToolLocale());
    QStringList problems;
    for (const model::FieldMessage& m : filled.messages) {
        if (m.message.kind == model::RunMessage::Kind::Question)
            continue; // a question is answered Yes: the value stands
        Column column = Column::Id;
        for (const auto& [c, f] : TextColumns) {
            if (f == m.field)
                column = c;
        }
        problems << QStringLiteral("column %1: %2").arg(ColumnName(column), m.message.text);
    }
    return problems;
}

} // namespace ombrelix::cli
