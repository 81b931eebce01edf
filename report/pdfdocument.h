#pragma once

#include "report/pagedcanvas.h"
#include "report/report.h"

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <optional>

namespace ombrelix::report {

// A document of the report's pages: the summary report as page 1 (none when items is empty),
// then each added page in order. Later pages (charts, evidence, uncertainty, filing) are plain
// functions painting on a QPainter, added with addPage.
struct ReportDocument {
    QList<ReportItem> items;
    QList<PagePainter> pages;
    QString title = QStringLiteral("Ombrelix summary report");

    void addPage(PagePainter page) { pages.push_back(std::move(page)); }
};

// The page layout of a report on paper: upright, with the margins a printer's PDF has by
// default (10 pt), which the report's positions are measured from.
QPageLayout ReportPageLayout(const QPageSize& paper);

// Paints the document on a canvas (a printer's, or one on a PDF writer). Whether it was sent.
bool PaintDocument(const ReportDocument& document, PagedCanvas& canvas);

// The document as the bytes of a PDF file, rendered in memory at 1200 dots per inch so that
// nothing reaches a disk before all of it is there. Nothing, with the reason in *error, when it
// could not be drawn.
std::optional<QByteArray> RenderPdf(const ReportDocument& document, const QPageLayout& layout,
                                    QString* error = nullptr, int resolution = 1200);

} // namespace ombrelix::report
