/*
 * Paints the result of an uncertainty run as one page, from the title down to two charts. The data
 * is first gathered into one set of inputs, which a painter callback then holds and hands to the
 * painting function whenever the page is drawn. That function works in points and keeps a running
 * height: each text or table reports the height it took, and the next block starts below it.
 * Conversion to device pixels happens in one small helper, so the layout is the same at any
 * resolution. The charts come last because they share whatever height the blocks above leave.
 */
#include "report/uncertaintypage.h"

#include "model/text/textnumbers.h"
#include "plot/uncertaintycharts.h"
#include "report/pdfdocument.h"

#include <QPainter>
#include <memory>

namespace ombrelix::report {

namespace {

// The page's measures, in points.
constexpr double kTitle = 14, kText = 9.5, kSmall = 8.5;
constexpr double kRow = 12;

using model::RangedInput;

// Scales points to the device's pixels.
struct Points {
    // The area is in device pixels and the scale is pixels per point, so an area 4680 pixels wide
    // for a 468-point page gives a scale of 10.
    QRectF area;
    double scale = 1;
    QRectF rect(double x, double y, double w, double h) const
    {
        return QRectF(area.topLeft() + QPointF(x, y) * scale, QSizeF(w, h) * scale);
    }
    QFont font(double points, bool bold = false) const
    {
        QFont f = ReportFont(QString::fromLatin1(ReportTypeface), 10, bold);
        // The size is set in pixels, which replaces the 10 passed above and ties the text to the
        // same scale as the boxes. Adding 0.5 rounds to nearest: 9.5 points at scale 10 give 95
        // pixels. The floor of 1 is needed because Qt accepts only pixel sizes above zero.
        f.setPixelSize(std::max(1, int(points * scale + 0.5)));
        return f;
    }
};

// A text in a box of the page; the height it took, in points.
double Text(QPainter& p, const Points& pt, double x, double y, double w, double points, bool bold,
            const QString& text)
{
    p.setFont(pt.font(points, bold));
    // The 400 points are room to wrap in, not the height reported.
    const QRectF box = pt.rect(x, y, w, 400);
    // Measured with the font, box and flags of the drawing below, so both wrap alike; a change to
    // one must be made to the other, or the following blocks shift.
    const QRectF used = p.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return used.height() / pt.scale;
}

// A table of rows of cells at the given column offsets; its height in points.
double Table(QPainter& p, const Points& pt, double y, const std::vector<double>& columns,
             double width, const QList<QStringList>& rows)
{
    for (int r = 0; r < rows.size(); ++r) {
        p.setFont(pt.font(kSmall, r == 0));
        // A row may have fewer cells than there are columns, and cells beyond the last column are
        // dropped.
        for (int c = 0; c < rows[r].size() && c < int(columns.size()); ++c) {
            // A cell ends 4 points before the next column, the last one 4 points before the
            // table's width: offsets 0, 170 and 250 in a width of 500 give cells 166, 76 and 246
            // points wide.
            const double right = c + 1 < int(columns.size()) ? columns[std::size_t(c) + 1] : width;
            p.drawText(pt.rect(columns[std::size_t(c)], y + r * kRow,
                               right - columns[std::size_t(c)] - 4, kRow),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, rows[r][c]);
        }
        // Row 0 is the heading: bold, with a line between it and row 1.
        if (r == 0) {
            p.drawLine(pt.rect(0, y + kRow, width, 0).topLeft(),
                       pt.rect(0, y + kRow, width, 0).topRight());
        }
    }
    // Cells are single-line, so the height depends on the row count alone: three rows take 36
    // points.
    return rows.size() * kRow;
}

QString Corner(const model::UncertaintyResult& r, std::uint32_t corner)
{
    // Bit i of the corner stands for the i-th entry of the ranged list, not for the input's enum
    // value. With two ranged inputs, corner 2 (binary 10) reads as the first low and the second
    // high.
    QStringList ends;
    for (std::size_t i = 0; i < r.ranged.size(); ++i)
        ends << QStringLiteral("%1 %2").arg(model::InputKey(r.ranged[i]),
                                            (corner >> i & 1) ? QStringLiteral("high")
                                                              : QStringLiteral("low"));
    return ends.join(QStringLiteral(", "));
}

} // namespace

UncertaintyPageInputs UncertaintyPageOf(const model::UncertaintyEngine& engine,
                                        model::UncertaintyResult result, const QLocale& locale)
{
    // Ranges, likely values and units are read from the engine now, so it must still hold the
    // inputs the result was computed from, or the tables would contradict each other.
    UncertaintyPageInputs in;
    in.result = std::move(result);
    in.ranges = engine.ranges();
    in.likely = engine.likely();
    for (int i = 0; i < model::kRangedInputCount; ++i)
        in.units[std::size_t(i)] = engine.unitOf(RangedInput(i));
    in.locale = locale;
    return in;
}

bool PaintUncertaintyPage(QPainter& p, const QRectF& area, const UncertaintyPageInputs& in,
                          QSizeF size)
{
    // The width alone sets the scale, for heights too, so the point size needs a non-zero width
    // and should have the area's proportions.
    const Points pt{area, area.width() / size.width()};
    const model::UncertaintyResult& r = in.result;
    const QLocale& loc = in.locale;
    const double w = size.width();
    const auto date = [&](QDate d) { return model::LongDateText(d, loc); };
    // Years come in tenths: 125 prints as 12.5 in the locale's form.
    const auto years = [&](int t) { return model::NumberText(double(t) / 10.0, loc); };
    const QString none = QStringLiteral("-");
    p.save();
    p.setPen(Qt::black);

    double y = 0;
    y += Text(p, pt, 0, y, w, kTitle, true,
              QStringLiteral("How far the results move within the inputs' ranges")) +
         6;
    y += Text(p, pt, 0, y, w, kText, true,
              QStringLiteral("The band below is the spread of the results from the ranges "
                             "entered, under this model and its assumptions; it is not a "
                             "confidence in the model itself.")) +
         4;
    QString summary =
        QStringLiteral("%1 Latin-hypercube draws from seed %2, each input from a triangular "
                       "distribution on its low, likely and high value (in logarithms for the "
                       "velocity and the conductivity), each draw a RUN of the values drawn: "
                       "%3 accepted, %4 refused")
            .arg(r.draws)
            .arg(r.seed)
            .arg(r.draws - r.refusedDraws)
            .arg(r.refusedDraws);
    QStringList reasons;
    // Only reasons that occurred are listed, with the underscores of their keys turned into
    // spaces.
    for (int i = 0; i < model::kDrawRefusalCount; ++i)
        if (const int n = r.refusedBy[std::size_t(i)])
            reasons << QStringLiteral("%1: %2")
                           .arg(model::RefusalKey(model::DrawRefusal(i)).replace(u'_', u' '))
                           .arg(n);
    // The full stop is added after this, so that the bracketed reasons stay inside the sentence.
    if (!reasons.isEmpty())
        summary += QStringLiteral(" (") + reasons.join(QStringLiteral(", ")) + u')';
    summary += u'.';
    y += Text(p, pt, 0, y, w, kText, false, summary) + 6;

    // The ranges against the boxes' values.
    QList<QStringList> ranges{{QStringLiteral("Input"), QStringLiteral("Low"),
                               QStringLiteral("Box"), QStringLiteral("High"),
                               QStringLiteral("Unit")}};
    for (RangedInput input : r.ranged) {
        // Each input in the result's ranged list must have an entry in the ranges, since the
        // lookup is dereferenced directly.
        const model::InputRange& range = *model::RangeOf(in.ranges, input);
        ranges << QStringList{model::InputName(input), model::NumberText(range.low, loc),
                              model::NumberText(in.likely[std::size_t(input)], loc),
                              model::NumberText(range.high, loc), in.units[std::size_t(input)]};
    }
    if (r.ranged.empty())
        ranges << QStringList{
            QStringLiteral("No input has a range: every draw is the likely case.")};
    y += Table(p, pt, y, {0, 170, 250, 330, 410}, w, ranges) + 8;

    // The band.
    const auto intBand = [&](const QString& head, const std::optional<model::Band<int>>& b) {
        // A missing band still gives a full row, with dashes for its five values.
        return b ? QStringList{head,
                               QString::number(b->p5),
                               QString::number(b->p50),
                               QString::number(b->p95),
                               QString::number(b->min),
                               QString::number(b->max)}
                 : QStringList{head, none, none, none, none, none};
    };
    QList<QStringList> band{{QString(), QStringLiteral("P5"), QStringLiteral("P50"),
                             QStringLiteral("P95"), QStringLiteral("Smallest"),
                             QStringLiteral("Largest")},
                            intBand(QStringLiteral("Length (ft)"), r.lengthFt),
                            intBand(QStringLiteral("Width (ft)"), r.widthFt)};
    const auto& t = r.yearsLeftTenths;
    band << (t ? QStringList{QStringLiteral("Years left"), years(t->p5), years(t->p50),
                             years(t->p95), years(t->min), years(t->max)}
               : QStringList{QStringLiteral("Years left"), none, none, none, none, none});
    const auto& e = r.expiration;
    band << (e ? QStringList{QStringLiteral("Expiration date"), date(e->p5), date(e->p50),
                             date(e->p95), date(e->min), date(e->max)}
               : QStringList{QStringLiteral("Expiration date"), none, none, none, none, none});
    y += Table(p, pt, y, {0, 100, 190, 280, 370, 460}, w, band) + 4;
    y += Text(p, pt, 0, y, w, kSmall, false,
              QStringLiteral("P5, P50 and P95: the values of rank 1 + round(q (n - 1)) among the "
                             "n sorted accepted draws, without interpolation.")) +
         8;

    // The corners.
    QList<QStringList> corners{{QStringLiteral("Among the %1 corners (%2 refused)")
                                    .arg(r.cornerRuns)
                                    .arg(r.refusedCorners),
                                QStringLiteral("Value"), QStringLiteral("At the corner")}};
    // Unlike the band, a missing corner result leaves its two rows out; length and expiration are
    // tested separately.
    if (r.cornerLength) {
        corners << QStringList{QStringLiteral("Shortest length (ft)"),
                               QString::number(r.cornerLength->min),
                               Corner(r, r.cornerLength->minCorner)}
                << QStringList{QStringLiteral("Longest length (ft)"),
                               QString::number(r.cornerLength->max),
                               Corner(r, r.cornerLength->maxCorner)};
    }
    if (r.cornerExpiration) {
        corners << QStringList{QStringLiteral("Earliest expiration"), date(r.cornerExpiration->min),
                               Corner(r, r.cornerExpiration->minCorner)}
                << QStringList{QStringLiteral("Latest expiration"), date(r.cornerExpiration->max),
                               Corner(r, r.cornerExpiration->maxCorner)};
    }
    y += Table(p, pt, y, {0, 170, 250}, w, corners) + 10;

    // The charts share what is left: the band's dates above the tornado.
    const plot::UncertaintyCharts charts = plot::BuildUncertaintyCharts(r, in.units, loc);
    // With 700 points of page and 460 used, 240 are left and each chart gets 120. At 120 or less
    // in total neither chart is drawn.
    const double left = size.height() - y;
    if (left > 120) {
        const double h = left / 2;
        plot::DrawChart(p, charts.expiration, pt.rect(0, y, w, h));
        plot::DrawChart(p, charts.tornado, pt.rect(0, y + h, w, h));
    }
    p.restore();
    return p.isActive();
}

PagePainter UncertaintyPage(UncertaintyPageInputs inputs, QSizeF areaPoints)
{
    // Copies of the callback share this one constant set of inputs, which lives as long as any of
    // them, so the page can be painted repeatedly after the caller's data is gone.
    auto held = std::make_shared<const UncertaintyPageInputs>(std::move(inputs));
    return [held, areaPoints](QPainter& painter, const QRectF& area) {
        return PaintUncertaintyPage(painter, area, *held, areaPoints);
    };
}

} // namespace ombrelix::report
