#pragma once

#include "model/modelstate.h"
#include "model/site.h"
#include "settings/actionlevels.h"
#include "ui/pagecontext.h"
#include "ui/tabindexes.h"

#include <QDate>
#include <QLocale>
#include <QWidget>
#include <functional>

class QAction;
class QTabWidget;

namespace ombrelix::ui {

class AdminPage;
class BackgroundPage;
class Commands;
class HydroPage;
class IntroPage;
class LeaveGuard;
class MessageBoxes;
class ResultsPage;
class TabControl;
class WellDataPage;

// Form1, the program's main window: the tab control SSTab1 and its six pages. It owns the site
// (its ModelState and texts), the leave-rule guard and the action-level file, and hands every page
// the same PageContext. The start-up sequence runs in the constructor, or for the pages behind
// the Intro once the window has first painted.
class MainWindow : public QWidget {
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

    IntroPage* introPage() const { return m_intro; }
    BackgroundPage* backgroundPage() const { return m_background; }
    AdminPage* adminPage() const { return m_admin; }
    HydroPage* hydroPage() const { return m_hydro; }
    WellDataPage* wellDataPage() const { return m_wellData; }
    ResultsPage* resultsPage() const { return m_results; }
    // View > Plume Charts, Ctrl+G: opens the plume window.
    QAction* plumeChartsAction() const { return m_plumeChartsAction; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void StartUp();

    model::Site m_site;
    settings::ActionLevelFile m_levelFile;
    LeaveGuard* m_guard;
    TabControl* m_tabs;
    PageContext m_context;
    IntroPage* m_intro = nullptr;
    BackgroundPage* m_background = nullptr;
    AdminPage* m_admin = nullptr;
    HydroPage* m_hydro = nullptr;
    WellDataPage* m_wellData = nullptr;
    ResultsPage* m_results = nullptr;
    Commands* m_commands = nullptr;
    QAction* m_plumeChartsAction = nullptr;
};

} // namespace ombrelix::ui
