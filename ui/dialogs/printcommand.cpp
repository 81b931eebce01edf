#include "ui/dialogs/printcommand.h"

#include "report/paper.h"
#include "report/pdfdocument.h"
#include "settings/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cups/cups.h>
#include <optional>

namespace ombrelix::ui {

bool PrintDialogChooser::choose(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    return dialog.exec() == QDialog::Accepted;
}

QString PdfNotWrittenMessage(const QString& pdfFile, const QString& reason)
{
    if (reason.isEmpty())
        return QStringLiteral("The report could not be written to %1. The disk may be full or the "
                              "folder may not be writable. No report was saved.")
            .arg(QDir::toNativeSeparators(pdfFile));
    return QStringLiteral("The report could not be written to %1: %2. No report was saved.")
        .arg(QDir::toNativeSeparators(pdfFile), reason);
}

QString PrintNotSentMessage(const QString& printerName, const QString& reason)
{
    QString text =
        QStringLiteral("The report could not be sent to the printer %1.").arg(printerName);
    if (!reason.isEmpty())
        text += QLatin1Char(' ') + reason;
    return text + QStringLiteral(" Nothing was printed.");
}

namespace {

// The print service's calls, from its library loaded when a report first goes to a queue: linked
// to the program it would bring a score of libraries to every start of the window.
struct CupsCalls {
    decltype(&cupsPrintFile) printFile = nullptr;
    decltype(&cupsLastErrorString) lastError = nullptr;
};

const CupsCalls& Cups()
{
    static const CupsCalls calls = [] {
        CupsCalls found;
        QLibrary library(QStringLiteral("cups"), 2);
        if (library.load()) {
            found.printFile =
                reinterpret_cast<decltype(&cupsPrintFile)>(library.resolve("cupsPrintFile"));
            found.lastError = reinterpret_cast<decltype(&cupsLastErrorString)>(
                library.resolve("cupsLastErrorString"));
        }
        return found;
    }();
    return calls;
}

// Hands a finished PDF file to a print queue; the queue's reason when it does not take it.
// Qt's own print engine hands its file over the same way but drops the answer.
std::optional<QString> SendToQueue(const QString& printerName, const QString& pdf,
                                   const QString& title)
{
    const CupsCalls& cups = Cups();
    if (!cups.printFile)
        return QStringLiteral("The print service's library (libcups) could not be loaded.");
    // An instance ("queue/instance") prints on its queue.
    const QByteArray queue = printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const int job = cups.printFile(queue.constData(), QFile::encodeName(pdf).constData(),
                                   title.toUtf8().constData(), 0, nullptr);
    if (job > 0)
        return std::nullopt;
    return cups.lastError ? QString::fromUtf8(cups.lastError()) : QString();
}

} // namespace

PrintResult PrintReport(QWidget& window, const report::ReportInputs& inputs,
                        PrinterChooser& chooser, const AsideFileMaker& aside, const QLocale& locale)
{
    report::ReportDocument document;
    document.items = report::ComposeReport(inputs);
    return PrintDocument(window, document, chooser, aside, locale);
}

PrintResult PrintDocument(QWidget& window, const report::ReportDocument& document,
                          PrinterChooser& chooser, const AsideFileMaker& aside,
                          const QLocale& locale)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    printer.setFullPage(false);
    printer.setPageSize(report::ReportPaper(locale));
    if (!chooser.choose(printer, &window))
        return {};
    const QString pdfFile = printer.outputFileName();
    const QString printerName = printer.printerName();
    // For a queue the report is made into a PDF first, so that the queue's answer can be heard.
    if (pdfFile.isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    // One upright page on the paper and margins chosen, whatever else the dialog offered: the
    // layout is portrait and would lose its lower sections on a landscape page.
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(QPageLayout::Portrait);

    // Drawn in memory: nothing reaches a file or a queue before all of it is there.
    QString reason;
    const std::optional<QByteArray> pdf =
        report::RenderPdf(document, layout, &reason, printer.resolution());
    if (pdfFile.isEmpty()) {
        QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/ombrelix-report-XXXXXX.pdf"));
        if (!pdf || printerName.isEmpty() || !spool.open() ||
            !settings::WriteAll(spool.handle(), *pdf, &reason))
            return {PrintOutcome::Failed, PrintNotSentMessage(printerName, {})};
        spool.close();
        if (const std::optional<QString> refused =
                SendToQueue(printerName, spool.fileName(), printer.docName()))
            return {PrintOutcome::Failed, PrintNotSentMessage(printerName, *refused)};
        return {PrintOutcome::Printed, {}};
    }
    if (!pdf)
        return {PrintOutcome::Failed, PdfNotWrittenMessage(pdfFile, reason)};
    if (aside) {
        // Written first where the test says, then named.
        const QString first = aside(pdfFile);
        if (first.isEmpty() || !settings::WriteFileFromWindow(first, *pdf, &reason))
            return {PrintOutcome::Failed, PdfNotWrittenMessage(pdfFile, reason)};
        if (std::rename(QFile::encodeName(first).constData(),
                        QFile::encodeName(pdfFile).constData()) != 0)
            return {PrintOutcome::Failed,
                    PdfNotWrittenMessage(pdfFile, QString::fromLocal8Bit(std::strerror(errno)))};
        return {PrintOutcome::Printed, {}};
    }
    if (!settings::WriteFileFromWindow(pdfFile, *pdf, &reason))
        return {PrintOutcome::Failed, PdfNotWrittenMessage(pdfFile, reason)};
    return {PrintOutcome::Printed, {}};
}

PrintResult PrintReport(QWidget& window, const report::ReportInputs& inputs)
{
    PrintDialogChooser chooser;
    return PrintReport(window, inputs, chooser);
}

} // namespace ombrelix::ui
