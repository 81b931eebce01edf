/*
 * Collects one well's samples of one contaminant with the trend and checks computed for them, and
 * paints them as printed pages. EvidenceOfSite builds the inputs, or nothing when no sample
 * matches; EvidencePages wraps them in one callback per page, and each callback runs
 * PaintEvidencePage. Positions are worked out in points on a page of areaPoints, and Points turns
 * them into device pixels. The page count and the rows on a page both come from RowsPerPage, so
 * counting and painting must be given the same areaPoints.
 */
#include "report/evidencepage.h"

#include "model/history/calibration.h"
#include "model/history/evidencetexts.h"
#include "model/text/textnumbers.h"
#include "report/pdfdocument.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <algorithm>
#include <memory>

namespace ombrelix::report {

namespace {

// The page's measures, in points.
constexpr double kTitle = 14, kText = 10, kSmall = 9;
constexpr double kLine = 13.5, kRow = 12.5;
constexpr double kTableTop = 48; // the samples table's first row below its page's top

// Rows of samples on a continuation page, and on the first one when the chart leaves room.
int RowsPerPage(QSizeF area)
{
    // One row's height stays blank at the bottom: a 700 point page gives (700 - 48 - 12.5) / 12.5
    // = 51.16, so 51 rows. The minimum of 1 keeps SamplePages from dividing by zero on a very low
    // page.
    return std::max(1, int((area.height() - kTableTop - kRow) / kRow));
}

// Scales points to the device's pixels.
struct Points {
    QRectF area;
    double scale = 1;
    QPointF at(double x, double y) const { return area.topLeft() + QPointF(x, y) * scale; }
    QRectF rect(double x, double y, double w, double h) const
    {
        return QRectF(at(x, y), QSizeF(w, h) * scale);
    }
    QFont font(double points, bool bold = false) const
    {
        QFont f = ReportFont(QString::fromLatin1(ReportTypeface), 10, bold);
        // The pixel size replaces the 10 points asked for above and rounds to the nearest pixel: 9
        // points at a scale of 2.5 is 22.5, so 23. Qt refuses a pixel size of zero, hence the
        // minimum of 1.
        f.setPixelSize(std::max(1, int(points * scale + 0.5)));
        return f;
    }
};

// Wraps the text in a box three lines high from (x, y), all in points. It does not tell the height
// used, so the callers move y on themselves.
void Text(QPainter& p, const Points& pt, double x, double y, double w, double points, bool bold,
          const QString& text, int flags = Qt::AlignLeft | Qt::AlignTop)
{
    p.setFont(pt.font(points, bold));
    p.drawText(pt.rect(x, y, w, kLine * 3), flags | Qt::TextWordWrap, text);
}

QString SampleResult(const model::HistorySample& s, const QLocale& locale)
{
    // Digit grouping is switched off on a copy of the locale, and the shortest form that keeps the
    // value is used: 1200 detected reads "1200 ppb", a non-detect of 0.5 reads "< 0.5 ppb".
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    const QString number = plain.toString(s.ppb, 'g', QLocale::FloatingPointShortest);
    return (s.detected ? number : QStringLiteral("< ") + number) + QStringLiteral(" ppb");
}

QString ContaminantName(model::Contaminant c)
{
    return c == model::Contaminant::Mtbe ? QStringLiteral("MTBE") : QStringLiteral("TBA");
}

void PaintFirstPage(QPainter& p, const Points& pt, const EvidencePageInputs& in, QSizeF size)
{
    const double w = size.width();
    double y = 0;
    Text(p, pt, 0, y, w, kTitle, true, QStringLiteral("Evidence from the monitoring history"));
    y += kTitle * 1.8;
    Text(p, pt, 0, y, w, kText, false,
         model::TrendSummaryText(in.well, in.contaminant, in.trend, in.locale));
    y += kLine;
    Text(p, pt, 0, y, w, kText, true, model::TrendVerdictSentence(in.trend));
    y += kLine * 1.6;

    Text(p, pt, 0, y, w, kText, true, QStringLiteral("Trend statistics"));
    y += kLine;
    for (const model::EvidenceLine& line : model::TrendStatisticsLines(in.trend, in.locale)) {
        Text(p, pt, 12, y, 230, kSmall, false, line.label);
        Text(p, pt, 250, y, w - 250, kSmall, false, line.value);
        y += kRow;
    }
    y += kLine * 0.6;
    Text(p, pt, 0, y, w, kText, true,
         QStringLiteral("Checks of the model's preconditions, from the highest result on"));
    y += kLine;
    // The checks are measured in the font that Text draws them with. Its size is in pixels, so the
    // advances are too, and the width in points is multiplied by pt.scale before they are
    // compared.
    p.setFont(pt.font(kSmall));
    const QFontMetricsF metrics(p.font());
    for (const model::HistoryCheck& check : in.checks) {
        const QString line = model::CheckResultText(check) + QStringLiteral(": ") + check.text;
        Text(p, pt, 12, y, w - 12, kSmall, false, line);
        // A check too long for one line takes two.
        y += metrics.horizontalAdvance(line) > (w - 12) * pt.scale ? 2 * kRow : kRow;
    }
    y += kLine * 0.6;
    if (in.chart) {
        // The chart gets whatever height the text above has left; at 120 points or less it is not
        // drawn.
        const double h = size.height() - y;
        if (h > 120)
            plot::DrawChart(p, *in.chart, pt.rect(0, y, w, h));
    } else {
        Text(p, pt, 0, y, w, kSmall, false,
             QStringLiteral("No RUN belongs to the inputs shown, so the model is not drawn beside "
                            "the samples."));
    }
}

void PaintSamplesPage(QPainter& p, const Points& pt, const EvidencePageInputs& in, QSizeF size,
                      int page, int pages)
{
    const double w = size.width();
    const QString title =
        QStringLiteral("Samples of %1, %2").arg(in.well, ContaminantName(in.contaminant));
    // The numbers in the title count the sample pages alone, with page starting from 0; a single
    // page carries no number.
    Text(p, pt, 0, 0, w, kText + 1, true,
         pages > 1 ? QStringLiteral("%1 (%2 of %3)").arg(title).arg(page + 1).arg(pages) : title);
    const double columns[] = {0, 130, 260, 370};
    const QString headers[] = {QStringLiteral("Date"), QStringLiteral("Result"),
                               QStringLiteral("Kind"), QStringLiteral("Calibration")};
    double y = kTableTop - kRow;
    for (int c = 0; c < 4; ++c)
        Text(p, pt, columns[c], y, 120, kSmall, true, headers[c]);
    // Half a point thick, but at least one device pixel so that the rule does not vanish at a
    // small scale.
    p.setPen(QPen(Qt::black, std::max(1.0, 0.5 * pt.scale)));
    p.drawLine(pt.at(0, kTableTop - 1), pt.at(w, kTableTop - 1));
    const int perPage = RowsPerPage(size);
    // With 51 rows a page and 120 samples, page 2 starts at sample 102 and stops at 120, the end
    // of the list, instead of 153.
    const std::size_t first = std::size_t(page) * std::size_t(perPage);
    const std::size_t last = std::min(in.samples.size(), first + std::size_t(perPage));
    y = kTableTop;
    for (std::size_t i = first; i < last; ++i) {
        const model::HistorySample& s = in.samples[i];
        // The front date is the highest round and the back date the most recent, as EvidenceOfSite
        // stores them. A non-detect is not marked "highest", though it can be "most recent"; if
        // both dates are the same, a detected sample gets both words. A marked row is printed in
        // bold.
        QString used;
        if (s.detected && !in.calibrationDates.empty() && s.date == in.calibrationDates.front())
            used = QStringLiteral("highest");
        if (in.calibrationDates.size() > 1 && s.date == in.calibrationDates.back())
            used = used.isEmpty() ? QStringLiteral("most recent")
                                  : used + QStringLiteral(", most recent");
        const QString cells[] = {
            model::LongDateText(s.date, in.locale), SampleResult(s, in.locale),
            s.detected ? QStringLiteral("detected") : QStringLiteral("non-detect"), used};
        for (int c = 0; c < 4; ++c)
            Text(p, pt, columns[c], y, 120, kSmall, !used.isEmpty(), cells[c]);
        y += kRow;
    }
}

int SamplePages(const EvidencePageInputs& in, QSizeF areaPoints)
{
    const int perPage = RowsPerPage(areaPoints);
    // Rounds up: at 51 rows a page, 102 samples take 2 pages and 103 take 3. Without samples one
    // page remains, with the headings alone.
    return std::max(1, int((in.samples.size() + std::size_t(perPage) - 1) / std::size_t(perPage)));
}

} // namespace

std::optional<EvidencePageInputs>
EvidenceOfSite(const model::MonitoringHistory& history,
               const std::optional<model::CalibrationSource>& calibration, const model::Site& site,
               const model::PlumeFigures* figures, std::optional<plot::Chart> wellChart)
{
    const model::SiteTexts& texts = site.texts();
    EvidencePageInputs in;
    in.well = model::CalibrationWell(history, calibration, texts.wellName);
    in.contaminant = texts.contaminant;
    for (const model::HistorySample& s : history)
        if (s.well == in.well && s.contaminant == in.contaminant)
            in.samples.push_back(s);
    if (in.samples.empty())
        return std::nullopt;
    // The sort is stable, so samples of the same date keep the order they have in the history.
    std::stable_sort(in.samples.begin(), in.samples.end(),
                     [](const auto& a, const auto& b) { return a.date < b.date; });
    const std::vector<model::HistoryRound> rounds =
        model::RoundsOf(history, in.well, in.contaminant);
    // Dates are marked only when the calibration came from the history and a pair of rounds is
    // found; otherwise the list stays empty and no row is marked. The order, highest then most
    // recent, is what PaintSamplesPage relies on.
    if (calibration && calibration->fromHistory) {
        if (const auto pair = model::CalibrationRoundsOf(rounds))
            in.calibrationDates = {pair->highest.date, pair->recent.date};
    }
    const model::ActionLevelValues levels = site.actionLevels();
    // The trend and the checks are given the same action level, the one of the contaminant shown,
    // so that they judge against one limit.
    const double level = in.contaminant == model::Contaminant::Mtbe ? levels.mtbe : levels.tba;
    in.trend = model::ComputeTrend(rounds, level);
    in.checks = model::CheckHistory(rounds, level, figures, site.locale());
    in.chart = std::move(wellChart);
    in.locale = site.locale();
    return in;
}

QSizeF ReportAreaPoints()
{
    // The paint rectangle leaves out the page's margins, so this is the printable size and not the
    // size of the paper.
    return ReportPageLayout(QPageSize(QPageSize::Letter)).paintRect(QPageLayout::Point).size();
}

int EvidencePageCount(const EvidencePageInputs& inputs, QSizeF areaPoints)
{
    return 1 + SamplePages(inputs, areaPoints);
}

bool PaintEvidencePage(QPainter& painter, const QRectF& area, const EvidencePageInputs& inputs,
                       int index, QSizeF areaPoints)
{
    if (index < 0 || index >= EvidencePageCount(inputs, areaPoints) || !painter.isActive())
        return false;
    // The page is laid out in points and drawn at the device's scale, whatever its resolution.
    const double scale =
        std::min(area.width() / areaPoints.width(), area.height() / areaPoints.height());
    // The smaller of the two ratios keeps the whole layout inside the area without distortion:
    // 1080 x 1400 pixels for 540 x 720 points gives ratios of 2 and 1.94, and 1.94 is used.
    const Points pt{area, scale};
    painter.save();
    painter.setPen(Qt::black);
    if (index == 0)
        PaintFirstPage(painter, pt, inputs, areaPoints);
    else
        PaintSamplesPage(painter, pt, inputs, areaPoints, index - 1,
                         SamplePages(inputs, areaPoints));
    painter.restore();
    return painter.isActive();
}

QList<PagePainter> EvidencePages(const EvidencePageInputs& inputs, QSizeF areaPoints)
{
    // One copy of the inputs serves all the callbacks and lives as long as the last of them. The
    // index i is captured by value, so each callback keeps its own page.
    const auto shared = std::make_shared<const EvidencePageInputs>(inputs);
    QList<PagePainter> pages;
    for (int i = 0; i < EvidencePageCount(inputs, areaPoints); ++i)
        pages.push_back([shared, i, areaPoints](QPainter& painter, const QRectF& area) {
            return PaintEvidencePage(painter, area, *shared, i, areaPoints);
        });
    return pages;
}

} // namespace ombrelix::report
