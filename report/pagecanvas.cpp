/*
 * Replays the report's items on a canvas in list order, so endDocument is reached only when every
 * call before it succeeded.
 */
#include "report/pagecanvas.h"

namespace ombrelix::report {

bool EmitReport(const QList<ReportItem>& items, PageCanvas& canvas)
{
    if (!canvas.setTypeface(QString::fromLatin1(ReportTypeface)))
        return false;
    for (const ReportItem& item : items) {
        // A rule is horizontal: both its ends use item.y.
        if (item.kind == ReportItem::Kind::Rule) {
            if (!canvas.setPenWidth(item.penWidth) ||
                !canvas.line(item.x, item.y, item.xEnd, item.y))
                return false;
        } else {
            if (!canvas.setFont(item.points, item.bold) || !canvas.text(item.x, item.y, item.text))
                return false;
        }
    }
    return canvas.endDocument();
}

} // namespace ombrelix::report
