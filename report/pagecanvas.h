#pragma once

#include "report/report.h"

#include <QList>
#include <QString>

namespace ombrelix::report {

// The printing service's page as the report uses it: coordinates in twips from the top-left of
// the printable area, a text placed by the top-left of its first character cell, pen widths in
// the printer's device pixels. Every operation returns false when the service reported a
// failure; the job is then abandoned and later operations are not to be made.
class PageCanvas {
public:
    virtual ~PageCanvas() = default;

    [[nodiscard]] virtual bool setTypeface(const QString& family) = 0;
    // Size and bold persist from one text to the next.
    [[nodiscard]] virtual bool setFont(int points, bool bold) = 0;
    [[nodiscard]] virtual bool setPenWidth(int devicePixels) = 0;
    [[nodiscard]] virtual bool text(int x, int y, const QString& text) = 0;
    [[nodiscard]] virtual bool line(int x1, int y1, int x2, int y2) = 0;
    // Sends the one page.
    [[nodiscard]] virtual bool endDocument() = 0;
};

// Prints the items onto the canvas in order, after setting the report's typeface, and ends the
// document; stops at the first failure. Returns whether the page was sent.
bool EmitReport(const QList<ReportItem>& items, PageCanvas& canvas);

} // namespace ombrelix::report
