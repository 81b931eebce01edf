/*
 * Paints the report on a paged device through one QPainter and keeps the document's state: idle,
 * painting, then ended or failed. The operations open with begin(), which starts the painter on
 * first use, and finish with healthy(), which turns a device error into fail(). Once ended or
 * failed, a canvas refuses further operations. The queued pages are painted in endDocument(),
 * after whatever the report itself has drawn.
 */
#include "report/pagedcanvas.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPen>

namespace ombrelix::report {

QStringList TypefaceFamilies(const QString& family)
{
    // The requested face comes first, so the substitute serves just where that face is not
    // installed.
    QStringList families{family};
    if (family.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        families << QStringLiteral("Liberation Serif");
    return families;
}

QFont ReportFont(const QString& family, int points, bool bold)
{
    QFont font;
    font.setFamilies(TypefaceFamilies(family));
    font.setStyleHint(QFont::Serif);
    font.setPointSize(points);
    font.setBold(bold);
    // Kerning would move words away from where the report's fixed layout expects them.
    font.setKerning(false);
    return font;
}

PagedCanvas::PagedCanvas(QPagedPaintDevice& device) : m_device(device) {}

PagedCanvas::~PagedCanvas()
{
    // Not fail(): the subclass's abandon() is gone by now; a subclass ends its own document.
    if (m_state == State::Painting)
        m_painter.end();
}

// Does nothing before painting has begun or after the document has ended, so a subclass may call
// it from its destructor in any state.
void PagedCanvas::cancel()
{
    if (m_state == State::Painting)
        fail();
}

double PagedCanvas::toDevice(int twips) const
{
    // A twip is 1/1440 inch: at 1200 dots per inch, 720 twips become 600 pixels. The horizontal
    // resolution is used for both axes.
    return twips * m_device.logicalDpiX() / 1440.0;
}

bool PagedCanvas::begin()
{
    if (m_state == State::Painting)
        return true;
    if (m_state != State::Idle)
        return false;
    // The device is set up before the painter opens on it. If opening fails the state is still
    // idle, so fail() skips abandon().
    prepare();
    if (!m_painter.begin(&m_device))
        return fail();
    // Set before the pen and font go on, so that a failure from here on abandons the document.
    m_state = State::Painting;
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    applyPen();
    applyFont();
    return healthy();
}

bool PagedCanvas::healthy()
{
    if (!m_painter.isActive() || !deviceHealthy())
        return fail();
    return true;
}

bool PagedCanvas::fail()
{
    // A painter that ends would send whatever is on the page; the document is dropped instead.
    if (m_state == State::Painting)
        abandon();
    if (m_painter.isActive())
        m_painter.end();
    m_state = State::Failed;
    return false;
}

void PagedCanvas::applyFont()
{
    m_painter.setFont(ReportFont(m_family, m_points, m_bold));
}

void PagedCanvas::applyPen()
{
    m_painter.setPen(QPen(Qt::black, m_penWidth, Qt::SolidLine, Qt::FlatCap));
}

bool PagedCanvas::setTypeface(const QString& family)
{
    if (!begin())
        return false;
    m_family = family;
    applyFont();
    return healthy();
}

bool PagedCanvas::setFont(int points, bool bold)
{
    if (!begin())
        return false;
    m_points = points;
    m_bold = bold;
    applyFont();
    return healthy();
}

bool PagedCanvas::setPenWidth(int devicePixels)
{
    if (!begin())
        return false;
    m_penWidth = devicePixels;
    applyPen();
    return healthy();
}

bool PagedCanvas::text(int x, int y, const QString& text)
{
    if (!begin())
        return false;
    // QPainter places a text by its baseline; the report places it by the top of the line.
    const QFontMetricsF metrics(m_painter.font(), m_painter.device());
    // The ascent is measured for the painter's device and is already in its pixels, so it is added
    // after the conversion from twips.
    m_painter.drawText(QPointF(toDevice(x), toDevice(y) + metrics.ascent()), text);
    m_pageUsed = true;
    return healthy();
}

bool PagedCanvas::line(int x1, int y1, int x2, int y2)
{
    if (!begin())
        return false;
    m_painter.drawLine(QPointF(toDevice(x1), toDevice(y1)), QPointF(toDevice(x2), toDevice(y2)));
    m_pageUsed = true;
    return healthy();
}

bool PagedCanvas::endDocument()
{
    // Also starts the painter for a document that has no items of its own, just added pages.
    if (!begin())
        return false;
    if (!healthy())
        return false;
    const QRectF area(0, 0, m_device.width(), m_device.height());
    for (const PagePainter& page : m_pages) {
        // A fresh page is asked for when the current one is in use; otherwise the first added page
        // would leave a blank page 1 before it.
        if (m_pageUsed && !m_device.newPage())
            return fail();
        m_pageUsed = true;
        // Saving and restoring keeps one page's pen, font or transform from reaching the next.
        m_painter.save();
        const bool painted = page(m_painter, area);
        m_painter.restore();
        if (!painted || !healthy())
            return fail();
    }
    const bool sent = m_painter.end();
    m_state = sent ? State::Ended : State::Failed;
    return sent && deviceHealthy();
}

} // namespace ombrelix::report
