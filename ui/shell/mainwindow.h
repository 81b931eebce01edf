#pragma once

#include "model/base/modelstate.h"
#include "model/base/placement.h"
#include "model/files/sitefile.h"
#include "model/site.h"
#include "settings/actionlevels.h"
#include "ui/base/pagecontext.h"
#include "ui/base/tabindexes.h"
#include "ui/shell/filecommands.h"
#include "ui/shell/menubar.h"

#include <QDate>
#include <QLocale>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;
class QTabWidget;

namespace ombrelix::ui {

// The user guide's section about a tab of the window, which F1 opens.
QString GuideSectionOfTab(int tab);

class AdminPage;
class BackgroundPage;
class Commands;
class EvidenceCommands;
class HydroPage;
class IntroPage;
class FileChooser;
class LeaveGuard;
class MessageBoxes;
class ResultsPage;
class TabControl;
class UncertaintyWindow;
class WellDataPage;

// Form1, the program's main window: the tab control SSTab1 and its six pages. It owns the site
// (its ModelState and texts), the leave-rule guard and the action-level file, and hands every page
// the same PageContext. The start-up sequence runs in the constructor, or for the pages behind
// the Intro once the window has first painted.
//
// The menu bar sits above the tab control; the window is the tab control's client area plus the
// bar's height. The site is a document: FileCommands saves and opens it.
class MainWindow : public QWidget, public DocumentWindow {
    Q_OBJECT
public:
    // When the pages behind the Intro are built: in the constructor, or once the window has
    // painted for the first time (the program's own start, so the window appears sooner).
    enum class Pages { AtOnce, AfterFirstPaint };

    MainWindow(MessageBoxes& messages, std::function<QDate()> today, QString actionLevelPath,
               QLocale locale, QWidget* parent = nullptr);
    MainWindow(MessageBoxes& messages, std::function<QDate()> today,
               settings::ActionLevelFile levelFile, QLocale locale, QWidget* parent = nullptr,
               Pages pages = Pages::AtOnce);
    ~MainWindow() override;

    // Builds the pages behind the Intro now if they are still to come; anything that reaches
    // for them before the first paint calls this first.
    void buildPages();
    bool pagesBuilt() const { return m_commands != nullptr; }

    QTabWidget* tabs() const;
    model::ModelState& state() { return m_site.state(); }
    model::Site& site() { return m_site; }
    PageContext& context() { return m_context; }
    Commands* commands() const { return m_commands; }
    // The monitoring history's commands: import, the Evidence window, Use for Calibration.
    EvidenceCommands* evidenceCommands() const { return m_evidence; }

    IntroPage* introPage() const { return m_intro; }
    BackgroundPage* backgroundPage() const { return m_background; }
    AdminPage* adminPage() const { return m_admin; }
    HydroPage* hydroPage() const { return m_hydro; }
    WellDataPage* wellDataPage() const { return m_wellData; }
    ResultsPage* resultsPage() const { return m_results; }
    // View > Plume Charts, Ctrl+G: opens the plume window.
    QAction* plumeChartsAction() const { return m_plumeChartsAction; }
    // View > Uncertainty, Ctrl+U: opens the Uncertainty window (or brings it to the front),
    // which enters the inputs' ranges and shows the band, the corners and the tornado.
    QAction* uncertaintyAction() const { return m_uncertaintyAction; }
    void openUncertainty();
    UncertaintyWindow* uncertaintyWindow() const;

    QMenuBar* menuBar() const { return m_menus.bar; }
    const WindowMenus& menus() const { return m_menus; }
    // A new menu of the bar, before Help (View, for one).
    QMenu* insertMenu(const QString& title);
    FileCommands* fileCommands() const { return m_files; }
    // Tests answer the file dialogs.
    void setFileChooser(FileChooser* chooser);

    // Where the plume lies on a map; kept in the site file. Setting another one is an edit.
    const model::PlumePlacement& plumePlacement() const;
    void setPlumePlacement(const model::PlumePlacement& placement);
    // The site file's monitoring history, where the calibration came from and the inputs' ranges:
    // kept through Open and Save. Setting another one is an edit.
    const model::MonitoringHistory& history() const { return m_history; }
    void setHistory(model::MonitoringHistory history);
    const std::optional<model::CalibrationSource>& calibration() const { return m_calibration; }
    void setCalibration(std::optional<model::CalibrationSource> calibration);
    const std::optional<model::UncertaintyRanges>& uncertainty() const { return m_uncertainty; }
    void setUncertainty(std::optional<model::UncertaintyRanges> uncertainty);

    // DocumentWindow
    QWidget* documentWidget() override { return this; }
    QString siteName() const override;
    model::SiteDocument document() const override;
    QStringList showDocument(const model::SiteDocument& document) override;
    bool paintReport(QPrinter& printer) override;
    report::ReportDocument exportedReport() override;
    QString filingProblem() override;
    report::ReportDocument filingReport() override;
    // A position typed in the plume window, rounded into the Admin page's coordinate boxes.
    void showSourcePosition(double latitudeDeg, double longitudeDeg);
    bool leaveFocusedBox() override;
    bool confirmReport() override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A site file dropped on the window opens as with Open..., after the unsaved-changes question.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void StartUp();
    // Shows another site in every page, as it stands, and makes it the window's site.
    void showSite(const model::Site& site);
    void watchEdits();
    void runFromKeyboard();
    void printFromKeyboard();
    void showAbout();

    model::Site m_site;
    settings::ActionLevelFile m_levelFile;
    LeaveGuard* m_guard;
    QWidget* m_client;
    TabControl* m_tabs;
    PageContext m_context;
    IntroPage* m_intro = nullptr;
    BackgroundPage* m_background = nullptr;
    AdminPage* m_admin = nullptr;
    HydroPage* m_hydro = nullptr;
    WellDataPage* m_wellData = nullptr;
    ResultsPage* m_results = nullptr;
    Commands* m_commands = nullptr;
    EvidenceCommands* m_evidence = nullptr;
    QAction* m_plumeChartsAction = nullptr;
    QAction* m_uncertaintyAction = nullptr;
    QPointer<UncertaintyWindow> m_uncertaintyWindow;
    // The units of the velocity's and the conductivity's lists the ranges are given in.
    int m_rangeVelocityUnit = 0;
    int m_rangeConductivityUnit = 0;
    void convertRangesToUnits();
    void rangesUnitsAreTheSites();
    MessageBoxes& m_messages;
    WindowMenus m_menus;
    FileCommands* m_files = nullptr;
    bool m_replacing = false; // another site is being shown: no change counts as an edit
    model::MonitoringHistory m_history;
    std::optional<model::CalibrationSource> m_calibration;
    std::optional<model::UncertaintyRanges> m_uncertainty;
};

} // namespace ombrelix::ui
