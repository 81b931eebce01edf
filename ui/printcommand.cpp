#include "ui/printcommand.h"

#include "report/pagecanvas.h"
#include "report/printercanvas.h"

#include <QPrintDialog>
#include <QPrinter>

namespace ombrelix::ui {

bool PrintDialogChooser::choose(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    return dialog.exec() == QDialog::Accepted;
}

PrintOutcome PrintReport(QWidget& window, const report::ReportInputs& inputs,
                         PrinterChooser& chooser)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Ombrelix summary report"));
    printer.setFullPage(false);
    if (!chooser.choose(printer, &window))
        return PrintOutcome::Cancelled;
    // One copy of one upright page, whatever else the dialog offered: the layout is portrait
    // and would lose its lower sections on a landscape page.
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageOrientation(QPageLayout::Portrait);

    const QList<report::ReportItem> items = report::ComposeReport(inputs);
    report::PrinterCanvas canvas(printer);
    return report::EmitReport(items, canvas) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

PrintOutcome PrintReport(QWidget& window, const report::ReportInputs& inputs)
{
    PrintDialogChooser chooser;
    return PrintReport(window, inputs, chooser);
}

} // namespace ombrelix::ui
