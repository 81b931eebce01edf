#include "ui/charts/plumewindow.h"

#include "geo/metricproperties.h"
#include "geo/sitemap.h"
#include "model/filing.h"
#include "model/text/textnumbers.h"
#include "report/chartspage.h"
#include "settings/atomicfile.h"
#include "settings/unitchoice.h"
#include "ui/base/theme.h"
#include "ui/charts/chartview.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ombrelix::ui {

using namespace ombrelix::model;
using namespace ombrelix::geo;

namespace {

QString ChartFileName(PlumeWindow::Which which)
{
    switch (which) {
    case PlumeWindow::Which::Well:
        return QStringLiteral("at-the-well");
    case PlumeWindow::Which::Plan:
        return QStringLiteral("plan-view");
    case PlumeWindow::Which::CentreLine:
        return QStringLiteral("centre-line");
    }
    return {};
}

} // namespace

PlumeWindow::PlumeWindow(MessageBoxes& messages, const QLocale& locale, QWidget* parent)
    : QWidget(parent, Qt::Window), m_messages(messages), m_locale(locale)
{
    setObjectName(QStringLiteral("PlumeWindow"));
    setWindowTitle(tr("Plume Charts"));
    setAccessibleName(tr("Plume charts"));

    m_stack = new QStackedWidget(this);
    m_message = new QLabel(noRunMessage(), m_stack);
    m_message->setObjectName(QStringLiteral("PlumeMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMargin(24);
    m_stack->addWidget(m_message);

    auto* charts = new QWidget(m_stack);
    auto* grid = new QGridLayout(charts);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(6);
    m_well = new ChartView(charts);
    m_well->setObjectName(QStringLiteral("WellChart"));
    m_centre = new ChartView(charts);
    m_centre->setObjectName(QStringLiteral("CentreLineChart"));
    m_plan = new ChartView(charts);
    m_plan->setObjectName(QStringLiteral("PlanChart"));
    grid->addWidget(m_well, 0, 0);
    grid->addWidget(m_centre, 0, 1);
    grid->addWidget(m_plan, 1, 0);
    // The panel scrolls rather than squeezing its boxes when more than fits is shown in it.
    auto* side = new QScrollArea(charts);
    side->setObjectName(QStringLiteral("PlumeSidePanel"));
    side->setWidget(buildSidePanel());
    side->setWidgetResizable(true);
    side->setFrameShape(QFrame::NoFrame);
    side->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    side->setMinimumWidth(side->widget()->minimumSizeHint().width() +
                          side->verticalScrollBar()->sizeHint().width());
    grid->addWidget(side, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
    m_stack->addWidget(charts);

    for (auto [view, which] : {std::pair{m_well, Which::Well}, std::pair{m_plan, Which::Plan},
                               std::pair{m_centre, Which::CentreLine}}) {
        connect(view, &ChartView::readoutChanged, m_readout, &QLabel::setText);
        const Which w = which;
        connect(view, &ChartView::exportRequested, this,
                [this, w](plot::ChartFormat format) { exportChartAs(w, format); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    setMinimumSize(kMinimumSize);
    resize(kPreferredSize);

    auto* close = new QAction(tr("Close"), this);
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    // View > Units redraws the charts and the figures in the units chosen.
    connect(&settings::UnitChoice::instance(), &settings::UnitChoice::changed, this, [this] {
        if (m_figures)
            rebuildCharts();
    });

    m_chooser = [this](const QString& caption, const QString& name, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, name, filter);
    };
}

void PlumeWindow::showEvent(QShowEvent* event)
{
    if (!m_fitted && !event->spontaneous()) {
        m_fitted = true;
        fitToScreen();
    }
    QWidget::showEvent(event);
}

void PlumeWindow::fitToScreen()
{
    const QScreen* where = screen();
    if (!where)
        return;
    // The frame is known only once the window manager has framed the window: until then, room
    // for a title bar is kept.
    QSize frame = frameGeometry().size() - size();
    if (frame.isNull())
        frame = QSize(0, 32);
    const QRect available = where->availableGeometry();
    const QSize room = available.size() - frame;
    setMinimumSize(kMinimumSize.boundedTo(room));
    // The size the charts were laid out for, or a size set before the window was first shown,
    // within the screen.
    resize(size().boundedTo(room));
    QRect placed = frameGeometry();
    if (!available.contains(placed)) {
        placed.moveRight(std::min(placed.right(), available.right()));
        placed.moveBottom(std::min(placed.bottom(), available.bottom()));
        placed.moveLeft(std::max(placed.left(), available.left()));
        placed.moveTop(std::max(placed.top(), available.top()));
        move(placed.topLeft());
    }
}

PlumeWindow::~PlumeWindow()
{
    // The box loses the focus while the children are destroyed, after this window's own part is
    // gone: its editingFinished must not reach azimuthEdited then.
    for (QObject* sender : std::initializer_list<QObject*>{m_azimuth, m_latitude, m_longitude,
                                                           m_well, m_plan, m_centre})
        sender->disconnect(this);
}

QString PlumeWindow::noRunMessage()
{
    return tr("Press RUN on the Results page: the plume's charts are drawn here after every "
              "RUN.");
}

QWidget* PlumeWindow::buildSidePanel()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 0, 0, 0);

    auto* figures = new QGroupBox(tr("Figures"), panel);
    auto* figuresLayout = new QVBoxLayout(figures);
    m_figuresText = new QLabel(figures);
    m_figuresText->setObjectName(QStringLiteral("PlumeFigures"));
    m_figuresText->setWordWrap(true);
    m_figuresText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    figuresLayout->addWidget(m_figuresText);
    column->addWidget(figures);

    auto* map = new QGroupBox(tr("Map"), panel);
    auto* form = new QFormLayout(map);
    m_azimuth = new QLineEdit(map);
    m_azimuth->setObjectName(QStringLiteral("FlowAzimuthBox"));
    m_azimuth->setPlaceholderText(tr("0 to 360"));
    m_azimuth->setAccessibleName(tr("Flow azimuth, degrees clockwise from north"));
    connect(m_azimuth, &QLineEdit::editingFinished, this, &PlumeWindow::azimuthEdited);
    form->addRow(tr("Flow azimuth (degrees from north):"), m_azimuth);
    m_azimuthProblem = new QLabel(map);
    m_azimuthProblem->setObjectName(QStringLiteral("FlowAzimuthProblem"));
    m_azimuthProblem->setWordWrap(true);
    SetDesignedTextColour(m_azimuthProblem, QColor(0xb0, 0x00, 0x00));
    m_azimuthProblem->hide();
    form->addRow(m_azimuthProblem);
    m_latitude = new QComboBox(map);
    m_latitude->setObjectName(QStringLiteral("LatitudeHemisphereBox"));
    m_latitude->addItems({tr("North"), tr("South")});
    m_latitude->setAccessibleName(tr("Latitude hemisphere"));
    form->addRow(tr("Latitude:"), m_latitude);
    m_longitude = new QComboBox(map);
    m_longitude->setObjectName(QStringLiteral("LongitudeHemisphereBox"));
    m_longitude->addItems({tr("West"), tr("East")});
    m_longitude->setAccessibleName(tr("Longitude hemisphere"));
    form->addRow(tr("Longitude:"), m_longitude);
    auto hemispheres = [this] {
        model::PlumePlacement p = m_placement;
        p.latitude =
            m_latitude->currentIndex() == 1 ? LatitudeHemisphere::South : LatitudeHemisphere::North;
        p.longitude = m_longitude->currentIndex() == 1 ? LongitudeHemisphere::East
                                                       : LongitudeHemisphere::West;
        if (p == m_placement)
            return;
        m_placement = p;
        emit placementChanged(m_placement);
    };
    // activated: the user's choice only, not the program's own setPlacement.
    connect(m_latitude, &QComboBox::activated, this, hemispheres);
    connect(m_longitude, &QComboBox::activated, this, hemispheres);
    column->addWidget(map);

    auto* exports = new QGroupBox(tr("Export"), panel);
    auto* exportLayout = new QVBoxLayout(exports);
    auto* chartRow = new QHBoxLayout;
    m_exportChoice = new QComboBox(exports);
    m_exportChoice->setObjectName(QStringLiteral("ExportChartBox"));
    m_exportChoice->addItems({tr("At the well"), tr("Plan view"), tr("Centre line")});
    m_exportChoice->setAccessibleName(tr("Chart to export"));
    chartRow->addWidget(m_exportChoice, 1);
    for (auto [text, name, format] :
         {std::tuple{tr("PNG..."), "ExportPngButton", plot::ChartFormat::Png},
          std::tuple{tr("SVG..."), "ExportSvgButton", plot::ChartFormat::Svg},
          std::tuple{tr("PDF..."), "ExportPdfButton", plot::ChartFormat::Pdf}}) {
        auto* button = new QPushButton(text, exports);
        button->setObjectName(QString::fromLatin1(name));
        const plot::ChartFormat f = format;
        connect(button, &QPushButton::clicked, this,
                [this, f] { exportChartAs(Which(m_exportChoice->currentIndex()), f); });
        chartRow->addWidget(button);
    }
    exportLayout->addLayout(chartRow);
    auto* dataRow = new QHBoxLayout;
    auto* csv = new QPushButton(tr("Curves CSV..."), exports);
    csv->setObjectName(QStringLiteral("ExportCsvButton"));
    connect(csv, &QPushButton::clicked, this, &PlumeWindow::exportCurvesAs);
    auto* geojson = new QPushButton(tr("Map GeoJSON..."), exports);
    geojson->setObjectName(QStringLiteral("ExportGeoJsonButton"));
    connect(geojson, &QPushButton::clicked, this, &PlumeWindow::exportGeoJsonAs);
    auto* print = new QPushButton(tr("Print..."), exports);
    print->setObjectName(QStringLiteral("PrintChartsButton"));
    connect(print, &QPushButton::clicked, this, &PlumeWindow::printCharts);
    dataRow->addWidget(csv);
    dataRow->addWidget(geojson);
    dataRow->addWidget(print);
    dataRow->addStretch(1);
    exportLayout->addLayout(dataRow);
    column->addWidget(exports);

    m_readout = new QLabel(panel);
    m_readout->setObjectName(QStringLiteral("PlumeReadout"));
    m_readout->setWordWrap(true);
    m_readout->setMinimumHeight(m_readout->fontMetrics().height() * 2);
    column->addWidget(m_readout);
    column->addStretch(1);
    return panel;
}

void PlumeWindow::showFigures(const model::PlumeFigures& figures)
{
    m_figures = figures;
    rebuildCharts();
    m_stack->setCurrentIndex(1);
}

void PlumeWindow::setWellSamples(plot::WellSamples samples)
{
    m_samples = std::move(samples);
    if (m_figures)
        rebuildCharts();
}

void PlumeWindow::showMessage(const QString& text)
{
    m_figures.reset();
    m_charts.reset();
    m_message->setText(text);
    m_stack->setCurrentIndex(0);
}

bool PlumeWindow::showsCharts() const
{
    return m_stack->currentIndex() == 1;
}

QString PlumeWindow::message() const
{
    return showsCharts() ? QString() : m_message->text();
}

void PlumeWindow::setPlacement(const model::PlumePlacement& placement)
{
    m_placement = placement;
    m_azimuth->setText(placement.flowAzimuthDeg
                           ? m_locale.toString(*placement.flowAzimuthDeg, 'g', 10)
                           : QString());
    m_azimuthProblem->hide();
    m_latitude->setCurrentIndex(placement.latitude == LatitudeHemisphere::South ? 1 : 0);
    m_longitude->setCurrentIndex(placement.longitude == LongitudeHemisphere::East ? 1 : 0);
    if (m_figures)
        rebuildCharts();
}

void PlumeWindow::setCoordinates(std::function<geo::CoordinateTexts()> source)
{
    m_coordinates = std::move(source);
}

void PlumeWindow::setFileChooser(FileChooser chooser)
{
    m_chooser = std::move(chooser);
}

ChartView* PlumeWindow::view(Which which) const
{
    switch (which) {
    case Which::Well:
        return m_well;
    case Which::Plan:
        return m_plan;
    case Which::CentreLine:
        return m_centre;
    }
    return nullptr;
}

// The box is read when left; a text that is no angle is said beside it, without a message box,
// so leaving it never takes the focus away from where the user went.
void PlumeWindow::azimuthEdited()
{
    const QString text = m_azimuth->text().trimmed();
    std::optional<double> azimuth;
    if (!text.isEmpty()) {
        azimuth = ReadAzimuth(text, m_locale);
        if (!azimuth) {
            m_azimuthProblem->setText(
                tr("\"%1\" is not an angle from 0 to 360 degrees clockwise from north.").arg(text));
            m_azimuthProblem->show();
            return;
        }
    }
    m_azimuthProblem->hide();
    if (azimuth == m_placement.flowAzimuthDeg)
        return;
    m_placement.flowAzimuthDeg = azimuth;
    emit placementChanged(m_placement);
    if (m_figures)
        rebuildCharts();
}

void PlumeWindow::rebuildCharts()
{
    const model::PlumeFigures& f = *m_figures;
    const model::Measures m = settings::ChosenMeasures(m_locale);
    m_charts = plot::BuildPlumeCharts(f, m_placement, m_locale, m.system(), m_samples);
    m_well->setChart(m_charts->well);
    m_plan->setChart(m_charts->plan);
    m_centre->setChart(m_charts->centreLine);

    const Envelope& env = f.envelope;
    QStringList lines;
    lines << tr("Reported (the program's length and width rules): %1")
                 .arg(m.sizeText(f.reportedLengthFt, f.reportedWidthFt));
    lines << tr("Envelope of %1 over all times: reach %2, width %3, %4")
                 .arg(m.concentrationText(f.actionLevel), m.lengthText(env.reachFt),
                      m.lengthText(env.widthFt), m.areaText(env.areaAcres));
    lines << tr("Widest %1 from the source on %2; farthest on %3")
                 .arg(m.lengthText(env.widestXFt),
                      LongDateText(f.axis.dateAt(env.widestTime), m_locale),
                      LongDateText(f.axis.dateAt(env.reachTime), m_locale));
    if (f.wellBelowTime)
        lines << tr("The well falls below %1 on %2")
                     .arg(m.concentrationText(f.actionLevel),
                          LongDateText(f.axis.dateAt(*f.wellBelowTime), m_locale));
    if (f.wellBelowTime && f.axis.recentAnchor && f.highestDate) {
        // The same instant on the other anchor, where the peak is the highest result's date.
        const TimeAxis peak{*f.highestDate, f.field.peakTime(), false};
        lines << tr("(on the highest result's anchor: %1)")
                     .arg(LongDateText(peak.dateAt(*f.wellBelowTime), m_locale));
    }
    if (f.expiration)
        lines << tr("CEA expiration: %1").arg(LongDateText(*f.expiration, m_locale));
    lines << (f.axis.recentAnchor ? tr("Dates anchored on the most recent result.")
                                  : tr("Dates anchored on the highest result."));
    m_figuresText->setText(lines.join(QLatin1Char('\n')));
}

QString PlumeWindow::ask(const QString& caption, const QString& name, const QString& filter)
{
    return m_chooser ? m_chooser(caption, name, filter) : QString();
}

// Written whole or not at all, so a failed export never leaves half a file.
bool PlumeWindow::write(const QString& path, const QByteArray& bytes)
{
    QString reason;
    if (bytes.isEmpty() || !settings::WriteFileAtomically(path, bytes, &reason)) {
        m_messages.Warn(QStringLiteral("Could not write \"%1\"%2. No file was written.")
                            .arg(QDir::toNativeSeparators(path),
                                 reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
        return false;
    }
    return true;
}

bool PlumeWindow::printCharts()
{
    if (!m_charts)
        return false;
    report::ReportDocument document;
    document.title = QStringLiteral("Ombrelix plume charts");
    document.addPage(report::ChartsPage(*m_charts));
    PrintDialogChooser systemDialog;
    PrinterChooser& chooser = m_printerChooser ? *m_printerChooser : systemDialog;
    const PrintResult result = PrintDocument(*this, document, chooser);
    if (result.outcome == PrintOutcome::Failed)
        m_messages.Warn(QStringLiteral("The charts could not be printed."));
    return result.outcome == PrintOutcome::Printed;
}

bool PlumeWindow::exportChart(Which which, plot::ChartFormat format, const QString& path)
{
    if (!m_charts)
        return false;
    const plot::Chart& chart = which == Which::Well   ? m_charts->well
                               : which == Which::Plan ? m_charts->plan
                                                      : m_charts->centreLine;
    return write(path, plot::ChartBytes(chart, format));
}

bool PlumeWindow::exportCurves(const QString& path)
{
    if (!m_charts)
        return false;
    return write(path, plot::CurvesCsv(*m_charts));
}

bool PlumeWindow::exportGeoJson(const QString& path)
{
    if (!m_figures)
        return false;
    const geo::CoordinateTexts coordinates =
        m_coordinates ? m_coordinates() : geo::CoordinateTexts{};
    const PlacementResult placed = ReadMapPlacement(coordinates, m_placement, m_locale);
    if (!placed.placement) {
        m_messages.Warn(placed.error);
        return false;
    }
    const geo::SiteMap map = geo::PlaceFigures(
        *m_figures, model::FilingFactsOf(*m_figures, m_placement, QDate::currentDate()),
        *placed.placement, QString(), {});
    if (!map.map) {
        m_messages.Warn(map.error);
        return false;
    }
    QByteArray bytes = geo::PlumeGeoJson(*map.map, map.facts);
    // Under metric units the features carry metres and hectares beside the feet and acres.
    if (settings::ChosenUnitSystem() == model::UnitSystem::Metric)
        bytes = WithMetricProperties(bytes);
    return write(path, bytes);
}

void PlumeWindow::exportChartAs(Which which, plot::ChartFormat format)
{
    if (!m_charts)
        return;
    const QString suffix = plot::ChartFormatSuffix(format);
    const QString path = ask(tr("Export Chart"), ChartFileName(which) + QLatin1Char('.') + suffix,
                             tr("%1 files (*.%2)").arg(suffix.toUpper(), suffix));
    if (!path.isEmpty())
        exportChart(which, format, path);
}

void PlumeWindow::exportCurvesAs()
{
    if (!m_charts)
        return;
    const QString path =
        ask(tr("Export Curves"), QStringLiteral("plume-curves.csv"), tr("CSV files (*.csv)"));
    if (!path.isEmpty())
        exportCurves(path);
}

void PlumeWindow::exportGeoJsonAs()
{
    if (!m_figures)
        return;
    // Refused before a file is asked for, so the user learns first what the map lacks.
    const geo::CoordinateTexts coordinates =
        m_coordinates ? m_coordinates() : geo::CoordinateTexts{};
    const PlacementResult placed = ReadMapPlacement(coordinates, m_placement, m_locale);
    if (!placed.placement) {
        m_messages.Warn(placed.error);
        return;
    }
    const QString path = ask(tr("Export Map"), QStringLiteral("plume.geojson"),
                             tr("GeoJSON files (*.geojson *.json)"));
    if (!path.isEmpty())
        exportGeoJson(path);
}

} // namespace ombrelix::ui
