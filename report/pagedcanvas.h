#pragma once

#include "report/pagecanvas.h"

#include <QFont>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <functional>

class QPagedPaintDevice;

namespace ombrelix::report {

// The families tried for a typeface, in order: the face itself, then a metric-compatible
// stand-in where one is known; a serif style hint covers the rest.
QStringList TypefaceFamilies(const QString& family);
// The report's font for a typeface at a size, with its substitutes.
QFont ReportFont(const QString& family, int points, bool bold);

// A page after the summary report's own: it paints with the painter inside area, the printable
// area in the device's coordinates. False when it could not be painted.
using PagePainter = std::function<bool(QPainter& painter, const QRectF& area)>;

// A page canvas that paints the report on any paged device (a PDF in memory, a printer), each
// added page after it on a page of its own. The painter begins with the first operation, so a
// device that cannot be opened reports its failure there. On any failure the document is
// abandoned; a canvas destroyed before endDocument abandons it as well.
class PagedCanvas : public PageCanvas {
public:
    explicit PagedCanvas(QPagedPaintDevice& device);
    ~PagedCanvas() override;
    PagedCanvas(const PagedCanvas&) = delete;
    PagedCanvas& operator=(const PagedCanvas&) = delete;

    bool setTypeface(const QString& family) override;
    bool setFont(int points, bool bold) override;
    bool setPenWidth(int devicePixels) override;
    bool text(int x, int y, const QString& text) override;
    bool line(int x1, int y1, int x2, int y2) override;
    bool endDocument() override;

    // Twips to the device's pixels.
    double toDevice(int twips) const;

    // Adds a page to paint after the report's own, before the document ends (the first page
    // when nothing else was painted).
    void addPage(PagePainter page) { m_pages.push_back(std::move(page)); }

protected:
    // Whether the device still takes the document (a printer's service may report an error).
    virtual bool deviceHealthy() const { return true; }
    // Drops the document begun on the device (a printer aborts its job).
    virtual void abandon() {}
    // Called before the painter begins, to set up the device (a printer's page placement).
    virtual void prepare() {}
    // Abandons a document still being painted; a subclass calls it from its destructor, where
    // its own abandon() still runs.
    void cancel();

private:
    bool begin();
    bool healthy();
    bool fail();
    // The painter's font and pen from the current typeface, size, weight and pen width.
    void applyFont();
    void applyPen();

    QPagedPaintDevice& m_device;
    QPainter m_painter;
    QString m_family = QString::fromLatin1(ReportTypeface);
    int m_points = 10;
    bool m_bold = false;
    int m_penWidth = 1;
    bool m_pageUsed = false; // something is painted on the current page
    QList<PagePainter> m_pages;
    enum class State { Idle, Painting, Ended, Failed } m_state = State::Idle;
};

} // namespace ombrelix::report
