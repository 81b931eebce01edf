#pragma once

#include "report/pagedcanvas.h"

class QPrinter;

namespace ombrelix::ui {

// The report's canvas on a printer (the print preview's pages): a failure the print service
// reports ends the document there and aborts the job, so a partial page is never sent; a canvas
// destroyed before the document ends aborts its job as well.
class PrinterCanvas final : public report::PagedCanvas {
public:
    explicit PrinterCanvas(QPrinter& printer);
    ~PrinterCanvas() override;

protected:
    bool deviceHealthy() const override;
    void abandon() override;
    void prepare() override;

private:
    QPrinter& m_printer;
};

} // namespace ombrelix::ui
