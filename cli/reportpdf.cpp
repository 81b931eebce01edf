#include "cli/reportpdf.h"

#include "cli/outputfile.h"
#include "plot/plumecharts.h"
#include "report/chartspage.h"
#include "report/pagecanvas.h"
#include "report/printercanvas.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>

namespace ombrelix::cli {

std::optional<QString> WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    OutputFile file(path, OutputFile::Existing::Replace);
    if (!file.open())
        return file.error();
    if (file.device().write(bytes) != bytes.size())
        return QStringLiteral("cannot write %1: %2").arg(path, file.device().errorString());
    if (!file.commit())
        return file.error();
    return std::nullopt;
}

std::optional<QString> WriteReportPdf(const report::ReportInputs& inputs, const QString& path,
                                      bool replace, const plot::PlumeCharts* charts)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QStringLiteral("cannot write %1: the report needs a Gui application").arg(path);
    OutputFile file(path, replace ? OutputFile::Existing::Replace : OutputFile::Existing::Refuse);
    if (!file.open())
        return file.error();
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("Ombrelix summary report"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file.temporaryPath());
        // The report's layout was made for an upright US Letter page.
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setFullPage(false);
        const QList<report::ReportItem> items = report::ComposeReport(inputs);
        bool drawn;
        if (charts) {
            drawn = report::PrintReportWithCharts(items, printer, *charts);
        } else {
            report::PrinterCanvas canvas(printer);
            drawn = report::EmitReport(items, canvas);
        }
        if (!drawn)
            return QStringLiteral("cannot write %1: the report could not be drawn").arg(path);
    }
    if (!file.commit())
        return file.error();
    return std::nullopt;
}

} // namespace ombrelix::cli

namespace ombrelix::cli {

std::optional<QString> WriteFilingPdf(const report::ReportInputs& inputs, const QString& path,
                                      bool replace, const report::FilingReport& filing)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QStringLiteral("cannot write %1: the report needs a Gui application").arg(path);
    OutputFile file(path, replace ? OutputFile::Existing::Replace : OutputFile::Existing::Refuse);
    if (!file.open())
        return file.error();
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("Ombrelix CEA filing"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file.temporaryPath());
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setFullPage(false);
        if (!report::PrintFilingReport(report::ComposeReport(inputs), printer, filing))
            return QStringLiteral("cannot write %1: the report could not be drawn").arg(path);
    }
    if (!file.commit())
        return file.error();
    return std::nullopt;
}

} // namespace ombrelix::cli
