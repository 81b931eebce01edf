// The plot canvas keeps every text it draws whole inside the chart's rectangle and inside the
// clip it draws it under, from a chart's smallest size to a printed page's: a title or an axis
// title too long for its room is set smaller or shortened, an end label of an axis is moved in,
// and a legend entry wider than the legend is wrapped.
#include "plot/chart.h"
#include "plot/plumecharts.h"
#include "tests/support/examplerun.h"
#include "tests/support/textrecorder.h"

#include <QTest>

using namespace ombrelix;
using namespace ombrelix::plot;

namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);

bool Inside(const QRectF& inner, const QRectF& outer)
{
    return inner.left() >= outer.left() - 0.5 && inner.top() >= outer.top() - 0.5 &&
           inner.right() <= outer.right() + 0.5 && inner.bottom() <= outer.bottom() + 0.5;
}

QString Describe(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A chart whose every text is longer than a small chart has room for.
Chart LongTexts()
{
    Chart c;
    c.title = QStringLiteral("A title far longer than the chart is wide, to be set to fit");
    c.x = {Axis::Kind::Linear, 0, 987654, QStringLiteral("Distance downgradient of the source"),
           QStringLiteral("ft")};
    c.y = {Axis::Kind::Log, 1, 1e6, QStringLiteral("Concentration at the well over all times"),
           QStringLiteral("ppb")};
    Series line;
    line.points = {{0, 10}, {987654, 1e5}};
    line.name = QStringLiteral("A legend entry whose words run on well beyond the width of any "
                               "small chart's legend row");
    c.series.push_back(line);
    Series level;
    level.kind = Series::Kind::HorizontalLine;
    level.points = {{0, 70}};
    level.name = QStringLiteral("Action level 70 ppb (MTBE)");
    c.series.push_back(level);
    return c;
}

} // namespace

class TestChartTexts : public QObject {
    Q_OBJECT
private slots:
    void textsStayInside_data();
    void textsStayInside();
};

void TestChartTexts::textsStayInside_data()
{
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QSize>("size");
    for (const char* chart : {"well", "plan", "centre line", "long texts", "metric well",
                              "metric plan", "metric centre line"})
        for (QSize size : {QSize(300, 220), QSize(360, 260), QSize(560, 380), QSize(1000, 700)})
            QTest::addRow("%s at %dx%d", chart, size.width(), size.height()) << chart << size;
}

void TestChartTexts::textsStayInside()
{
    QFETCH(QString, chart);
    QFETCH(QSize, size);
    const bool metric = chart.startsWith("metric ");
    const plot::PlumeCharts example =
        BuildPlumeCharts(ExampleRunFigures(), model::PlumePlacement{}, kUs,
                         metric ? model::UnitSystem::Metric : model::UnitSystem::UsCustomary);
    const QString name = metric ? chart.mid(7) : chart;
    const Chart c = name == "well"          ? example.well
                    : name == "plan"        ? example.plan
                    : name == "centre line" ? example.centreLine
                                            : LongTexts();
    TextRecorder recorder(size);
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    {
        QPainter painter(&recorder);
        DrawChart(painter, c, bounds);
    }
    QVERIFY(!recorder.texts().empty());
    for (const TextRecorder::Text& t : recorder.texts()) {
        QVERIFY2(Inside(t.rect, bounds),
                 qPrintable(QStringLiteral("\"%1\" at %2").arg(t.text, Describe(t.rect))));
        if (t.clip)
            QVERIFY2(Inside(t.rect, *t.clip),
                     qPrintable(QStringLiteral("\"%1\" at %2 is clipped to %3")
                                    .arg(t.text, Describe(t.rect), Describe(*t.clip))));
    }
}

QTEST_MAIN(TestChartTexts)
#include "tst_charttexts.moc"
