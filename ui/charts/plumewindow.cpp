/*
 * Shows a run's plume as three charts beside a side panel that places the plume on the map, lists
 * its figures, and exports or prints. showFigures stores the figures, and rebuildCharts derives
 * the charts, the north-up plan and the figures text from them, the placement, the well samples
 * and the chosen units. A panel edit copies m_placement, alters the copy and passes it to
 * changePlacement, which stores, announces and redraws; setPlacement loads a placement without
 * announcing it. The methods ending in As ask for a path and hand it to the matching writing
 * method. rebuildCharts dereferences m_figures, so its callers check or set that first.
 */
#include "ui/charts/plumewindow.h"

#include "geo/metricproperties.h"
#include "geo/northup.h"
#include "geo/plumemap.h"
#include "geo/shapefile.h"
#include "geo/sitemap.h"
#include "model/filing.h"
#include "model/text/textnumbers.h"
#include "report/chartspage.h"
#include "settings/atomicfile.h"
#include "settings/unitchoice.h"
#include "ui/base/theme.h"
#include "ui/charts/chartview.h"
#include "ui/dialogs/helpwindow.h"

#include <QAction>
#include <QCheckBox>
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
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace ombrelix::ui {

using namespace ombrelix::model;
using namespace ombrelix::geo;

namespace {

// Gives the base name only; exportChartAs appends a dot and the format's suffix. The empty return
// after the switch covers a value outside the enumerators, which a cast from a list index could
// produce.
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

// Qt::Window makes this a window of its own even with a parent, which still owns it. The order of
// building matters: buildSidePanel creates m_readout, so it has to run before the chart views are
// connected to that label.
PlumeWindow::PlumeWindow(MessageBoxes& messages, const QLocale& locale, QWidget* parent)
    : QWidget(parent, Qt::Window), m_messages(messages), m_locale(locale)
{
    setObjectName(QStringLiteral("PlumeWindow"));
    setWindowTitle(tr("Plume Charts"));
    setAccessibleName(tr("Plume charts"));

    // The order of the pages is a rule for the whole class: the message is page 0 and the charts
    // are page 1. showFigures, showMessage and showsCharts use these numbers directly, so a page
    // added in front would break them.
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
    // With the horizontal scroll bar switched off, anything wider than the viewport would be cut
    // off with no way to reach it. The width therefore holds the panel's own minimum plus room for
    // the vertical scroll bar. It is read from side->widget(), so setWidget must come first.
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
        // The lambda captures a plain copy because a structured binding cannot be captured
        // portably before C++20. The copy also fixes, for each view, which chart its export
        // request means.
        const Which w = which;
        connect(view, &ChartView::exportRequested, this,
                [this, w](plot::ChartFormat format) { exportChartAs(w, format); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    setMinimumSize(kMinimumSize);
    resize(kPreferredSize);

    // F1: the guide's section on this window.
    auto* help = new QAction(tr("User Guide"), this);
    help->setObjectName(QStringLiteral("actionPlumeHelp"));
    help->setShortcut(QKeySequence::HelpContents);
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [] { ShowUserGuide(QStringLiteral("plume-window")); });
    // No menu or toolbar here holds the action, so adding it to the window is what makes its
    // shortcut work while the window is active. The close action below is added for the same
    // reason.
    addAction(help);

    auto* close = new QAction(tr("Close"), this);
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    // View > Units redraws the charts and the figures in the units chosen.
    connect(&settings::UnitChoice::instance(), &settings::UnitChoice::changed, this, [this] {
        // The placement keeps its depth in feet, so a change of units only rewrites the label and
        // the box and does not announce a new placement. These two run even without a run's
        // figures, since the panel exists before the first one; the charts need m_figures.
        showDepthUnit();
        showDepth();
        if (m_figures)
            rebuildCharts();
    });

    // The default way to ask for a path, which setFileChooser can replace. An empty string means
    // the user cancelled, and the callers then write nothing.
    m_chooser = [this](const QString& caption, const QString& name, const QString& filter) {
        QFileDialog dialog(this, caption);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(filter);
        // A name typed without the extension gets the file type's (cea gives cea.shp), before
        // the dialog asks about replacing it.
        static const QRegularExpression extension(QStringLiteral("\\*\\.(\\w+)"));
        // The first pattern in the filter gives the suffix: "Shapefiles (*.shp)" gives shp, and
        // "GeoJSON files (*.geojson *.json)" gives geojson. The order of patterns in a filter text
        // therefore matters.
        dialog.setDefaultSuffix(extension.match(filter).captured(1));
        dialog.selectFile(name);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
}

void PlumeWindow::showEvent(QShowEvent* event)
{
    // Fitting happens once, on the first show the program itself asks for. Spontaneous show events
    // come from the window system, as when a minimised window is restored, and m_fitted keeps
    // later shows from undoing a size or place the user has chosen.
    if (!m_fitted && !event->spontaneous()) {
        m_fitted = true;
        fitToScreen();
    }
    QWidget::showEvent(event);
}

void PlumeWindow::fitToScreen()
{
    // Shrinks the window to its screen and then moves it wholly inside. Without a screen there is
    // nothing to measure against, and the size and position stay as they are.
    const QScreen* where = screen();
    if (!where)
        return;
    // The frame is known only once the window manager has framed the window: until then, room
    // for a title bar is kept.
    QSize frame = frameGeometry().size() - size();
    if (frame.isNull())
        frame = QSize(0, 32);
    const QRect available = where->availableGeometry();
    // The room is for the contents, without the frame. For an available area of 1366 by 728 and a
    // frame not yet known, it is 1366 by 696.
    const QSize room = available.size() - frame;
    // The minimum is lowered before the resize, because Qt does not let a window become smaller
    // than its minimum size. On a small screen the resize below would otherwise stop at
    // kMinimumSize.
    setMinimumSize(kMinimumSize.boundedTo(room));
    // The size the charts were laid out for, or a size set before the window was first shown,
    // within the screen.
    resize(size().boundedTo(room));
    QRect placed = frameGeometry();
    if (!available.contains(placed)) {
        // Right and bottom are pulled in first, left and top last, so the top left corner wins if
        // the frame is still larger than the area. For example, a frame 800 wide at x 1000 has its
        // right edge at 1799; on an area ending at 1365 it moves to x 566.
        placed.moveRight(std::min(placed.right(), available.right()));
        placed.moveBottom(std::min(placed.bottom(), available.bottom()));
        placed.moveLeft(std::max(placed.left(), available.left()));
        placed.moveTop(std::max(placed.top(), available.top()));
        move(placed.topLeft());
    }
}

// The child widgets are deleted by the QWidget base destructor, when members such as m_placement
// and m_locale no longer exist. A slot run at that point would read them, so the connections are
// cut here, while the object is still whole.
PlumeWindow::~PlumeWindow()
{
    // The box loses the focus while the children are destroyed, after this window's own part is
    // gone: its editingFinished must not reach azimuthEdited then.
    for (QObject* sender : std::initializer_list<QObject*>{
             m_azimuth, m_latitude, m_longitude, m_startDate, m_depth, m_positionFirst,
             m_positionSecond, m_well, m_plan, m_centre})
        sender->disconnect(this);
}

QString PlumeWindow::noRunMessage()
{
    return tr("Press RUN on the Results page: the plume's charts are drawn here after every "
              "RUN.");
}

QWidget* PlumeWindow::buildSidePanel()
{
    // The panel is created without a parent; the scroll area takes ownership when the constructor
    // passes it to setWidget. Besides the layout, this creates the labels and lists that other
    // methods use without a null check, so it must run before any of them.
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 0, 0, 0);

    auto* tabs = new QTabWidget(panel);
    tabs->setObjectName(QStringLiteral("PlumeSideTabs"));
    tabs->addTab(buildMapTab(), tr("&Map and filing"));

    auto* figures = new QWidget(tabs);
    auto* figuresLayout = new QVBoxLayout(figures);
    m_figuresText = new QLabel(figures);
    m_figuresText->setObjectName(QStringLiteral("PlumeFigures"));
    m_figuresText->setWordWrap(true);
    m_figuresText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_figuresText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    figuresLayout->addWidget(m_figuresText, 1);
    tabs->addTab(figures, tr("&Figures"));

    auto* exports = new QWidget(tabs);
    auto* exportLayout = new QVBoxLayout(exports);
    auto* chartRow = new QHBoxLayout;
    m_exportChoice = new QComboBox(exports);
    m_exportChoice->setObjectName(QStringLiteral("ExportChartBox"));
    // The export buttons cast the row number straight to Which, so these rows have to stand in the
    // order of the enumerators' values. A row moved or inserted here without the same change there
    // would export the wrong chart.
    m_exportChoice->addItems({tr("At the well"), tr("Plan view"), tr("Centre line")});
    m_exportChoice->setAccessibleName(tr("Chart to export"));
    chartRow->addWidget(m_exportChoice, 1);
    for (auto [text, name, format] :
         {std::tuple{tr("PNG..."), "ExportPngButton", plot::ChartFormat::Png},
          std::tuple{tr("SVG..."), "ExportSvgButton", plot::ChartFormat::Svg},
          std::tuple{tr("PDF..."), "ExportPdfButton", plot::ChartFormat::Pdf}}) {
        auto* button = new QPushButton(text, exports);
        button->setObjectName(QString::fromLatin1(name));
        // Copied for the lambda, as a structured binding is not portably capturable. The chart is
        // not fixed here: the list is read at the click, so the button exports whatever is chosen
        // then.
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
    auto* print = new QPushButton(tr("Print..."), exports);
    print->setObjectName(QStringLiteral("PrintChartsButton"));
    connect(print, &QPushButton::clicked, this, &PlumeWindow::printCharts);
    dataRow->addWidget(csv);
    dataRow->addWidget(print);
    dataRow->addStretch(1);
    exportLayout->addLayout(dataRow);
    exportLayout->addStretch(1);
    tabs->addTab(exports, tr("&Export"));
    column->addWidget(tabs, 1);

    m_readout = new QLabel(panel);
    m_readout->setObjectName(QStringLiteral("PlumeReadout"));
    m_readout->setWordWrap(true);
    // Room for two lines is kept from the start, so the tabs above do not shift when the readout
    // goes from empty to one or two lines as the pointer moves over a chart.
    m_readout->setMinimumHeight(m_readout->fontMetrics().height() * 2);
    column->addWidget(m_readout);
    return panel;
}

// The map panel: the flow azimuth with the CEA's start date and depth beside it, the
// hemispheres and the source's position, the coordinate system and the boundary, the view and
// the map files.
QWidget* PlumeWindow::buildMapTab()
{
    // Only builds the controls; their values come later from showPlacementChoices. Handlers on the
    // lists listen to activated and those on the boxes to editingFinished, so values set by the
    // program do not come back as user edits.
    auto* map = new QWidget;
    auto* grid = new QGridLayout(map);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // The buddy is the control that gets the focus when the user presses the label's shortcut, the
    // letter after the ampersand in its text.
    auto label = [map](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, map);
        l->setBuddy(buddy);
        return l;
    };
    // These labels start hidden and take no text here. A handler fills and shows one when it
    // refuses an entry, and hides it once the entry is accepted.
    auto problemLabel = [map](const char* name) {
        auto* l = new QLabel(map);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        SetDesignedTextColour(l, QColor(0xb0, 0x00, 0x00));
        l->hide();
        return l;
    };

    m_azimuth = new QLineEdit(map);
    m_azimuth->setObjectName(QStringLiteral("FlowAzimuthBox"));
    m_azimuth->setPlaceholderText(tr("0 to 360"));
    m_azimuth->setAccessibleName(tr("Flow azimuth, degrees clockwise from north"));
    connect(m_azimuth, &QLineEdit::editingFinished, this, &PlumeWindow::azimuthEdited);
    m_startDate = new QLineEdit(map);
    m_startDate->setObjectName(QStringLiteral("CeaStartDateBox"));
    m_startDate->setAccessibleName(tr("CEA start date"));
    m_startDate->setPlaceholderText(tr("the run's day"));
    connect(m_startDate, &QLineEdit::editingFinished, this, &PlumeWindow::startDateEdited);
    m_depth = new QLineEdit(map);
    m_depth->setObjectName(QStringLiteral("CeaDepthBox"));
    m_depth->setAccessibleName(tr("CEA depth, feet"));
    m_depth->setPlaceholderText(tr("not given"));
    connect(m_depth, &QLineEdit::editingFinished, this, &PlumeWindow::depthEdited);
    m_azimuth->setToolTip(tr("The direction the ground water flows, in degrees clockwise from "
                             "true north."));
    grid->addWidget(label(tr("Flow &azimuth (\u00B0):"), m_azimuth), 0, 0);
    grid->addWidget(m_azimuth, 0, 1);
    grid->addWidget(label(tr("CEA &start date:"), m_startDate), 0, 2);
    grid->addWidget(m_startDate, 0, 3);
    m_depthLabel = label(QString(), m_depth);
    // Sets the text of the label just created empty and the accessible name of the box, so both
    // m_depthLabel and m_depth must exist before this call.
    showDepthUnit();
    grid->addWidget(m_depthLabel, 1, 2);
    grid->addWidget(m_depth, 1, 3);

    m_latitude = new QComboBox(map);
    m_latitude->setObjectName(QStringLiteral("LatitudeHemisphereBox"));
    m_latitude->addItems({tr("North"), tr("South")});
    m_latitude->setAccessibleName(tr("Latitude hemisphere"));
    m_longitude = new QComboBox(map);
    m_longitude->setObjectName(QStringLiteral("LongitudeHemisphereBox"));
    m_longitude->addItems({tr("West"), tr("East")});
    m_longitude->setAccessibleName(tr("Longitude hemisphere"));
    auto* hemispheres = new QHBoxLayout;
    hemispheres->addWidget(m_latitude);
    hemispheres->addWidget(m_longitude);
    grid->addWidget(label(tr("&Latitude, longitude:"), m_latitude), 1, 0);
    grid->addLayout(hemispheres, 1, 1);
    auto hemisphereChosen = [this] {
        model::PlumePlacement p = m_placement;
        p.latitude =
            m_latitude->currentIndex() == 1 ? LatitudeHemisphere::South : LatitudeHemisphere::North;
        p.longitude = m_longitude->currentIndex() == 1 ? LongitudeHemisphere::East
                                                       : LongitudeHemisphere::West;
        // A typed position carries its own signs; a hemisphere chosen after it flips it.
        if (p.sourceLatDeg && (p.latitude == LatitudeHemisphere::South) != (*p.sourceLatDeg < 0))
            p.sourceLatDeg = -*p.sourceLatDeg;
        // West is the negative side for longitude, as south is for latitude. With -74.5 stored and
        // East chosen, the two sides of the test differ and the longitude becomes 74.5; choosing
        // West again leaves -74.5 alone. Without a typed position only the hemisphere changes.
        if (p.sourceLonDeg && (p.longitude == LongitudeHemisphere::West) != (*p.sourceLonDeg < 0))
            p.sourceLonDeg = -*p.sourceLonDeg;
        changePlacement(p);
    };
    // activated: the user's choice only, not the program's own setPlacement.
    connect(m_latitude, &QComboBox::activated, this, hemisphereChosen);
    connect(m_longitude, &QComboBox::activated, this, hemisphereChosen);
    m_azimuthProblem = problemLabel("FlowAzimuthProblem");
    m_filingProblem = problemLabel("CeaFilingProblem");
    grid->addWidget(m_azimuthProblem, 2, 0, 1, 2);
    grid->addWidget(m_filingProblem, 2, 2, 1, 2);

    m_positionKind = new QComboBox(map);
    m_positionKind->setObjectName(QStringLiteral("SourcePositionKindBox"));
    m_positionKind->addItems({tr("Admin page's"), tr("Decimal degrees"), tr("Easting, northing")});
    m_positionKind->setToolTip(tr("The Admin page's degrees, minutes and seconds; or the "
                                  "latitude and longitude in signed decimal degrees; or the "
                                  "easting and northing in the coordinate system chosen below."));
    m_positionKind->setAccessibleName(tr("How the source's position is given"));
    m_positionFirst = new QLineEdit(map);
    m_positionFirst->setObjectName(QStringLiteral("SourcePositionFirstBox"));
    m_positionSecond = new QLineEdit(map);
    m_positionSecond->setObjectName(QStringLiteral("SourcePositionSecondBox"));
    // Choosing another way only shows the stored position differently; the placement is left as it
    // is until a box is edited.
    connect(m_positionKind, &QComboBox::activated, this, &PlumeWindow::showPositionBoxes);
    connect(m_positionFirst, &QLineEdit::editingFinished, this, &PlumeWindow::positionEdited);
    connect(m_positionSecond, &QLineEdit::editingFinished, this, &PlumeWindow::positionEdited);
    auto* position = new QHBoxLayout;
    position->addWidget(m_positionKind, 2);
    position->addWidget(m_positionFirst, 1);
    position->addWidget(m_positionSecond, 1);
    grid->addWidget(label(tr("Source &position:"), m_positionKind), 3, 0);
    grid->addLayout(position, 3, 1, 1, 3);
    m_positionProblem = problemLabel("SourcePositionProblem");
    grid->addWidget(m_positionProblem, 4, 0, 1, 4);

    m_crs = new QComboBox(map);
    m_crs->setObjectName(QStringLiteral("CoordinateSystemBox"));
    m_crs->setAccessibleName(tr("Coordinate system"));
    // Each row carries its system's code as data, and that code is what goes into the placement.
    // The visible name is free to change or be translated, but showPlacementChoices finds the row
    // by the code.
    m_crs->addItem(tr("New Jersey State Plane"), njStatePlane());
    m_crs->addItem(tr("UTM, the site's zone"), utm());
    m_crs->addItem(tr("WGS84"), wgs84());
    m_crs->setItemData(0, tr("NAD83 / New Jersey (ftUS), EPSG:3424"), Qt::ToolTipRole);
    m_crs->setItemData(1, tr("WGS84 / UTM, the zone and hemisphere of the source"),
                       Qt::ToolTipRole);
    m_crs->setItemData(2, tr("WGS84 longitude and latitude, EPSG:4326"), Qt::ToolTipRole);
    connect(m_crs, &QComboBox::activated, this, [this] {
        model::PlumePlacement p = m_placement;
        p.crs = m_crs->currentData().toString();
        changePlacement(p);
    });
    m_boundary = new QComboBox(map);
    m_boundary->setObjectName(QStringLiteral("CeaBoundaryBox"));
    m_boundary->setAccessibleName(tr("CEA boundary"));
    // The handler reads the enumerator from the row's data, but showPlacementChoices selects the
    // row by the enumerator's number. The rows therefore have to keep the order of the CeaBoundary
    // values.
    m_boundary->addItem(tr("Rectangle holding both"), int(CeaBoundary::Cea));
    m_boundary->addItem(tr("Model envelope"), int(CeaBoundary::Envelope));
    m_boundary->addItem(tr("Reported rectangle"), int(CeaBoundary::Reported));
    connect(m_boundary, &QComboBox::activated, this, [this] {
        model::PlumePlacement p = m_placement;
        p.ceaBoundary = CeaBoundary(m_boundary->currentData().toInt());
        changePlacement(p);
    });
    grid->addWidget(label(tr("Coordinate s&ystem:"), m_crs), 5, 0);
    grid->addWidget(m_crs, 5, 1);
    grid->addWidget(label(tr("CEA &boundary:"), m_boundary), 6, 0);
    grid->addWidget(m_boundary, 6, 1);

    m_northUp = new QCheckBox(tr("&North up"), map);
    m_northUp->setObjectName(QStringLiteral("NorthUpBox"));
    m_northUp->setToolTip(tr("Unchecked, the plan view is drawn along the flow, the source at "
                             "the left."));
    m_northUp->setChecked(true);
    // North up is a matter of this view alone: it is not part of the placement, so a change
    // redraws the charts without emitting placementChanged.
    connect(m_northUp, &QCheckBox::toggled, this, [this] {
        if (m_figures)
            rebuildCharts();
    });
    m_allShapes = new QCheckBox(tr("All s&hapes"), map);
    m_allShapes->setObjectName(QStringLiteral("AllShapesBox"));
    m_allShapes->setToolTip(tr("The map files hold the model envelope and the reported "
                               "rectangle besides the CEA boundary."));
    // Uses clicked and not toggled, because showPlacementChoices calls setChecked, which emits
    // toggled but not clicked. With toggled, loading a placement would be announced as if the user
    // had changed it.
    connect(m_allShapes, &QCheckBox::clicked, this, [this](bool checked) {
        model::PlumePlacement p = m_placement;
        p.allShapes = checked;
        changePlacement(p);
    });
    grid->addWidget(m_northUp, 5, 2, 1, 2);
    grid->addWidget(m_allShapes, 6, 2, 1, 2);
    auto* files = new QHBoxLayout;
    files->addWidget(new QLabel(tr("Map files:"), map));
    for (auto [text, name, slot] :
         {std::tuple{tr("Shapefile..."), "ExportShapefileButton", &PlumeWindow::exportShapefileAs},
          std::tuple{tr("KML..."), "ExportKmlButton", &PlumeWindow::exportKmlAs},
          std::tuple{tr("GeoJSON..."), "ExportGeoJsonButton", &PlumeWindow::exportGeoJsonAs}}) {
        auto* button = new QPushButton(text, map);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, slot);
        files->addWidget(button);
    }
    files->addStretch(1);
    grid->addLayout(files, 7, 0, 1, 4);
    // Why the plan view is north up around the source only, in the panel's own words.
    m_mapNotice = new QLabel(map);
    m_mapNotice->setObjectName(QStringLiteral("MapNotice"));
    m_mapNotice->setWordWrap(true);
    m_mapNotice->hide();
    grid->addWidget(m_mapNotice, 8, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(9, 1);
    // Tab reads the panel row by row, as it is laid out.
    QWidget* order[] = {m_azimuth, m_startDate,    m_latitude,      m_longitude,
                        m_depth,   m_positionKind, m_positionFirst, m_positionSecond,
                        m_crs,     m_northUp,      m_boundary,      m_allShapes};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // Comes last because it touches the list, both boxes and the problem label of the source
    // position, which must all exist by now. At this point the first way is selected, so the boxes
    // are emptied and disabled.
    showPositionBoxes();
    return map;
}

void PlumeWindow::showFigures(const model::PlumeFigures& figures)
{
    // The figures are stored before rebuildCharts, which dereferences them, and the page is
    // switched only after the charts are drawn, so the charts of an earlier run are not shown
    // first.
    m_figures = figures;
    rebuildCharts();
    m_stack->setCurrentIndex(1);
}

void PlumeWindow::setWellSamples(plot::WellSamples samples)
{
    // The samples are kept even when there are no figures yet, so they may be set before or after
    // showFigures; the next rebuild picks them up either way.
    m_samples = std::move(samples);
    if (m_figures)
        rebuildCharts();
}

void PlumeWindow::showMessage(const QString& text)
{
    // Dropping both the figures and the charts is what turns the commands off: exports and
    // printing test one or the other and return without writing. A later change of placement or
    // units also skips the redraw.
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
    // The way in for the program's own placement. It does not emit placementChanged, so a receiver
    // of that signal can call this without starting a loop. Earlier problem texts are hidden,
    // since the entries they spoke of are overwritten here.
    m_placement = placement;
    m_azimuth->setText(placement.flowAzimuthDeg
                           ? m_locale.toString(*placement.flowAzimuthDeg, 'g', 10)
                           : QString());
    m_azimuthProblem->hide();
    m_filingProblem->hide();
    m_positionProblem->hide();
    showPlacementChoices();
    if (m_figures)
        rebuildCharts();
}

// The panel's boxes and lists from the placement, as the program's own change.
void PlumeWindow::showPlacementChoices()
{
    // setCurrentIndex does not emit activated, setText does not emit editingFinished and
    // setChecked does not emit clicked, so filling the panel does not reach changePlacement. Unset
    // choices are shown as a default, such as the Cea boundary or WGS84, while m_placement itself
    // stays unset.
    const model::PlumePlacement& p = m_placement;
    m_latitude->setCurrentIndex(p.latitude == LatitudeHemisphere::South ? 1 : 0);
    m_longitude->setCurrentIndex(p.longitude == LongitudeHemisphere::East ? 1 : 0);
    m_startDate->setText(p.ceaStartDate
                             ? ShortDateText(p.ceaStartDate->toString(Qt::ISODate), m_locale)
                             : QString());
    showDepth();
    m_boundary->setCurrentIndex(int(p.ceaBoundary.value_or(CeaBoundary::Cea)));
    const QString crs = p.crs.value_or(wgs84());
    // MatchFixedString compares without regard to case, so a code written in other letters still
    // finds its row and is not added a second time. A code added below stays in the list and is
    // found on the next call.
    int index = m_crs->findData(crs, Qt::UserRole, Qt::MatchFixedString);
    if (index < 0) {
        // A system chosen on the command line or in the file, offered by its code.
        m_crs->addItem(crs, crs);
        index = m_crs->count() - 1;
    }
    m_crs->setCurrentIndex(index);
    m_allShapes->setChecked(p.allShapes.value_or(false));
    // A complete position moves the list off the Admin page's way to decimal degrees, but leaves
    // easting and northing selected if the user is working in them. If either coordinate is
    // missing, the list goes back to the Admin page's way.
    if (p.sourceLatDeg && p.sourceLonDeg && m_positionKind->currentIndex() == 0)
        m_positionKind->setCurrentIndex(1);
    else if (!(p.sourceLatDeg && p.sourceLonDeg))
        m_positionKind->setCurrentIndex(0);
    showPositionBoxes();
}

// The two boxes say what they take; a typed position is shown in the way chosen.
void PlumeWindow::showPositionBoxes()
{
    // The kind is the row in the list: 0 for the Admin page's position, with both boxes empty and
    // disabled, 1 for decimal degrees, 2 for easting and northing. The boxes are filled from
    // m_placement, so text not yet accepted is replaced.
    const int kind = m_positionKind->currentIndex();
    m_positionFirst->setEnabled(kind != 0);
    m_positionSecond->setEnabled(kind != 0);
    m_positionProblem->hide();
    const model::PlumePlacement& p = m_placement;
    if (kind == 1) {
        m_positionFirst->setPlaceholderText(tr("latitude, + north"));
        m_positionSecond->setPlaceholderText(tr("longitude, + east"));
        m_positionFirst->setAccessibleName(tr("Source latitude, decimal degrees, north positive"));
        m_positionSecond->setAccessibleName(tr("Source longitude, decimal degrees, east positive"));
        // Seven decimals of a degree of latitude are about a centimetre on the ground, so the text
        // shown is close to the stored value, which itself is kept unrounded.
        m_positionFirst->setText(p.sourceLatDeg ? m_locale.toString(*p.sourceLatDeg, 'f', 7)
                                                : QString());
        m_positionSecond->setText(p.sourceLonDeg ? m_locale.toString(*p.sourceLonDeg, 'f', 7)
                                                 : QString());
    } else if (kind == 2) {
        m_positionFirst->setPlaceholderText(tr("easting"));
        m_positionSecond->setPlaceholderText(tr("northing"));
        m_positionFirst->setAccessibleName(tr("Source easting in the coordinate system"));
        m_positionSecond->setAccessibleName(tr("Source northing in the coordinate system"));
        QString first, second;
        QString error;
        // Only the plume's origin, the source itself, is converted, so the flow direction has no
        // part in it and 0 is passed. If the position cannot be read or the system is geographic,
        // there is no easting or northing to show and the boxes stay empty; the error text is not
        // displayed.
        if (const std::optional<MapPlacement> at = mapPlacement(&error)) {
            const NorthUpResult frame = NorthUpFrame(at->latitudeDeg, at->longitudeDeg, 0,
                                                     m_placement.crs.value_or(QString()));
            if (frame.frame && !frame.frame->geographic) {
                const QPointF en = frame.frame->fromPlume({0, 0});
                first = m_locale.toString(en.x(), 'f', 3);
                second = m_locale.toString(en.y(), 'f', 3);
            }
        }
        m_positionFirst->setText(first);
        m_positionSecond->setText(second);
    } else {
        m_positionFirst->setPlaceholderText(QString());
        m_positionSecond->setPlaceholderText(QString());
        m_positionFirst->clear();
        m_positionSecond->clear();
    }
}

void PlumeWindow::changePlacement(const model::PlumePlacement& placement)
{
    // editingFinished also comes when a box is left unchanged, so an equal placement must end
    // here. Otherwise merely tabbing through the panel would announce changes and redraw the
    // charts.
    if (placement == m_placement)
        return;
    // Stored before the signal, so a receiver that asks this window for its charts or calls
    // setPlacement works with the new value. The rebuild afterwards uses whatever m_placement
    // holds by then.
    m_placement = placement;
    emit placementChanged(m_placement);
    if (m_figures)
        rebuildCharts();
}

void PlumeWindow::problem(QLabel* label, const QString& text)
{
    // An empty text clears and hides the label, which is how handlers withdraw an earlier
    // complaint.
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

void PlumeWindow::startDateEdited()
{
    // An empty box is a valid entry and clears the date. A text that is no date is left in the box
    // with the reason beside it, and the placement keeps its old date. The problem label is shared
    // with the depth, so each of the two handlers replaces the other's message.
    const QString text = m_startDate->text().trimmed();
    std::optional<QDate> date;
    if (!text.isEmpty()) {
        date = ReadDate(text, m_locale);
        if (!date) {
            problem(m_filingProblem,
                    tr("\"%1\" is not a date %2.").arg(text, DateHintText(m_locale)));
            return;
        }
    }
    problem(m_filingProblem, {});
    model::PlumePlacement p = m_placement;
    p.ceaStartDate = date;
    changePlacement(p);
}

void PlumeWindow::showDepthUnit()
{
    const bool metric = settings::ChosenUnitSystem() == model::UnitSystem::Metric;
    m_depthLabel->setText(metric ? tr("CEA &depth (m):") : tr("CEA &depth (ft):"));
    m_depth->setAccessibleName(metric ? tr("CEA depth, metres") : tr("CEA depth, feet"));
}

QString PlumeWindow::depthText() const
{
    // The same text fills the box and serves depthEdited as the test for an untouched entry. Both
    // uses must go through this method: a different format or precision in one of them would make
    // an unedited depth look edited.
    const std::optional<double>& feet = m_placement.ceaDepthFt;
    return feet ? m_locale.toString(settings::ChosenMeasures(m_locale).length(*feet), 'g', 10)
                : QString();
}

void PlumeWindow::showDepth()
{
    m_depth->setText(depthText());
}

void PlumeWindow::depthEdited()
{
    // Compares first, then parses, then converts to feet. An empty box clears a stored depth. For
    // example, at 0.3048 metres to the foot, a typed 30.48 under metric units is stored as 100
    // feet, while a depth already shown as 30.48 never reaches the division.
    const QString text = m_depth->text().trimmed();
    // The depth as shown, left alone: no rounding through metres changes the site's feet.
    if (text == depthText()) {
        problem(m_filingProblem, {});
        return;
    }
    std::optional<double> depth;
    if (!text.isEmpty()) {
        if (IsNumberText(text, m_locale))
            depth = TextToNumber(text, m_locale);
        // Zero is a valid depth; negative and non-finite numbers are refused along with text that
        // is no number. The placement is then left unchanged.
        if (!depth || !std::isfinite(*depth) || *depth < 0) {
            problem(m_filingProblem, (settings::ChosenUnitSystem() == model::UnitSystem::Metric
                                          ? tr("\"%1\" is not a depth in metres.")
                                          : tr("\"%1\" is not a depth in feet."))
                                         .arg(text));
            return;
        }
        // Typed in the units shown; the site keeps feet.
        if (settings::ChosenUnitSystem() == model::UnitSystem::Metric)
            depth = *depth / model::kMetresPerFoot;
    }
    problem(m_filingProblem, {});
    model::PlumePlacement p = m_placement;
    p.ceaDepthFt = depth;
    changePlacement(p);
}

// Read once both boxes hold a number; the position is kept at full precision and the Admin
// page is told, to show it rounded.
void PlumeWindow::positionEdited()
{
    const int kind = m_positionKind->currentIndex();
    const QString a = m_positionFirst->text().trimmed();
    const QString b = m_positionSecond->text().trimmed();
    // Leaving the first box usually happens before the second is filled, so a missing half is
    // passed over without a complaint. An emptied box does not clear the stored position either;
    // it simply ends the method here.
    if (kind == 0 || a.isEmpty() || b.isEmpty())
        return;
    if (!IsNumberText(a, m_locale) || !IsNumberText(b, m_locale)) {
        problem(m_positionProblem, tr("The position needs two numbers."));
        return;
    }
    const double x = TextToNumber(a, m_locale);
    const double y = TextToNumber(b, m_locale);
    // Decimal degrees are typed latitude first, as the placeholders say. Projected coordinates are
    // typed easting first, and the converted point carries the longitude in x and the latitude in
    // y, so the kind 2 branch assigns them the other way round.
    double lat = x, lon = y;
    if (kind == 2) {
        // Near the Admin page's position when there is one, for the UTM zone.
        QString ignored;
        const std::optional<MapPlacement> near = mapPlacement(&ignored);
        const PositionResult at =
            Wgs84OfProjected(x, y, m_placement.crs.value_or(QString()),
                             near ? near->longitudeDeg : 0, near ? near->latitudeDeg : 0);
        if (!at.lonLat) {
            problem(m_positionProblem, at.error);
            return;
        }
        lon = at.lonLat->x();
        lat = at.lonLat->y();
    }
    // The comparisons are negated so that a NaN is refused too: NaN <= 90 is false, and its
    // negation is true. Written as abs(lat) > 90, the test would let it pass.
    if (!(std::abs(lat) <= 90) || !(std::abs(lon) <= 180)) {
        problem(m_positionProblem,
                tr("A latitude is from -90 to 90 degrees and a longitude from -180 to 180."));
        return;
    }
    problem(m_positionProblem, {});
    model::PlumePlacement p = m_placement;
    p.sourceLatDeg = lat;
    p.sourceLonDeg = lon;
    // The signs decide the hemispheres, so the two stay consistent: -33.9 and 151.2 give South and
    // East. Exactly 0 counts as North and East.
    p.latitude = lat < 0 ? LatitudeHemisphere::South : LatitudeHemisphere::North;
    p.longitude = lon < 0 ? LongitudeHemisphere::West : LongitudeHemisphere::East;
    // changePlacement would ignore an equal placement by itself, but sourcePositionTyped below
    // would still be sent. Returning here keeps an unchanged position silent altogether.
    if (p == m_placement)
        return;
    // Setting the lists from code does not emit activated, so the hemisphere handler does not run
    // and flip the signs just stored.
    m_latitude->setCurrentIndex(p.latitude == LatitudeHemisphere::South ? 1 : 0);
    m_longitude->setCurrentIndex(p.longitude == LongitudeHemisphere::East ? 1 : 0);
    changePlacement(p);
    emit sourcePositionTyped(lat, lon);
}

std::optional<geo::MapPlacement> PlumeWindow::mapPlacement(QString* error) const
{
    // Asks for the coordinates anew on each call and combines them with m_placement, so nothing
    // read here is cached. Without a source set, empty texts are passed. The error is written only
    // on failure and through the pointer unchecked, so callers must pass a valid string.
    const geo::CoordinateTexts coordinates =
        m_coordinates ? m_coordinates() : geo::CoordinateTexts{};
    const PlacementResult placed = ReadMapPlacement(coordinates, m_placement, m_locale);
    if (!placed.placement)
        *error = placed.error;
    return placed.placement;
}

const plot::Chart* PlumeWindow::shownPlan() const
{
    // The north-up plan takes precedence over the one drawn along the flow. The result points into
    // a member that the next rebuildCharts replaces, so it is not to be kept; it is null when
    // there is neither plan.
    if (m_northUpPlan)
        return &*m_northUpPlan;
    return m_charts ? &m_charts->plan : nullptr;
}

bool PlumeWindow::showsNorthUp() const
{
    return m_northUpPlan.has_value();
}

void PlumeWindow::setCoordinates(std::function<geo::CoordinateTexts()> source)
{
    // Only stores the function; nothing is redrawn. Set it before the placement or the figures if
    // the first charts are to use the coordinates.
    m_coordinates = std::move(source);
}

void PlumeWindow::setSiteTexts(std::function<model::SiteTexts()> source)
{
    m_siteTexts = std::move(source);
}

void PlumeWindow::setFileChooser(FileChooser chooser)
{
    // An empty function is allowed: ask then returns an empty path, which counts as cancelled.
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
    // An emptied box is valid and removes the azimuth, which takes the plan view back to being
    // drawn along the flow. A refused text leaves the stored azimuth and the charts as they were.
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
    model::PlumePlacement p = m_placement;
    p.flowAzimuthDeg = azimuth;
    changePlacement(p);
}

void PlumeWindow::rebuildCharts()
{
    // Requires m_figures to be set. Everything shown is derived again from the stored figures,
    // placement, samples and units, so a caller changes one of these and then calls this, without
    // having to know which charts it affects.
    const model::PlumeFigures& f = *m_figures;
    const model::Measures m = settings::ChosenMeasures(m_locale);
    m_charts = plot::BuildPlumeCharts(f, m_placement, m_locale, m.system(), m_samples);
    m_well->setChart(m_charts->well);
    m_centre->setChart(m_charts->centreLine);
    // North up once the azimuth is known: in the chosen system when the source is placed, else
    // in feet east and north of it, with the reason said.
    m_northUpPlan.reset();
    m_mapProblem.clear();
    // Without an azimuth there is no way to turn the plan to north, so the box is disabled. Its
    // check mark is kept and takes effect again once an azimuth is given.
    m_northUp->setEnabled(m_placement.flowAzimuthDeg.has_value());
    if (m_placement.flowAzimuthDeg && m_northUp->isChecked()) {
        QString error;
        std::optional<model::MapFrame> frame;
        // Two steps can fail, reading the source's position and building the frame in the chosen
        // system, and either leaves its reason in error. The frame then stays empty and the
        // fallback below takes over.
        if (const std::optional<MapPlacement> at = mapPlacement(&error)) {
            NorthUpResult placed =
                NorthUpFrame(at->latitudeDeg, at->longitudeDeg, at->flowAzimuthDeg,
                             m_placement.crs.value_or(QString()));
            frame = std::move(placed.frame);
            error = placed.error;
        }
        if (!frame) {
            // The plan can still be turned to north from the azimuth alone, so a missing or
            // unusable position costs only the map coordinates. The reason is kept for the notice
            // under the panel, which is hidden when this text is empty.
            m_mapProblem = error;
            frame = model::LocalNorthUpFrame(*m_placement.flowAzimuthDeg);
        }
        m_northUpPlan = plot::PlanChart(f, m_placement, m_locale, m.system(), &*frame);
    }
    m_plan->setChart(m_northUpPlan ? *m_northUpPlan : m_charts->plan);
    problem(m_mapNotice,
            m_mapProblem.isEmpty()
                ? QString()
                : tr("The plan view is north up in feet around the source: %1").arg(m_mapProblem));

    // The figures are stored in feet and acres and worded through m in the chosen units. Lines on
    // the well falling below the level and on the expiration are added only when the run has those
    // values, so the number of lines varies.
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
    // No bytes at all count as a failure, so an export that produced nothing does not leave an
    // empty file under the chosen name. The message carries a reason only when one was given. Path
    // and reason go into one arg call, so a percent sign and digit in the path are not taken for a
    // placeholder.
    QString reason;
    if (bytes.isEmpty() || !settings::WriteFileFromWindow(path, bytes, &reason)) {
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
    // The system's dialog is created here so that it outlives the reference below, which points to
    // it unless another chooser has been set. Only a failed print is reported to the user; an
    // outcome other than Printed returns false.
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
    // The plan is exported as it is seen, north up or along the flow. Dereferencing shownPlan is
    // allowed because m_charts was tested above, and it then has at least the plan along the flow
    // to return.
    const plot::Chart& chart = which == Which::Well   ? m_charts->well
                               : which == Which::Plan ? *shownPlan()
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
    QString error;
    const std::optional<MapPlacement> placed = mapPlacement(&error);
    if (!placed) {
        m_messages.Warn(error);
        return false;
    }
    // The request is left at its defaults, so the coordinate system and shapes chosen in the panel
    // are not put into it as placedMap does. GeoJSON itself is defined in WGS84 longitude and
    // latitude.
    const geo::SiteMap map = placeFigures(*placed, {});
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
    // Checked before the dialog opens, so the user is not asked for a name when there is nothing
    // to save. The suffix serves three times: for a suffix of png the name offered is
    // at-the-well.png and the filter reads PNG files (*.png).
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

void PlumeWindow::exportMapAs(const QString& title, const QString& name, const QString& filter,
                              bool (PlumeWindow::*exportTo)(const QString&))
{
    if (!m_figures)
        return;
    // Refused before a file is asked for, so the user learns first what the map lacks.
    QString error;
    // Only tests that the position can be read; the result is dropped. The export method reads it
    // again for itself, since it can also be called directly with a path.
    if (!mapPlacement(&error)) {
        m_messages.Warn(error);
        return;
    }
    const QString path = ask(title, name, filter);
    if (!path.isEmpty())
        (this->*exportTo)(path);
}

void PlumeWindow::exportGeoJsonAs()
{
    exportMapAs(tr("Export Map"), QStringLiteral("plume.geojson"),
                tr("GeoJSON files (*.geojson *.json)"), &PlumeWindow::exportGeoJson);
}

} // namespace ombrelix::ui

namespace ombrelix::ui {

// The run's shapes placed by the geo layer as the panel chooses them; nothing, with the reason
// said, when they cannot be.
// The run's shapes with the site's and the well's names, as the command line places them.
geo::SiteMap PlumeWindow::placeFigures(const geo::MapPlacement& where,
                                       const geo::MapRequest& request)
{
    // Requires m_figures, which both callers have tested. The names are asked for at each export,
    // so a change to the site's texts shows in the next file, and they stay empty when no source
    // is set. The current date is passed in with the figures and placement.
    const model::SiteTexts texts = m_siteTexts ? m_siteTexts() : model::SiteTexts{};
    model::FilingFacts facts = model::FilingFactsOf(*m_figures, m_placement, QDate::currentDate());
    facts.siteName = texts.siteName;
    facts.caseNumber = texts.caseNumber;
    facts.ustNumber = texts.ustNumber;
    return geo::PlaceFigures(*m_figures, facts, where, texts.wellName, request);
}

std::optional<geo::SiteMap> PlumeWindow::placedMap()
{
    // Shared by the shapefile and KML exports. Missing figures return nothing silently; a position
    // that cannot be read or shapes that cannot be placed are reported here, so callers must not
    // warn a second time.
    if (!m_figures)
        return std::nullopt;
    QString error;
    const std::optional<MapPlacement> placed = mapPlacement(&error);
    if (!placed) {
        m_messages.Warn(error);
        return std::nullopt;
    }
    geo::MapRequest request;
    // Choices not made are given plainly: only the CEA boundary without the further shapes, and an
    // empty code where no system is set.
    request.allShapes = m_placement.allShapes.value_or(false);
    request.crs = m_placement.crs.value_or(QString());
    geo::SiteMap map = placeFigures(*placed, request);
    if (!map.map) {
        m_messages.Warn(map.error);
        return std::nullopt;
    }
    return map;
}

bool PlumeWindow::exportShapefile(const QString& path)
{
    // The name is judged before anything is placed or built, so an unsuitable one is refused
    // without doing the work.
    if (const std::optional<QString> problem = geo::ShapefileNameProblem(path)) {
        m_messages.Warn(*problem);
        return false;
    }
    const std::optional<geo::SiteMap> map = placedMap();
    if (!map)
        return false;
    const geo::ShapefileResult files = geo::ShapefileBytes(*map->map, map->facts);
    // The file dialog has asked before replacing the .shp; its companions go with it. A FIFO
    // among them is refused rather than waited on, which would freeze the window.
    const std::optional<QString> failed =
        files.files ? geo::WriteShapefile(path, *files.files, true, false) : files.error;
    // Holds the reason from either step, building the bytes or writing the files, so one message
    // covers both. Empty means the files were written.
    if (failed) {
        m_messages.Warn(QStringLiteral("Could not write \"%1\": %2. No file was written.")
                            .arg(QDir::toNativeSeparators(path), *failed));
        return false;
    }
    return true;
}

bool PlumeWindow::exportKml(const QString& path)
{
    const std::optional<geo::SiteMap> map = placedMap();
    // The bytes are built only if the map could be placed, as && stops at an empty result. Either
    // step has already told the user what went wrong, so false needs no further message.
    return map && write(path, geo::PlumeKml(*map->map, map->facts));
}

void PlumeWindow::exportShapefileAs()
{
    // The method passed here gets the path the user chose, and the offered name and filter carry
    // the extension the dialog falls back on.
    exportMapAs(tr("Export Shapefile"), QStringLiteral("cea-boundary.shp"),
                tr("Shapefiles (*.shp)"), &PlumeWindow::exportShapefile);
}

void PlumeWindow::exportKmlAs()
{
    exportMapAs(tr("Export KML"), QStringLiteral("cea-boundary.kml"), tr("KML files (*.kml)"),
                &PlumeWindow::exportKml);
}

} // namespace ombrelix::ui
