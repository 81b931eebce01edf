#pragma once

#include "report/pdfdocument.h"
#include "report/report.h"

#include <QLocale>
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace ombrelix::ui {

// Asks which printer the report goes to. Tests answer it; the program shows the system dialog.
class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;
    // Whether the user confirmed; on confirmation the printer is the one chosen.
    virtual bool choose(QPrinter& printer, QWidget* parent) = 0;
};

// The system's printer-selection dialog, CommonDialog1, shown modally over the window.
class PrintDialogChooser final : public PrinterChooser {
public:
    bool choose(QPrinter& printer, QWidget* parent) override;
};

enum class PrintOutcome { Cancelled, Printed, Failed };

// Where a report printed to a PDF file is written first, then renamed to the chosen name. By
// default (none) the one atomic writer writes the chosen file itself; tests give another place
// (a full device).
using AsideFileMaker = std::function<QString(const QString& pdfFile)>;

// What PRINT did, and when it failed, what to tell the user.
struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Cancelled;
    QString failure; // the Warn text when the outcome is Failed
};

// The Warn texts of a failed print. reason: the system's words for the failure, if known.
QString PdfNotWrittenMessage(const QString& pdfFile, const QString& reason = {});
// reason: what the print service said, if anything.
QString PrintNotSentMessage(const QString& printerName, const QString& reason);

// PRINT: asks for a printer (its dialog over window) and prints the one-page summary report of
// these inputs on it. Cancel prints nothing; a failure of the printing service ends the command
// with nothing sent. The report is drawn in memory on the paper and margins chosen; a PDF file is
// then written whole or not at all, so a failed one neither replaces an earlier file nor is left
// behind. Shows no
// message and changes nothing in the window or the record. The dialog offers the locale's usual
// paper (report::ReportPaper).
PrintResult PrintReport(QWidget& window, const report::ReportInputs& inputs,
                        PrinterChooser& chooser, const AsideFileMaker& aside = {},
                        const QLocale& locale = QLocale());
// The same for any document of the report's pages (the plume window prints its charts so).
PrintResult PrintDocument(QWidget& window, const report::ReportDocument& document,
                          PrinterChooser& chooser, const AsideFileMaker& aside = {},
                          const QLocale& locale = QLocale());
// The same with the system's printer dialog.
PrintResult PrintReport(QWidget& window, const report::ReportInputs& inputs);

} // namespace ombrelix::ui
