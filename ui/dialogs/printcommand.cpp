#include "ui/dialogs/printcommand.h"

#include "report/pagecanvas.h"
#include "report/paper.h"
#include "report/printercanvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <cstdio>
#include <cups/cups.h>
#include <optional>

namespace ombrelix::ui {

bool PrintDialogChooser::choose(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    return dialog.exec() == QDialog::Accepted;
}

QString PdfNotWrittenMessage(const QString& pdfFile)
{
    return QStringLiteral("The report could not be written to %1. The disk may be full or the "
                          "folder may not be writable. No report was saved.")
        .arg(QDir::toNativeSeparators(pdfFile));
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

// A new empty file beside the PDF file, named so that nobody takes it for a report.
QString DefaultAside(const QString& pdfFile)
{
    const QFileInfo target(pdfFile);
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX.part"));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

// A PDF file written to its end: the header and the end-of-file marker are both there.
bool IsCompletePdf(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(5);
    const qint64 size = file.size();
    if (head != "%PDF-" || size < 32 || !file.seek(size - 32))
        return false;
    return file.read(32).trimmed().endsWith("%%EOF");
}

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

// Removes what was written aside, never anything but a regular file.
void DropAside(const QString& path)
{
    if (QFileInfo(path).isFile())
        QFile::remove(path);
}

} // namespace

PrintResult PrintReport(QWidget& window, const report::ReportInputs& inputs,
                        PrinterChooser& chooser, const AsideFileMaker& aside, const QLocale& locale)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Ombrelix summary report"));
    printer.setFullPage(false);
    printer.setPageSize(report::ReportPaper(locale));
    if (!chooser.choose(printer, &window))
        return {};
    // One copy of one upright page, whatever else the dialog offered: the layout is portrait
    // and would lose its lower sections on a landscape page.
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageOrientation(QPageLayout::Portrait);

    const QString pdfFile = printer.outputFileName();
    const QString printerName = printer.printerName();
    QString written;
    std::optional<QTemporaryFile> spool;
    if (!pdfFile.isEmpty()) {
        written = aside ? aside(pdfFile) : DefaultAside(pdfFile);
        if (written.isEmpty())
            return {PrintOutcome::Failed, PdfNotWrittenMessage(pdfFile)};
    } else {
        // For a queue the report is made into a PDF file first, so that the queue's answer to
        // it can be heard.
        spool.emplace(QDir::tempPath() + QStringLiteral("/ombrelix-report-XXXXXX.pdf"));
        if (printerName.isEmpty() || !spool->open())
            return {PrintOutcome::Failed, PrintNotSentMessage(printerName, {})};
        written = spool->fileName();
        spool->close();
        printer.setOutputFormat(QPrinter::PdfFormat);
    }
    printer.setOutputFileName(written);

    const QList<report::ReportItem> items = report::ComposeReport(inputs);
    bool printed = false;
    {
        report::PrinterCanvas canvas(printer);
        printed = report::EmitReport(items, canvas);
    }
    // Qt reports no failed write of the file: the file itself shows whether all of it is there.
    const bool complete = printed && IsCompletePdf(written);
    if (pdfFile.isEmpty()) {
        if (!complete)
            return {PrintOutcome::Failed, PrintNotSentMessage(printerName, {})};
        if (const std::optional<QString> refused =
                SendToQueue(printerName, written, printer.docName()))
            return {PrintOutcome::Failed, PrintNotSentMessage(printerName, *refused)};
        return {PrintOutcome::Printed, {}};
    }
    // The finished file then replaces the chosen one at once (rename is atomic on one disk).
    if (complete && std::rename(QFile::encodeName(written).constData(),
                                QFile::encodeName(pdfFile).constData()) == 0)
        return {PrintOutcome::Printed, {}};
    DropAside(written);
    return {PrintOutcome::Failed, PdfNotWrittenMessage(pdfFile)};
}

PrintResult PrintReport(QWidget& window, const report::ReportInputs& inputs)
{
    PrintDialogChooser chooser;
    return PrintReport(window, inputs, chooser);
}

} // namespace ombrelix::ui
