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
// the same PageContext. The start-up sequence runs in the constructor.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(MessageBoxes& messages, std::function<QDate()> today, QString actionLevelPath,
               QLocale locale, QWidget* parent = nullptr);
    ~MainWindow() override;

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

protected:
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
};

} // namespace ombrelix::ui
