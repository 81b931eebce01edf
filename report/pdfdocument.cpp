/*
 * Runs a document through a paged canvas and, for a PDF, collects the bytes in a memory buffer.
 * PaintDocument is independent of the device; RenderPdf supplies a PDF writer and returns either
 * the whole file or nothing.
 */
#include "report/pdfdocument.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace ombrelix::report {

QPageLayout ReportPageLayout(const QPageSize& paper)
{
    return QPageLayout(paper, QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Point);
}

bool PaintDocument(const ReportDocument& document, PagedCanvas& canvas)
{
    // The pages are queued first because EmitReport ends the document, and that is when the canvas
    // paints them.
    for (const PagePainter& page : document.pages)
        canvas.addPage(page);
    // Pages only: the first added page is page 1.
    if (document.items.isEmpty())
        return !document.pages.isEmpty() && canvas.endDocument();
    return EmitReport(document.items, canvas);
}

std::optional<QByteArray> RenderPdf(const ReportDocument& document, const QPageLayout& layout,
                                    QString* error, int resolution)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        if (error)
            *error = buffer.errorString();
        return std::nullopt;
    }
    bool painted = false;
    {
        // The writer and canvas live in this inner block, so both are destroyed, canvas first,
        // before the buffer is closed and its bytes are checked.
        QPdfWriter writer(&buffer);
        writer.setResolution(resolution);
        writer.setPageLayout(layout);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Ombrelix"));
        PagedCanvas canvas(writer);
        painted = PaintDocument(document, canvas);
    }
    buffer.close();
    if (!painted || !bytes.startsWith("%PDF-")) {
        if (error)
            *error = QStringLiteral("the report could not be drawn");
        return std::nullopt;
    }
    return bytes;
}

} // namespace ombrelix::report
