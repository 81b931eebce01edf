/*
 * Paints the report through a QPainter that opens on the printer with the first operation, and
 * tracks the job in m_state. The public operations pass through begin(), which starts the job from
 * Idle and refuses once it is Ended or Failed, then check healthy(), which turns a printer error
 * into fail(). Ended and Failed are final, so one canvas serves one print job.
 */
#include "report/printercanvas.h"

#include <QFontMetricsF>
#include <QPen>
#include <QPrinter>

namespace ombrelix::report {

QStringList TypefaceFamilies(const QString& family)
{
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

PrinterCanvas::PrinterCanvas(QPrinter& printer) : m_printer(printer) {}

PrinterCanvas::~PrinterCanvas()
{
    // The abort has to come before m_painter is destroyed, because a QPainter still active at that
    // point ends the painting itself.
    if (m_state == State::Painting)
        fail();
}

double PrinterCanvas::toDevice(int twips) const
{
    // A twip is 1/1440 inch: at 600 dots per inch, 240 twips give 240 * 600 / 1440 = 100 pixels.
    // Fractions are kept.
    return twips * m_printer.resolution() / 1440.0;
}

bool PrinterCanvas::begin()
{
    if (m_state == State::Painting)
        return true;
    if (m_state != State::Idle)
        return false;
    // Positions are relative to the printable area, as the report's layout is.
    m_printer.setFullPage(false);
    // The state is still Idle here, so fail() marks the canvas Failed without calling abort().
    if (!m_painter.begin(&m_printer))
        return fail();
    // Set before the health check below, so that a failure there aborts the job.
    m_state = State::Painting;
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    applyPen();
    applyFont();
    return healthy();
}

bool PrinterCanvas::healthy()
{
    const QPrinter::PrinterState state = m_printer.printerState();
    if (!m_painter.isActive() || state == QPrinter::Error || state == QPrinter::Aborted)
        return fail();
    return true;
}

bool PrinterCanvas::fail()
{
    // Qt's painter would send whatever is on the page when it ends; abort the job instead.
    if (m_state == State::Painting)
        m_printer.abort();
    m_state = State::Failed;
    return false;
}

void PrinterCanvas::applyFont()
{
    m_painter.setFont(ReportFont(m_family, m_points, m_bold));
}

void PrinterCanvas::applyPen()
{
    m_painter.setPen(QPen(Qt::black, m_penWidth, Qt::SolidLine, Qt::FlatCap));
}

bool PrinterCanvas::setTypeface(const QString& family)
{
    if (!begin())
        return false;
    // Stored after begin() has succeeded, so a refused call leaves the settings as they were.
    m_family = family;
    applyFont();
    return healthy();
}

bool PrinterCanvas::setFont(int points, bool bold)
{
    if (!begin())
        return false;
    m_points = points;
    m_bold = bold;
    applyFont();
    return healthy();
}

bool PrinterCanvas::setPenWidth(int devicePixels)
{
    if (!begin())
        return false;
    m_penWidth = devicePixels;
    applyPen();
    return healthy();
}

bool PrinterCanvas::text(int x, int y, const QString& text)
{
    if (!begin())
        return false;
    // QPainter places a text by its baseline; the report places it by the top of the line.
    const QFontMetricsF metrics(m_painter.font(), m_painter.device());
    // The ascent is already in device pixels, so it is added after the conversion from twips.
    m_painter.drawText(QPointF(toDevice(x), toDevice(y) + metrics.ascent()), text);
    return healthy();
}

bool PrinterCanvas::line(int x1, int y1, int x2, int y2)
{
    if (!begin())
        return false;
    m_painter.drawLine(QPointF(toDevice(x1), toDevice(y1)), QPointF(toDevice(x2), toDevice(y2)));
    return healthy();
}

bool PrinterCanvas::endDocument()
{
    if (!begin())
        return false;
    // begin() returns true at once while painting, without looking at the printer, so its state is
    // checked here.
    if (!healthy())
        return false;
    if (m_following) {
        // Saving and restoring keeps the callback's font, pen or transform changes from outliving
        // it. A failed newPage() skips the callback.
        m_painter.save();
        const bool painted = m_printer.newPage() && m_following(m_painter, m_printer);
        m_painter.restore();
        if (!painted || !healthy())
            return fail();
    }
    const bool sent = m_painter.end();
    // The painter has ended by now, so the state is set directly rather than through fail(), and
    // the destructor finds nothing left to abort.
    m_state = sent ? State::Ended : State::Failed;
    return sent && m_printer.printerState() != QPrinter::Error;
}

} // namespace ombrelix::report
