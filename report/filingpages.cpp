/*
 * Paints the filing's pages from page 2 on and words the facts printed on them. FilingPages copies
 * the report once and returns a callback for each page, in the order fact sheet, map, charts,
 * extra pages, method; FilingDocument sets them beside the report items. Each callback paints the
 * numbered header, then its body in the area that starts kFilingHeaderPoints lower. A page's
 * number follows from its place in the list, with the summary report counted as page 1, so pages
 * must be appended in print order and FilingPageCount must be changed along with them.
 */
#include "report/filingpages.h"

#include "model/text/textnumbers.h"
#include "report/chartspage.h"
#include "report/pagedcanvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <memory>

namespace ombrelix::report {

namespace {

const QString kFactSheetTitle = QStringLiteral("CEA fact sheet");
const QString kMapTitle = QStringLiteral("CEA boundary, north up");
const QString kChartsTitle = QStringLiteral("Plume charts");
const QString kMethodTitle = QStringLiteral("Method and assumptions");

// The device pixels of one point on the painter's device.
double PointPx(const QPainter& painter)
{
    // At 144 dots per inch a point is 2 pixels, so a gap of 10 points takes 20. Gaps and pen
    // widths go through this to print at the same size at any resolution.
    return painter.device()->logicalDpiY() / 72.0;
}

QString Number(double v, int decimals, const QLocale& locale)
{
    return locale.toString(v, 'f', decimals);
}

QString Feet(double v, const QLocale& locale)
{
    return Number(v, 1, locale) + QStringLiteral(" ft");
}

QString Ppb(double v, const QLocale& locale)
{
    // Below 10 two decimals are shown, from 10 on none: 4.5 reads "4.50 ppb" and 70 reads "70
    // ppb". The choice is made before rounding, so 9.996 reads "10.00 ppb".
    return locale.toString(v, 'f', v < 10 ? 2 : 0) + QStringLiteral(" ppb");
}

QString Coordinate(const CeaFacts& f, double v, const QLocale& locale)
{
    // Degrees need more decimals than lengths: the seventh decimal of a degree of latitude is
    // about a centimetre on the ground.
    return f.geographic ? Number(v, 7, locale) : Number(v, 2, locale);
}

// The page's title below the header; the area left under it.
QRectF PaintTitle(QPainter& painter, const QRectF& area, const QString& title)
{
    const QFont font = ReportFont(QString::fromLatin1(ReportTypeface), 16, true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The metrics are taken for the painter's device, because the font is sized in points and its
    // height in pixels differs between a screen and a printer.
    const QFontMetricsF fm(font, painter.device());
    painter.drawText(QRectF(area.left(), area.top(), area.width(), fm.height()),
                     Qt::AlignLeft | Qt::AlignTop, title);
    // The title's height and a gap of 10 points are taken off the top. The black pen set above
    // stays on the painter, and the fact sheet and the method text are drawn with it.
    const double below = fm.height() + 10 * PointPx(painter);
    return area.adjusted(0, below, 0, 0);
}

// Paragraphs set in the area from its top with a blank half line between; the height used.
double PaintParagraphs(QPainter& painter, const QRectF& area, const QStringList& paragraphs,
                       int points)
{
    const QFont font = ReportFont(QString::fromLatin1(ReportTypeface), points, false);
    painter.setFont(font);
    const QFontMetricsF fm(font, painter.device());
    double y = area.top();
    for (const QString& text : paragraphs) {
        // Each paragraph may use all the height still left. drawText reports through used how much
        // it took after wrapping, and the next paragraph starts from there.
        const QRectF box(area.left(), y, area.width(), area.bottom() - y);
        QRectF used;
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &used);
        y += used.height() + fm.height() * 0.5;
    }
    // The half line after the last paragraph is included, so a caller that goes on below it
    // already has its gap.
    return y - area.top();
}

} // namespace

QString BoundaryName(model::CeaBoundary boundary)
{
    // There is no default case, so a compiler can warn when a boundary is added without a text; a
    // value outside the three gets an empty string.
    switch (boundary) {
    case model::CeaBoundary::Cea:
        return QStringLiteral("the rectangle from the source along the flow that holds both the "
                              "reported plume and the model's envelope");
    case model::CeaBoundary::Envelope:
        return QStringLiteral("the model's envelope of the action level over all times");
    case model::CeaBoundary::Reported:
        return QStringLiteral("the reported length x width rectangle");
    }
    return {};
}

QString LatitudeText(double degrees, const QLocale& locale)
{
    // The sign becomes a letter: -40.5 reads "40.500000° S". Zero counts as north.
    return Number(std::abs(degrees), 6, locale) + QStringLiteral("\u00B0 ") +
           (degrees < 0 ? QStringLiteral("S") : QStringLiteral("N"));
}

QString LongitudeText(double degrees, const QLocale& locale)
{
    // West is negative: -74.25 reads "74.250000° W". Zero counts as east.
    return Number(std::abs(degrees), 6, locale) + QStringLiteral("\u00B0 ") +
           (degrees < 0 ? QStringLiteral("W") : QStringLiteral("E"));
}

std::vector<std::pair<QString, QString>> FactSheetLines(const CeaFacts& f, const QLocale& locale,
                                                        model::UnitSystem units)
{
    // Under metric units a length or an area is stated in metres or hectares, with the feet or
    // acres the state takes beside it.
    const model::Measures m(units, locale);
    // Under metric units the feet follow in brackets, so a length of 100 feet ends in "(100.0
    // ft)"; otherwise "100.0 ft" stands alone.
    const auto length = [&](double feet) {
        return m.metric() ? m.lengthText(feet) + QStringLiteral(" (") + Feet(feet, locale) + u')'
                          : Feet(feet, locale);
    };
    // Unlike a length, a concentration is given in one form only, without the ppb text beside the
    // metric one.
    const auto concentration = [&](double ppb) {
        return m.metric() ? m.concentrationText(ppb) : Ppb(ppb, locale);
    };
    // A list of pairs rather than a map, because the fact sheet prints the lines in the order in
    // which they are added.
    std::vector<std::pair<QString, QString>> lines;
    auto add = [&lines](const QString& label, const QString& value) {
        lines.emplace_back(label, value);
    };
    add(QStringLiteral("Contaminant"), f.contaminant);
    add(QStringLiteral("Highest concentration"), concentration(f.highestPpb));
    add(QStringLiteral("Action level"), concentration(f.actionLevelPpb));
    add(QStringLiteral("CEA boundary"), BoundaryName(f.boundary));
    add(QStringLiteral("Length"), length(f.lengthFt));
    add(QStringLiteral("Width"), length(f.widthFt));
    // An acre is 43,560 square feet, so 1.5 acres gives "1.500 acres" and 65,340 square feet.
    // Under metric units this whole text goes in brackets after the metric area.
    const QString acres =
        QStringLiteral("%1 acres (%2 sq ft)")
            .arg(Number(f.areaAcres, 3, locale), Number(f.areaAcres * 43560.0, 0, locale));
    add(QStringLiteral("Area"),
        m.metric() ? m.areaText(f.areaAcres, 3) + QStringLiteral(" (") + acres + u')' : acres);
    // The test is whether a depth is present, not its value, so a depth of 0 prints as "0.0 ft"
    // and not as "not given".
    add(QStringLiteral("Depth"), f.depthFt ? length(*f.depthFt) : QStringLiteral("not given"));
    add(QStringLiteral("Start date"), model::LongDateText(f.startDate, locale));
    add(QStringLiteral("Expiration date"),
        f.expiration ? model::LongDateText(*f.expiration, locale) : QStringLiteral("none"));
    // Both parts must be present. The chained arg calls fill the places from the lowest number up,
    // so they must stay in this order; 1 and 0 read "1 year 0 months".
    if (f.durationYears && f.durationMonths)
        add(QStringLiteral("Duration"),
            QStringLiteral("%1 %2 %3 %4")
                .arg(*f.durationYears)
                .arg(*f.durationYears == 1 ? QStringLiteral("year") : QStringLiteral("years"))
                .arg(*f.durationMonths)
                .arg(*f.durationMonths == 1 ? QStringLiteral("month") : QStringLiteral("months")));
    else
        add(QStringLiteral("Duration"), QStringLiteral("none (no expiration date)"));
    // Passing the three strings in one arg call fills all places in a single pass, so a percent
    // sign with a digit inside a system name is not taken for a place to fill, as it could be in
    // chained calls.
    add(QStringLiteral("Coordinate system"),
        QStringLiteral("%1 (%2), %3").arg(f.systemName, f.systemCode, f.unit));
    // Corners are numbered from 1, and the east value (x) is printed before the north value (y),
    // each with the name its axis has in this system.
    for (size_t i = 0; i < f.corners.size(); ++i)
        add(QStringLiteral("Corner %1").arg(i + 1),
            QStringLiteral("%1 %2, %3 %4")
                .arg(f.eastName, Coordinate(f, f.corners[i].x(), locale), f.northName,
                     Coordinate(f, f.corners[i].y(), locale)));
    // The corners above are those of a rectangle, while this boundary is a ring with its own
    // vertices, so the extra line keeps a reader from taking the corners for the boundary itself.
    if (f.boundary == model::CeaBoundary::Envelope)
        add(QStringLiteral("Corners"),
            QStringLiteral("of the flow-aligned rectangle around the envelope; the envelope's "
                           "own ring has %1 vertices")
                .arg(f.vertexCount));
    add(QStringLiteral("Source latitude"), LatitudeText(f.latitudeDeg, locale));
    add(QStringLiteral("Source longitude"), LongitudeText(f.longitudeDeg, locale));
    // Six significant digits without trailing zeros: 45 reads "45°" and 45.25 reads "45.25°".
    add(QStringLiteral("Flow azimuth"), QStringLiteral("%1\u00B0 clockwise from true north")
                                            .arg(locale.toString(f.flowAzimuthDeg, 'g', 6)));
    add(QStringLiteral("Transformation"), f.operation);
    // The missing value is tested first because the next test reads it. Zero has its own wording,
    // so it is not printed as "0 m".
    add(QStringLiteral("Its accuracy"),
        !f.accuracyM          ? QStringLiteral("not known to PROJ")
        : *f.accuracyM == 0.0 ? QStringLiteral("exact (no change of datum)")
                              : QStringLiteral("%1 m").arg(locale.toString(*f.accuracyM, 'g', 4)));
    return lines;
}

QStringList MethodParagraphs(const QString& version)
{
    // The paragraphs state the model's rules in words, such as a width of 0.4 times the length
    // (500 ft long, 200 ft wide). A change to those rules must be carried over here by hand.
    return {
        QStringLiteral(
            "The model. The plume is computed with the analytical solution of the "
            "advection/dispersion equation for an instantaneous (slug) release in two-dimensional "
            "horizontal flow, with both dispersivities proportional to the distance from the "
            "source. From it come the maximum distance downgradient of the source at which the "
            "plume exceeds the action level, the plume's maximum width (0.4 times its length), and "
            "the date until which it stays above the action level: the expiration date of the "
            "classification exception area."),
        QStringLiteral(
            "Its calibration on one well. The model is calibrated on one monitoring well: its "
            "distance from the source, the highest concentration ever measured there with its "
            "date, and the most recent concentration with its date, together with the "
            "ground-water velocity (entered directly, or computed from hydraulic conductivity, "
            "hydraulic gradient and porosity). The reliability of the calibration is printed on "
            "the summary report."),
        QStringLiteral(
            "The boundary. The reported length and width come from the program's rules; the "
            "envelope is the area the model's plume covers above the action level at some time. "
            "The CEA boundary is drawn in a local projection centred on the source and "
            "transformed by PROJ, with its installed data only, into the coordinate system "
            "named on the fact sheet."),
        QStringLiteral(
            "Conditions under which it holds. The estimates are deliberately conservative: a "
            "potential worst case, not a prediction of the site's actual data, so most real "
            "plumes will be smaller and shorter. They hold only when all sources have been found "
            "and removed, no further active remediation takes place, the contaminant neither "
            "degrades significantly nor adsorbs to the soil, and the calibration well shows a "
            "peak followed by a decreasing trend. The model assumes a horizontal, homogeneous "
            "aquifer, a constant velocity and dispersion proportional to the velocity. It "
            "underestimates a plume fed by a long-term source, and one calibrated on a well far "
            "off the plume's centre line; the well should be at least 50 feet downgradient of "
            "the source. It does not replace delineating the plume and documenting its decrease "
            "by sampling."),
        QStringLiteral("The software. Ombrelix %1, an advection/dispersion model for MTBE and TBA "
                       "plumes; free software under the MIT licence.")
            .arg(version),
    };
}

QSizeF FilingBodyPoints(QSizeF areaPoints)
{
    // Only the height shrinks, by the same kFilingHeaderPoints that FilingPages leaves above a
    // body. A page laid out for this size therefore matches the area of an extra page without a
    // title; a title takes its height from it as well.
    return {areaPoints.width(), areaPoints.height() - kFilingHeaderPoints};
}

// FilingPages returns one page fewer than this, as the summary report is counted here but not
// painted there. With two extra pages the count is 7.
int FilingPageCount(const FilingReport& report)
{
    // The summary report, the fact sheet, the map, the charts, the extra pages, the method.
    return 5 + int(report.extraPages.size());
}

QString FilingPageNumber(int page, int count)
{
    return QStringLiteral("Page %1 of %2").arg(page).arg(count);
}

void PaintFilingHeader(QPainter& painter, const QRectF& area, const FilingHeader& header, int page,
                       int count, const QLocale& locale)
{
    const QFont font = ReportFont(QString::fromLatin1(ReportTypeface), 9, false);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF fm(font, painter.device());
    const QRectF line1(area.left(), area.top(), area.width(), fm.height());
    const QRectF line2 = line1.translated(0, fm.height());
    // A name of nothing but spaces counts as empty and gets the placeholder, so the header keeps
    // its two lines on each page.
    const QString site = header.siteName.trimmed().isEmpty() ? QStringLiteral("(no site name)")
                                                             : header.siteName.trimmed();
    const QString caseNo = header.caseNumber.trimmed().isEmpty()
                               ? QStringLiteral("Case No. (none)")
                               : QStringLiteral("Case No. ") + header.caseNumber.trimmed();
    const QString right = FilingPageNumber(page, count);
    // The page number's width and 12 points more are kept free at the right; the site's name is
    // both cut and boxed to what remains.
    const double rightWidth = fm.horizontalAdvance(right) + 12 * PointPx(painter);
    // A long site name is elided rather than run under the page number.
    painter.drawText(line1.adjusted(0, 0, -rightWidth, 0), Qt::AlignLeft | Qt::AlignTop,
                     fm.elidedText(site, Qt::ElideRight, line1.width() - rightWidth));
    painter.drawText(line1, Qt::AlignRight | Qt::AlignTop, right);
    painter.drawText(line2, Qt::AlignLeft | Qt::AlignTop, caseNo);
    painter.drawText(line2, Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Prepared %1 with Ombrelix %2")
                         .arg(model::LongDateText(header.prepared, locale), header.version));
    // The rule lies 3 points below the second line. The body starts at the fixed
    // kFilingHeaderPoints and not at this rule, so a larger font or gap here may need that
    // constant raised.
    const double y = line2.bottom() + 3 * PointPx(painter);
    painter.setPen(QPen(Qt::black, 0.75 * PointPx(painter)));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
}

void PaintFactSheet(QPainter& painter, const QRectF& area, const CeaFacts& facts,
                    const QLocale& locale, model::UnitSystem units)
{
    QRectF rest = PaintTitle(painter, area, kFactSheetTitle);
    const double used = PaintParagraphs(
        painter, rest,
        {QStringLiteral("This filing covers the site's contaminant, %1, only; its boundary is the "
                        "one named \"CEA boundary\" on the map.")
             .arg(facts.contaminant)},
        10);
    // The table starts below the introduction, whose returned height already includes the gap.
    rest.setTop(rest.top() + used);

    const QFont bold = ReportFont(QString::fromLatin1(ReportTypeface), 10, true);
    const QFont plain = ReportFont(QString::fromLatin1(ReportTypeface), 10, false);
    const QFontMetricsF fm(plain, painter.device());
    const auto lines = FactSheetLines(facts, locale, units);
    double labelWidth = 0;
    // Labels are drawn in bold, so their column is measured in bold too; the plain font's narrower
    // widths could let a label run past its box. The widest label and 14 points set the column for
    // all rows.
    const QFontMetricsF bfm(bold, painter.device());
    for (const auto& [label, value] : lines)
        labelWidth = std::max(labelWidth, bfm.horizontalAdvance(label));
    labelWidth += 14 * PointPx(painter);
    double y = rest.top();
    for (const auto& [label, value] : lines) {
        painter.setFont(bold);
        painter.drawText(QRectF(rest.left(), y, labelWidth, fm.height()),
                         Qt::AlignLeft | Qt::AlignTop, label);
        painter.setFont(plain);
        // The value must be drawn before y moves, as only drawing it tells how many lines it
        // wrapped to. With a line height of 20 pixels, a one-line row takes 26 and a value 40 high
        // takes 46.
        QRectF usedValue;
        painter.drawText(
            QRectF(rest.left() + labelWidth, y, rest.width() - labelWidth, rest.bottom() - y),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, value, &usedValue);
        y += std::max(fm.height(), usedValue.height()) + fm.height() * 0.3;
    }
}

void PaintMethodPage(QPainter& painter, const QRectF& area, const QString& version)
{
    const QRectF rest = PaintTitle(painter, area, kMethodTitle);
    // Nothing follows the paragraphs on this page, so the height they return is not used.
    PaintParagraphs(painter, rest, MethodParagraphs(version), 11);
}

QList<PagePainter> FilingPages(const FilingReport& report)
{
    // Each page holds its own copy of what it paints, as the document outlives the caller's.
    auto shared = std::make_shared<const FilingReport>(report);
    // The total is fixed before the first page is made, so each header shows the same number of
    // pages.
    const int count = FilingPageCount(report);
    QList<PagePainter> pages;
    // A page: its header, then its body below it; false when the painter stopped.
    auto page = [&pages, shared, count](std::function<void(QPainter&, const QRectF&)> body) {
        // Taken from the list's length before the page is appended: the first page gets 2. With
        // two extra pages the fact sheet is 2, the map 3, the charts 4, the extra pages 5 and 6,
        // and the method 7, equal to the count.
        const int number = int(pages.size()) + 2;
        pages.push_back([shared, count, number, body](QPainter& painter, const QRectF& area) {
            // The header sets its own font and pen; saving and restoring around it lets the body
            // start from the state the painter came with, and the second pair does the same for
            // whatever paints next.
            painter.save();
            PaintFilingHeader(painter, area, shared->header, number, count, shared->locale);
            painter.restore();
            const double pt = painter.device()->logicalDpiY() / 72.0;
            painter.save();
            body(painter, area.adjusted(0, kFilingHeaderPoints * pt, 0, 0));
            painter.restore();
            return painter.isActive();
        });
    };
    page([shared](QPainter& p, const QRectF& body) {
        PaintFactSheet(p, body, shared->facts, shared->locale, shared->units);
    });
    page([shared](QPainter& p, const QRectF& body) {
        // PaintTitle runs first, as its result is the argument: it draws the title and hands the
        // chart the area below.
        plot::DrawChart(p, shared->northUpMap, PaintTitle(p, body, kMapTitle));
    });
    page([shared](QPainter& p, const QRectF& body) {
        PaintChartsPage(p, PaintTitle(p, body, kChartsTitle), shared->charts);
    });
    // Extra pages are not passed to the lambda above, because its bodies return nothing, while an
    // extra page's painter reports whether it succeeded and that must reach the document.
    for (size_t i = 0; i < shared->extraPages.size(); ++i) {
        const int number = int(pages.size()) + 2;
        pages.push_back([shared, count, number, i](QPainter& painter, const QRectF& area) {
            // The reference stays valid because the callback holds shared, which owns the extra
            // pages.
            const FilingExtraPage& extra = shared->extraPages[i];
            painter.save();
            PaintFilingHeader(painter, area, shared->header, number, count, shared->locale);
            painter.restore();
            const double pt = painter.device()->logicalDpiY() / 72.0;
            const QRectF body = area.adjusted(0, kFilingHeaderPoints * pt, 0, 0);
            painter.save();
            // Without a title the extra page gets the whole body, with no gap kept for one.
            const QRectF inner =
                extra.title.isEmpty() ? body : PaintTitle(painter, body, extra.title);
            // An empty paint function is not called and counts as painted, so such a page shows
            // just its header and any title. A false result is kept until after restore, so the
            // painter's state is put back on failure too.
            const bool painted = !extra.paint || extra.paint(painter, inner);
            painter.restore();
            return painted && painter.isActive();
        });
    }
    page([shared](QPainter& p, const QRectF& body) {
        PaintMethodPage(p, body, shared->header.version);
    });
    return pages;
}

// The items are passed on unchanged and their length is not measured; the pages made from the
// report are numbered from 2 whatever the items hold.
ReportDocument FilingDocument(const QList<ReportItem>& items, const FilingReport& report)
{
    ReportDocument document;
    document.items = items;
    document.pages = FilingPages(report);
    document.title = QStringLiteral("Ombrelix CEA filing");
    return document;
}

} // namespace ombrelix::report
