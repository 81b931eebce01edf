#pragma once

#include "report/pagecanvas.h"

#include <QFont>
#include <QPainter>
#include <functional>

class QPrinter;

namespace ombrelix::report {

// The families tried for a typeface, in order: the face itself, then a metric-compatible
// stand-in where one is known; a serif style hint covers the rest.
QStringList TypefaceFamilies(const QString& family);
// The report's font for a typeface at a size, with its substitutes.
QFont ReportFont(const QString& family, int points, bool bold);

// A page canvas that paints one page on a printer. The painter begins with the first operation,
// so a printer that cannot be opened reports its failure there. On any failure the job is
// aborted; a canvas destroyed before endDocument aborts its job as well.
class PrinterCanvas final : public PageCanvas {
public:
    explicit PrinterCanvas(QPrinter& printer);
    ~PrinterCanvas() override;
    PrinterCanvas(const PrinterCanvas&) = delete;
    PrinterCanvas& operator=(const PrinterCanvas&) = delete;

    bool setTypeface(const QString& family) override;
    bool setFont(int points, bool bold) override;
    bool setPenWidth(int devicePixels) override;
    bool text(int x, int y, const QString& text) override;
    bool line(int x1, int y1, int x2, int y2) override;
    bool endDocument() override;

    // Twips to the printer's device pixels.
    double toDevice(int twips) const;

    // Pages painted after the report's own, before the document ends; each call starts on a new
    // page. False from it aborts the job.
    using FollowingPages = std::function<bool(QPainter& painter, QPrinter& printer)>;
    void setFollowingPages(FollowingPages pages) { m_following = std::move(pages); }

private:
    bool begin();
    bool healthy();
    bool fail();
    // The painter's font and pen from the current typeface, size, weight and pen width.
    void applyFont();
    void applyPen();

    QPrinter& m_printer;
    QPainter m_painter;
    QString m_family = QString::fromLatin1(ReportTypeface);
    int m_points = 10;
    bool m_bold = false;
    int m_penWidth = 1;
    FollowingPages m_following;
    enum class State { Idle, Painting, Ended, Failed } m_state = State::Idle;
};

} // namespace ombrelix::report
