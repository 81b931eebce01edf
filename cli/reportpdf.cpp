/*
 * Draws a site's report in memory and only then writes it, either as the summary with its optional
 * pages or as the filing report. Both functions check for a Gui application, look early for a file
 * that must be kept, compose, render and write, in that order. The first step to fail returns its
 * reason.
 */
#include "cli/reportpdf.h"

#include "cli/outputfile.h"
#include "plot/plumecharts.h"
#include "report/chartspage.h"
#include "report/pdfdocument.h"
#include "settings/atomicfile.h"

#include <QGuiApplication>
#include <QPageSize>

namespace ombrelix::cli {

std::optional<QString> WriteReportPdf(const report::ReportInputs& inputs, const QString& path,
                                      bool replace, const plot::PlumeCharts* charts,
                                      const report::EvidencePageInputs* evidence,
                                      const report::UncertaintyPageInputs* uncertainty)
{
    // The cast gives null for a plain QCoreApplication and also when there is no application at
    // all.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QStringLiteral("cannot write %1: the report needs a Gui application").arg(path);
    // A kept file is known before the report is drawn.
    if (!replace) {
        // This saves the drawing but does not replace the writer's own check: replace is handed on
        // below as well, for a file that appears while the report is drawn.
        const settings::OutputTarget target = settings::ResolveOutput(path);
        if (target.kind == settings::OutputTarget::Kind::File && target.exists)
            return QStringLiteral("%1 exists; use --force to replace it").arg(path);
    }
    report::ReportDocument document;
    document.items = report::ComposeReport(inputs);
    // Each null pointer leaves its pages out, and the others keep this order.
    if (charts)
        document.addPage(report::ChartsPage(*charts));
    if (evidence) {
        for (const report::PagePainter& page :
             report::EvidencePages(*evidence, report::ReportAreaPoints()))
            document.addPage(page);
    }
    if (uncertainty)
        document.addPage(report::UncertaintyPage(*uncertainty, report::ReportAreaPoints()));
    QString reason;
    // The report's layout was made for an upright US Letter page.
    const std::optional<QByteArray> pdf = report::RenderPdf(
        document, report::ReportPageLayout(QPageSize(QPageSize::Letter)), &reason);
    // The target has not been opened yet, so an older file is still whole when drawing fails.
    if (!pdf)
        return QStringLiteral("cannot write %1: %2").arg(path, reason);
    return WriteWholeFile(path, *pdf, replace);
}

} // namespace ombrelix::cli

namespace ombrelix::cli {

std::optional<QString> WriteFilingPdf(const report::ReportInputs& inputs, const QString& path,
                                      bool replace, const report::FilingReport& filing)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QStringLiteral("cannot write %1: the report needs a Gui application").arg(path);
    // As for the summary, only an existing regular file ends it here; any other kind of target is
    // left for the writer to judge.
    if (!replace) {
        const settings::OutputTarget target = settings::ResolveOutput(path);
        if (target.kind == settings::OutputTarget::Kind::File && target.exists)
            return QStringLiteral("%1 exists; use --force to replace it").arg(path);
    }
    QString reason;
    // On the upright US Letter page the summary report was laid out for.
    const std::optional<QByteArray> pdf =
        report::RenderPdf(report::FilingDocument(report::ComposeReport(inputs), filing),
                          report::ReportPageLayout(QPageSize(QPageSize::Letter)), &reason);
    if (!pdf)
        return QStringLiteral("cannot write %1: %2").arg(path, reason);
    return WriteWholeFile(path, *pdf, replace);
}

} // namespace ombrelix::cli
