#pragma once

#include "report/report.h"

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

// PRINT: asks for a printer (its dialog over window) and prints the one-page summary report of
// these inputs on it. Cancel prints nothing; a failure of the printing service ends the command
// with the job aborted. Never shows a message and changes nothing in the window or the record.
PrintOutcome PrintReport(QWidget& window, const report::ReportInputs& inputs,
                         PrinterChooser& chooser);
// The same with the system's printer dialog.
PrintOutcome PrintReport(QWidget& window, const report::ReportInputs& inputs);

} // namespace ombrelix::ui
