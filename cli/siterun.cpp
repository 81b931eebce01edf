/*
 * Takes a site from a batch row or a site file through the model and on to the outputs asked for.
 * RunBatchRow and RunSiteFile fill a model::Site each in its own way and meet in RunFilled, which
 * gathers the messages, runs the site, copies the figures and writes the files. The plume figures
 * are shared by the charts, the evidence, the filing and the maps. An output that fails adds its
 * reason to the result and leaves the status alone. CheckSiteFile and CheckBatchRow stop after the
 * filling and list what the rules said.
 */
#include "cli/siterun.h"

#include "cli/mapoutputs.h"
#include "cli/outputfile.h"
#include "cli/reportpdf.h"
#include "geo/northup.h"
#include "geo/sitemap.h"
#include "model/base/units.h"
#include "model/files/fieldkeys.h"
#include "model/files/historyopen.h"
#include "model/history/calibration.h"
#include "model/history/checks.h"
#include "model/plumefigures.h"
#include "model/site.h"
#include "model/text/textnumbers.h"
#include "plot/plumecharts.h"
#include "report/evidencepage.h"
#include "report/filingreport.h"
#include "report/report.h"
#include "report/uncertaintypage.h"

#include <QIODevice>
#include <QLocale>

namespace ombrelix::cli {

using model::Field;

namespace {

// The tool reads and writes numbers with a full stop and dates as M/D/YYYY whatever the user's
// locale: the locale the model's boxes then read them by.
const QLocale& ToolLocale()
{
    // Built on the first call and kept for the rest of the program, so the reference stays valid.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Read in both directions: TextsOf goes from column to field to fill the site, ColumnOf from field
// to column to name a message. A text column missing here would be neither filled in nor named.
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

// Kept apart from the text columns because their cells become a UnitChoice, a list index or a
// typed text, and not a plain string.
constexpr std::pair<Column, Field> UnitColumns[] = {
    {Column::VelocityUnit, Field::VelocityUnit},
    {Column::ConductivityUnit, Field::ConductivityUnit},
    {Column::CalculatedVelocityUnit, Field::CalculatedVelocityUnit},
};

// A list's entry by its text, or the text typed into the list.
model::UnitChoice UnitNamed(const QString& text)
{
    // The index is the position in RateUnitTexts(), so the match must be exact, case included. A
    // text not in the list gives index -1 and is kept as typed, for the model to judge.
    static const QStringList entries = model::RateUnitTexts();
    const qsizetype index = entries.indexOf(text);
    if (index >= 0)
        return {int(index), {}};
    return {-1, text};
}

SiteResult::Message::Kind KindOf(model::RunMessage::Kind kind)
{
    // InputError leaves by break to the final return, and with no default a compiler can warn when
    // the model gains a kind.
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

// The filing report of a run: refused, with the reason, without a plume, a position or an
// azimuth, or a system PROJ cannot place it in.
std::optional<QString>
WriteFiling(const model::Site& site, const std::optional<model::PlumeFigures>& figures,
            const model::SiteDocument* document, const report::UncertaintyPageInputs* uncertainty,
            const QString& name, const RunSettings& settings, const SiteOutputs& outputs)
{
    if (!figures)
        return std::nullopt; // said once for every output that needs the plume
    // The map options given with it choose the filing's system and boundary as well.
    model::PlumePlacement placement = outputs.placement;
    // The precedence is that of WriteMapOutputs, so a filing and a map file made in one run agree
    // on system and boundary.
    if (outputs.crs)
        placement.crs = outputs.crs;
    if (outputs.boundary)
        placement.ceaBoundary = outputs.boundary;
    const geo::PlacementResult placed =
        geo::ReadMapPlacement(geo::CoordinatesOf(site.texts()), placement, ToolLocale());
    if (!placed.placement)
        return QStringLiteral("%1: no filing report: %2").arg(name, placed.error);
    const report::FilingPosition position{placed.placement->latitudeDeg,
                                          placed.placement->longitudeDeg,
                                          placed.placement->flowAzimuthDeg};
    // Worked out after the position is known, as the frame is built from its latitude, longitude
    // and azimuth.
    const geo::NorthUpResult frame =
        geo::NorthUpFrame(position.latitudeDeg, position.longitudeDeg, position.flowAzimuthDeg,
                          placement.crs.value_or(QString()));
    if (!frame.frame)
        return QStringLiteral("%1: no filing report: %2").arg(name, frame.error);
    report::FilingReport filing = report::FilingReportOf(site, *figures, placement, settings.today,
                                                         position, *frame.frame, settings.units);
    // A site's history adds its evidence after the charts, below the filing's header.
    if (document) {
        // The filing has to be built before this point, since the evidence takes the well from its
        // charts.
        if (const std::optional<report::EvidencePageInputs> evidence = report::EvidenceOfSite(
                document->history, document->calibration, site, &*figures, filing.charts.well)) {
            for (const report::PagePainter& page : report::EvidencePages(
                     *evidence, report::FilingBodyPoints(report::ReportAreaPoints())))
                filing.extraPages.push_back({QString(), page});
        }
    }
    // The uncertainty band, when it was asked for (--uncertainty), follows the evidence.
    if (uncertainty)
        filing.extraPages.push_back(
            {QString(), report::UncertaintyPage(
                            *uncertainty, report::FilingBodyPoints(report::ReportAreaPoints()))});
    return WriteFilingPdf(report::ReportInputsOf(site), outputs.pdf, outputs.replace, filing);
}

// How a site's fields are named in its messages: by the site file's keys or the batch's columns.
enum class Naming { SiteFile, BatchColumns };

std::optional<Column> ColumnOf(Field field)
{
    // Searches the tables backwards, from field to column. Option and Contaminant are in neither
    // table because TextsOf turns their cells into choices, so they are matched by hand; a field
    // with no batch column gives nothing.
    for (const auto& [column, f] : TextColumns) {
        if (f == field)
            return column;
    }
    for (const auto& [column, f] : UnitColumns) {
        if (f == field)
            return column;
    }
    if (field == Field::Option)
        return Column::Option;
    if (field == Field::Contaminant)
        return Column::Contaminant;
    return std::nullopt;
}

QString NameOf(Field field, Naming naming)
{
    if (naming == Naming::SiteFile)
        return model::SiteFileKey(field);
    // A field without a column gives an empty name, which FieldLine takes as a sign to leave the
    // prefix out.
    const std::optional<Column> column = ColumnOf(field);
    return column ? ColumnName(*column) : QString();
}

// A message's line with its field in front: "site.name: ..." or "column site_name: ...".
QString FieldLine(const QString& name, Naming naming, const QString& text)
{
    // Without this a message that concerns no field would begin with a bare colon.
    if (name.isEmpty())
        return text;
    return (naming == Naming::SiteFile ? name : QStringLiteral("column ") + name) +
           QStringLiteral(": ") + text;
}

// The field a RUN message concerns: the box or list brought forward, or the date a date step
// could not anchor on; none for an action level or the plume's length.
std::optional<Field> FieldOfRunMessage(const model::RunResult& run, const model::RunMessage& m)
{
    // A box brought forward is taken as the field of every message of the run. Only without one
    // are the two date messages recognised, by comparing their whole text with the model's own
    // wording.
    if (run.outcome.bringForward)
        return run.outcome.bringForward;
    if (m.text == model::PeakExpirationMessage())
        return Field::HighestDate;
    if (m.text == model::RecentExpirationMessage())
        return Field::RecentDate;
    return std::nullopt;
}

// The trend of the calibration well over its history and the checks of its rounds from the
// peak, with the level of the site's contaminant in force.
SiteResult::Evidence EvidenceOf(const model::SiteDocument& document, const model::Site& site,
                                const model::PlumeFigures* figures)
{
    SiteResult::Evidence evidence;
    const model::SiteTexts& texts = site.texts();
    // The well and the contaminant are filled in before the rounds are looked for, so that the
    // record names them even when there are none.
    evidence.well = model::CalibrationWell(document.history, document.calibration, texts.wellName);
    evidence.contaminant = texts.contaminant;
    const std::vector<model::HistoryRound> rounds =
        model::RoundsOf(document.history, evidence.well, evidence.contaminant);
    // The trend stays empty and the list of checks too, which JsonLine shows as null and an empty
    // array.
    if (rounds.empty())
        return evidence;
    const model::ActionLevelValues levels = site.actionLevels();
    // Trend and checks are measured against the same level, the one for the contaminant the site
    // names.
    const double level = texts.contaminant == model::Contaminant::Mtbe ? levels.mtbe : levels.tba;
    evidence.trend = model::ComputeTrend(rounds, level);
    evidence.checks = model::CheckHistory(rounds, level, figures, ToolLocale());
    return evidence;
}

// The calibration well's samples for the At-the-well chart, the rounds used marked.
plot::WellSamples SamplesOf(const model::SiteDocument* document, const model::Site& site)
{
    plot::WellSamples shown;
    // A batch row or a site file without version 2 content has no history, and the chart then gets
    // no samples.
    if (!document)
        return shown;
    // Only the samples and the calibration dates are used here, so no plume figures and no chart
    // well are passed.
    const std::optional<report::EvidencePageInputs> evidence =
        report::EvidenceOfSite(document->history, document->calibration, site, nullptr, {});
    if (evidence) {
        shown.samples = evidence->samples;
        shown.calibrationDates = evidence->calibrationDates;
    }
    return shown;
}

// Runs a filled site and gathers what the window would show: the rules' messages, then RUN's.
model::ActionLevelValues LevelsOf(const RunSettings& settings);

// A version 2 document's evidence goes with it.
SiteResult RunFilled(model::FilledSite& filled, const QString& name, const RunSettings& settings,
                     const SiteOutputs& outputs, Naming naming, const model::SiteTexts& texts,
                     const model::SiteDocument* document = nullptr)
{
    SiteResult result;
    result.name = name;
    result.units = settings.units;
    // The messages from filling come before those of RUN, as the values were entered before the
    // site was run.
    for (const model::FieldMessage& m : filled.messages) {
        const QString field = NameOf(m.field, naming);
        result.messages.push_back({KindOf(m.message.kind), m.message.text, field});
        // The Admin boxes have no rule: what they say is a text cut to its box.
        if (model::PageOf(m.field) == model::Page::Admin)
            result.cutTexts << FieldLine(field, naming, m.message.text);
    }
    // The steps below read the same site through results() and ComputePlumeFigures(), so none of
    // them may move above this call.
    const model::RunResult run = filled.site.run(settings.today);
    for (const model::RunMessage& m : run.outcome.messages) {
        const std::optional<Field> field = FieldOfRunMessage(run, m);
        result.messages.push_back(
            {KindOf(m.kind), m.text, field ? NameOf(*field, naming) : QString()});
    }
    // Only Ok or Refused can come out of a run; Error is kept for a site file that could not be
    // read.
    result.status = run.computed ? SiteResult::Status::Ok : SiteResult::Status::Refused;
    // Reliability and calculated velocity are copied for a refused run as well, while the figures
    // under the test below stay empty, so that a refused site shows no plume.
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
    // Works from the texts and the levels rather than from the filled site. A refusal counts as an
    // output failure and does not change the status; the outcome is stored either way.
    if (outputs.uncertainty) {
        auto outcome = std::make_shared<UncertaintyOutcome>(RunSiteUncertainty(
            texts, ToolLocale(), LevelsOf(settings), settings.today, *outputs.uncertainty));
        if (!outcome->result)
            result.outputFailures
                << QStringLiteral("%1: no uncertainty: %2").arg(name, outcome->refusal);
        result.uncertainty = std::move(outcome);
    }
    const model::ResultTexts& shown = filled.site.results();
    result.shown = {shown.finalDistance, shown.finalWidth, shown.expirationDate, shown.yearsLeft,
                    shown.currentDate};
    // The charts and the map need the plume the run computed.
    std::optional<model::PlumeFigures> figures;
    std::optional<plot::PlumeCharts> charts;
    // Filled by position, so the order must follow the members of MapOutputs. Two of the paths
    // swapped would still compile and put one format's bytes under another's name.
    const MapOutputs maps{outputs.geojson,  outputs.shapefile, outputs.kml,    outputs.crs,
                          outputs.boundary, outputs.allShapes, outputs.replace};
    // With a document the figures are needed even when no chart or map was asked for, because the
    // history checks take them.
    if (run.computed && document)
        figures = model::ComputePlumeFigures(filled.site);
    if (document)
        result.evidence = EvidenceOf(*document, filled.site, figures ? &*figures : nullptr);
    // A batch row or plain site file with only a summary to write skips this, and the cost of the
    // figures with it.
    if (outputs.charts || outputs.filing || maps.any() || !outputs.curvesCsv.isEmpty()) {
        if (run.computed && !figures)
            figures = model::ComputePlumeFigures(filled.site);
        // Said here once for charts, filing, curves and maps alike: WriteFiling returns without a
        // reason when there are no figures, and the later steps are passed over.
        if (!figures)
            result.outputFailures << QStringLiteral("%1: no plume charts or map: the run "
                                                    "computed no plume to draw")
                                         .arg(name);
        else if (outputs.charts || !outputs.curvesCsv.isEmpty())
            charts = plot::BuildPlumeCharts(*figures, outputs.placement, ToolLocale(),
                                            settings.units, SamplesOf(document, filled.site));
    }
    // With the charts, a site's history adds its evidence to the report.
    std::optional<report::EvidencePageInputs> evidence;
    // A refused run has neither figures nor charts, and the history is then handed over without
    // them.
    if (document && outputs.charts)
        evidence = report::EvidenceOfSite(document->history, document->calibration, filled.site,
                                          figures ? &*figures : nullptr,
                                          charts ? std::optional(charts->well) : std::nullopt);
    // The filing takes the place of the summary under the same path, so one run writes one PDF or
    // the other. The uncertainty page is passed only when the outcome holds one.
    if (!outputs.pdf.isEmpty() && outputs.filing) {
        if (const auto failed = WriteFiling(filled.site, figures, document,
                                            result.uncertainty && result.uncertainty->page
                                                ? &*result.uncertainty->page
                                                : nullptr,
                                            name, settings, outputs))
            result.outputFailures << *failed;
    } else if (!outputs.pdf.isEmpty()) {
        // charts may have been built for the curves CSV alone, which is why outputs.charts is
        // asked again before they go into the report.
        if (const auto failed = WriteReportPdf(
                report::ReportInputsOf(filled.site), outputs.pdf, outputs.replace,
                outputs.charts && charts ? &*charts : nullptr, evidence ? &*evidence : nullptr,
                result.uncertainty && result.uncertainty->page ? &*result.uncertainty->page
                                                               : nullptr))
            result.outputFailures << *failed;
    }
    // Without charts there was no plume to draw, and that reason has been given above.
    if (!outputs.curvesCsv.isEmpty() && charts) {
        if (const auto failed = WriteWholeFile(outputs.curvesCsv, plot::CurvesCsv(*charts)))
            result.outputFailures << *failed;
    }
    // Figures may be here only for the history checks; WriteMapOutputs returns at once when no map
    // file was asked for.
    if (figures)
        WriteMapOutputs(filled.site, *figures, outputs.placement, maps, settings.today, result);
    return result;
}

model::ActionLevelValues LevelsOf(const RunSettings& settings)
{
    // Filled by position, the MTBE level first; two numbers swapped here would go unnoticed by the
    // compiler.
    return {settings.mtbeLevel, settings.tbaLevel};
}

} // namespace

// The row is taken by value so that its cells can be moved into the texts; a caller that still
// needs its row passes a copy.
model::SiteTexts TextsOf(BatchRow row)
{
    model::SiteTexts texts;
    for (const auto& [column, field] : TextColumns) {
        // An absent cell leaves the field at the default of SiteTexts, while a cell that is
        // present but blank sets a blank text.
        if (std::optional<QString>& cell = row.cells[std::size_t(column)])
            texts.setText(field, std::move(*cell));
    }
    for (const auto& [column, field] : UnitColumns) {
        // unit() gives a pointer to the field's choice, which is followed without a test, so
        // UnitColumns may list only fields that have a unit.
        if (const std::optional<QString>& cell = row.cell(column))
            *texts.unit(field) = UnitNamed(*cell);
    }
    // Exactly "1" selects option 1 and any other text clears it; an absent cell keeps the default.
    if (const std::optional<QString>& option = row.cell(Column::Option))
        texts.option1 = *option == QLatin1String("1");
    // "TBA" and "tba" both give Tba, and any other text gives Mtbe.
    if (const std::optional<QString>& contaminant = row.cell(Column::Contaminant))
        texts.contaminant = contaminant->compare(QLatin1String("TBA"), Qt::CaseInsensitive) == 0
                                ? model::Contaminant::Tba
                                : model::Contaminant::Mtbe;
    return texts;
}

SiteResult RunBatchRow(BatchRow row, const RunSettings& settings, const SiteOutputs& outputs)
{
    // Copied before the row is moved from on the next line, after which its id could no longer be
    // relied on.
    const QString id = row.id;
    // The texts are kept because they are used twice: to fill the site and, when asked for, to run
    // the uncertainty.
    const model::SiteTexts texts = TextsOf(std::move(row));
    model::FilledSite filled = model::Site::filled(texts, ToolLocale(), LevelsOf(settings));
    return RunFilled(filled, id, settings, outputs, Naming::BatchColumns, texts);
}

model::SiteFileResult ReadSite(const QString& path, QIODevice& in)
{
    // A path of "-" reads the stream passed in, and the result carries "-" as its name; for any
    // other path the stream is left untouched.
    if (path != QLatin1String("-"))
        return model::ReadSiteFile(path);
    return model::ReadSiteStream(in, QStringLiteral("-"));
}

SiteResult RunSiteFile(const QString& name, const model::SiteFileResult& read,
                       const RunSettings& settings, const SiteOutputs& outputs)
{
    // The result holds either an error or a document, so once the error is ruled out std::get
    // below finds the document.
    if (const auto* error = std::get_if<model::SiteFileError>(&read)) {
        SiteResult result;
        result.name = name;
        result.status = SiteResult::Status::Error;
        result.messages.push_back(
            {SiteResult::Message::Kind::InputError, error->problem, error->key});
        return result;
    }
    const model::SiteDocument& document = std::get<model::SiteDocument>(read);
    model::FilledSite filled = model::OpenSiteDocument(document, ToolLocale(), LevelsOf(settings));
    // A calibration taken from the history is typed from it again, as the window does.
    const std::vector<model::FieldMessage> said =
        model::TypeCalibrationFromHistory(filled.site, document);
    // Appended after the messages of opening, so that RunFilled reports both in the order they
    // arose.
    filled.messages.insert(filled.messages.end(), said.begin(), said.end());
    // The placement and the ranges belong to this one file, so they are set on a copy. The options
    // for system and boundary travel in their own members and are laid over the placement later.
    SiteOutputs placed = outputs;
    placed.placement = document.plume;
    // The site's own ranges are used only when an uncertainty run was asked for; having them in
    // the file does not start one.
    if (placed.uncertainty && document.uncertainty)
        placed.uncertainty->ranges = *document.uncertainty;
    // A null document tells RunFilled to leave the evidence out, and the JSON record then has no
    // trend or checks.
    return RunFilled(filled, name, settings, placed, Naming::SiteFile,
                     model::TextsOfDocument(document, ToolLocale()),
                     document.needsVersion2() ? &document : nullptr);
}

// An empty list means that there was nothing to report. Each line begins with the site's name,
// then the key when there is one.
QStringList CheckSiteFile(const QString& name, const model::SiteFileResult& read)
{
    if (const auto* error = std::get_if<model::SiteFileError>(&read))
        return {name + QStringLiteral(": ") +
                FieldLine(error->key, Naming::SiteFile, error->problem)};
    // Empty levels will do, since the site is filled but not run here.
    const model::FilledSite filled =
        model::OpenSiteDocument(std::get<model::SiteDocument>(read), ToolLocale(), {});
    QStringList problems;
    for (const model::FieldMessage& m : filled.messages) {
        // Questions are passed over, as they are in CheckBatchRow.
        if (m.message.kind != model::RunMessage::Kind::Question)
            problems << name + QStringLiteral(": ") +
                            FieldLine(model::SiteFileKey(m.field), Naming::SiteFile,
                                      m.message.text);
    }
    return problems;
}

// TextsOf gets a copy of the row, so the caller's stays whole. The lines name the column but not
// the row, unlike those of CheckSiteFile, which start with the site's name.
QStringList CheckBatchRow(const BatchRow& row)
{
    // The rules' own words, under the column whose box said them.
    const model::FilledSite filled = model::Site::filled(TextsOf(row), ToolLocale());
    QStringList problems;
    for (const model::FieldMessage& m : filled.messages) {
        if (m.message.kind == model::RunMessage::Kind::Question)
            continue; // a question is answered Yes: the value stands
        problems << FieldLine(NameOf(m.field, Naming::BatchColumns), Naming::BatchColumns,
                              m.message.text);
    }
    return problems;
}

} // namespace ombrelix::cli
