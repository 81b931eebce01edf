#include "ui/dialogs/printercanvas.h"

#include <QPrinter>

namespace ombrelix::ui {

PrinterCanvas::PrinterCanvas(QPrinter& printer) : PagedCanvas(printer), m_printer(printer) {}

PrinterCanvas::~PrinterCanvas()
{
    cancel();
}

bool PrinterCanvas::deviceHealthy() const
{
    const QPrinter::PrinterState state = m_printer.printerState();
    return state != QPrinter::Error && state != QPrinter::Aborted;
}

void PrinterCanvas::abandon()
{
    m_printer.abort();
}

void PrinterCanvas::prepare()
{
    // Positions are relative to the printable area, as the report's layout is.
    m_printer.setFullPage(false);
}

} // namespace ombrelix::ui
