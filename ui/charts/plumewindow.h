#pragma once

#include "geo/placement.h"
#include "geo/sitemap.h"
#include "model/base/placement.h"
#include "model/plumefigures.h"
#include "model/site.h"
#include "plot/chartfiles.h"
#include "plot/plumecharts.h"
#include "ui/base/messages.h"
#include "ui/dialogs/printcommand.h"

#include <QLocale>
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace ombrelix::ui {

class ChartView;

// The plume window: the three charts of the last RUN (at the well, plan view, centre line), the
// envelope's and the reported figures side by side, the flow azimuth and the coordinates'
// hemispheres for the map, and the exports. It does not block the main window. Before a RUN, and
// while the solutions are out of date, it shows a message instead of old curves.
class PlumeWindow : public QWidget {
    Q_OBJECT
public:
    enum class Which { Well, Plan, CentreLine };

    PlumeWindow(MessageBoxes& messages, const QLocale& locale, QWidget* parent = nullptr);
    ~PlumeWindow() override;

    // It opens at the preferred size, or smaller to fit the screen's available area, and is
    // never made smaller than the minimum size, at which nothing of it is cut, unless the screen
    // itself is smaller.
    static constexpr QSize kPreferredSize{1280, 860};
    static constexpr QSize kMinimumSize{1024, 640};

    // The words shown before the first RUN.
    static QString noRunMessage();

    // After a RUN that computed: draws its charts.
    void showFigures(const model::PlumeFigures& figures);
    // The calibration well's samples the At-the-well chart shows beside the model.
    void setWellSamples(plot::WellSamples samples);
    // Instead of the charts: before a RUN, or while the solutions are out of date.
    void showMessage(const QString& text);
    bool showsCharts() const;
    QString message() const;

    const model::PlumePlacement& placement() const { return m_placement; }
    // The site's placement (opened from a file, for one); changes no site data.
    void setPlacement(const model::PlumePlacement& placement);
    // Where the map takes the Admin page's coordinates from when it is exported.
    void setCoordinates(std::function<geo::CoordinateTexts()> source);
    // Where the map files and the filing take the site's names and the well's name from.
    void setSiteTexts(std::function<model::SiteTexts()> source);

    // Asks for the file to write: caption, suggested name, filter; empty when cancelled.
    using FileChooser =
        std::function<QString(const QString& caption, const QString& name, const QString& filter)>;
    void setFileChooser(FileChooser chooser);

    // The charts along the flow (the curves' CSV is theirs), and the plan view as shown: north up
    // in the chosen system once the azimuth is known, unless the flow-aligned view is chosen.
    const std::optional<plot::PlumeCharts>& charts() const { return m_charts; }
    const plot::Chart* shownPlan() const;
    bool showsNorthUp() const;
    // Why the plan view is not north up in the chosen system (no position, a system PROJ
    // cannot reach); empty when it is or when no azimuth is known.
    QString mapProblem() const { return m_mapProblem; }
    ChartView* view(Which which) const;

    // The exports; each warns and returns false when it cannot write.
    bool exportChart(Which which, plot::ChartFormat format, const QString& path);
    bool exportCurves(const QString& path);
    bool exportGeoJson(const QString& path);
    // The three charts on one page, on the printer the chooser gives (the system's dialog unless
    // one is set); false when cancelled or the printer failed, which is said.
    bool printCharts();
    void setPrinterChooser(PrinterChooser* chooser) { m_printerChooser = chooser; }
    // The same, asking for the file first.
    void exportChartAs(Which which, plot::ChartFormat format);
    void exportCurvesAs();
    void exportGeoJsonAs();

    // The map files of the CEA boundary through the geo layer; each warns and returns false when
    // it cannot write.
    bool exportShapefile(const QString& path);
    bool exportKml(const QString& path);
    void exportShapefileAs();
    void exportKmlAs();
    // Asks for a map file's name once the map can be placed, and writes it with exportTo.
    void exportMapAs(const QString& title, const QString& name, const QString& filter,
                     bool (PlumeWindow::*exportTo)(const QString&));

    // The coordinate systems the panel offers by name, as kept in the site file.
    static QString njStatePlane() { return QStringLiteral("EPSG:3424"); }
    static QString utm() { return QStringLiteral("utm"); }
    static QString wgs84() { return QStringLiteral("EPSG:4326"); }

signals:
    // The user changed the map panel's choices; the site keeps them.
    void placementChanged(const model::PlumePlacement& placement);
    // The user typed the source's position; the Admin page's boxes show it rounded.
    void sourcePositionTyped(double latitudeDeg, double longitudeDeg);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitToScreen();
    // The CEA depth box in the chosen units: its label, and the site's depth in it.
    void showDepthUnit();
    void showDepth();
    QString depthText() const;
    QWidget* buildSidePanel();
    QWidget* buildMapTab();
    void rebuildCharts();
    void azimuthEdited();
    void startDateEdited();
    void depthEdited();
    void positionEdited();
    void showPlacementChoices();
    void showPositionBoxes();
    void changePlacement(const model::PlumePlacement& placement);
    // The source's WGS84 position: the typed one, else the Admin page's; the reason otherwise.
    std::optional<geo::MapPlacement> mapPlacement(QString* error) const;
    std::optional<geo::SiteMap> placedMap();
    geo::SiteMap placeFigures(const geo::MapPlacement& where, const geo::MapRequest& request);
    void problem(QLabel* label, const QString& text);
    bool write(const QString& path, const QByteArray& bytes);
    QString ask(const QString& caption, const QString& name, const QString& filter);

    MessageBoxes& m_messages;
    QLocale m_locale;
    std::optional<model::PlumeFigures> m_figures;
    std::optional<plot::PlumeCharts> m_charts;
    plot::WellSamples m_samples;
    model::PlumePlacement m_placement;
    std::function<geo::CoordinateTexts()> m_coordinates;
    std::function<model::SiteTexts()> m_siteTexts;
    FileChooser m_chooser;
    PrinterChooser* m_printerChooser = nullptr;

    QStackedWidget* m_stack = nullptr;
    QLabel* m_message = nullptr;
    ChartView* m_well = nullptr;
    ChartView* m_plan = nullptr;
    ChartView* m_centre = nullptr;
    QLabel* m_figuresText = nullptr;
    QLabel* m_readout = nullptr;
    QLineEdit* m_azimuth = nullptr;
    QLabel* m_azimuthProblem = nullptr;
    QComboBox* m_latitude = nullptr;
    QComboBox* m_longitude = nullptr;
    QComboBox* m_exportChoice = nullptr;
    QLabel* m_depthLabel = nullptr;

    std::optional<plot::Chart> m_northUpPlan;
    QString m_mapProblem;
    QCheckBox* m_northUp = nullptr;
    QLineEdit* m_startDate = nullptr;
    QLineEdit* m_depth = nullptr;
    QLabel* m_filingProblem = nullptr;
    QComboBox* m_boundary = nullptr;
    QComboBox* m_crs = nullptr;
    QComboBox* m_positionKind = nullptr;
    QLineEdit* m_positionFirst = nullptr;
    QLineEdit* m_positionSecond = nullptr;
    QLabel* m_positionProblem = nullptr;
    QCheckBox* m_allShapes = nullptr;
    QLabel* m_mapNotice = nullptr;
    bool m_fitted = false;
};

} // namespace ombrelix::ui
