#include "ui/mainwindow.h"

#include "ui/adminpage.h"
#include "ui/backgroundpage.h"
#include "ui/commands.h"
#include "ui/enterkey.h"
#include "ui/focusorder.h"
#include "ui/fonts.h"
#include "ui/hydropage.h"
#include "ui/intropage.h"
#include "ui/leaveguard.h"
#include "ui/mnemonics.h"
#include "ui/pictures/pictures.h"
#include "ui/resultspage.h"
#include "ui/tabcontrol.h"
#include "ui/twips.h"
#include "ui/unitcombo.h"
#include "ui/welldatapage.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

namespace ombrelix::ui {

namespace {

// The window's client area: the tab control with a margin of 120 twips on every side.
constexpr int WindowWidth = 9255;
constexpr int WindowHeight = 6495;

QIcon WindowIcon()
{
    QIcon icon;
    icon.addFile(Pictures::Icon32(), QSize(32, 32));
    icon.addFile(Pictures::Icon());
    return icon;
}

} // namespace

MainWindow::MainWindow(MessageBoxes& messages, std::function<QDate()> today,
                       QString actionLevelPath, QLocale locale, QWidget* parent)
    : MainWindow(messages, std::move(today), settings::ActionLevelFile(std::move(actionLevelPath)),
                 std::move(locale), parent)
{
}

MainWindow::MainWindow(MessageBoxes& messages, std::function<QDate()> today,
                       settings::ActionLevelFile levelFile, QLocale locale, QWidget* parent,
                       Pages pages)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_site(model::Site::fresh(locale)), m_levelFile(std::move(levelFile)),
      m_guard(new LeaveGuard(this)),
      m_tabs(new TabControl(9015, 6255, 300, 6, this)), m_context{m_site,
                                                                  m_site.state(),
                                                                  messages,
                                                                  *m_guard,
                                                                  m_levelFile,
                                                                  [this](int index) {
                                                                      m_tabs->setCurrentIndex(
                                                                          index);
                                                                  },
                                                                  std::move(locale),
                                                                  std::move(today)}
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ombrelix"));
    setWindowIcon(WindowIcon());
    setFont(SansFont());
    setFixedSize(TwipsToPixels(WindowWidth), TwipsToPixels(WindowHeight));

    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    PlaceTwips(m_tabs, 120, 120, 9015, 6255);

    m_intro = new IntroPage(m_tabs);
    m_tabs->addPage(m_intro, Mnemonic::IntroTab);
    m_background = new BackgroundPage(m_tabs);
    m_tabs->addPage(m_background, Mnemonic::BackgroundTab);
    // The other tabs hold stand-ins until their pages are built.
    for (const char* caption :
         {Mnemonic::AdminTab, Mnemonic::HydroTab, Mnemonic::WellDataTab, Mnemonic::ResultsTab})
        m_tabs->addPage(new QWidget(m_tabs), caption);

    // View > Plume Charts: the menu bar takes this action; its shortcut works from the window,
    // also before the pages behind the Intro are built.
    m_plumeChartsAction = new QAction(QStringLiteral("Plume &Charts"), this);
    m_plumeChartsAction->setObjectName(QStringLiteral("actionPlumeCharts"));
    m_plumeChartsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    m_plumeChartsAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_plumeChartsAction);
    connect(m_plumeChartsAction, &QAction::triggered, this, [this] {
        buildPages();
        m_commands->OpenPlumeCharts();
    });

    CentreOnScreen(this);
    m_tabs->setCurrentIndex(IntroTab);
    m_tabs->tabBar()->setFocus(Qt::OtherFocusReason);
    if (pages == Pages::AtOnce)
        buildPages();
}

void MainWindow::buildPages()
{
    if (pagesBuilt())
        return;
    m_admin = new AdminPage(m_context, m_tabs);
    m_tabs->replacePage(AdminTab, m_admin);
    m_hydro = new HydroPage(m_context, m_tabs);
    m_tabs->replacePage(HydroTab, m_hydro);
    m_wellData = new WellDataPage(m_context, m_tabs);
    m_tabs->replacePage(WellDataTab, m_wellData);
    m_results = new ResultsPage(m_tabs);
    m_tabs->replacePage(ResultsTab, m_results);

    const HydroPage::Controls hydro = m_hydro->controls();
    const WellDataPage::Controls well = m_wellData->controls();
    const auto controlOf = [hydro, well](model::Field field) -> QWidget* {
        using F = model::Field;
        switch (field) {
        case F::Velocity:
            return hydro.velocity;
        case F::VelocityUnit:
            return hydro.velocityUnit;
        case F::Conductivity:
            return hydro.conductivity;
        case F::ConductivityUnit:
            return hydro.conductivityUnit;
        case F::Gradient:
            return hydro.gradient;
        case F::Porosity:
            return hydro.porosity;
        case F::CalculatedVelocity:
            return hydro.calculatedVelocity;
        case F::CalculatedVelocityUnit:
            return hydro.calculatedVelocityUnit;
        case F::Distance:
            return well.distance;
        case F::Highest:
            return well.highest;
        case F::Recent:
            return well.recent;
        default:
            return nullptr;
        }
    };
    m_commands = new Commands(m_context, m_hydro, m_wellData, m_results, controlOf, this);
    m_context.inputsChanged = [this] { m_commands->ShowSolutionsState(); };
    const ResultsPage::Controls results = m_results->controls();
    // The Admin boxes have their own Enter convention, installed by their page.
    for (QWidget* box : {well.wellName, well.distance, well.highest, well.highestDate, well.recent,
                         well.recentDate, hydro.velocity, hydro.conductivity, hydro.gradient,
                         hydro.porosity, hydro.calculatedVelocity})
        InstallEnterAsTab(box);
    MakeEnterPressButtons(this);

    // The window's one focus order; the tab strip stands between Well Data and Hydro.
    QList<QWidget*> stops;
    for (QLineEdit* box : m_admin->boxes())
        stops.append(box);
    stops += {well.wellName,
              well.distance,
              well.highest,
              well.highestDate,
              well.recent,
              well.recentDate,
              m_tabs->tabBar(),
              hydro.velocity,
              hydro.conductivity,
              hydro.gradient,
              hydro.porosity,
              hydro.calculatedVelocity,
              hydro.option2,
              hydro.option1,
              hydro.velocityUnit,
              hydro.conductivityUnit,
              hydro.calculatedVelocityUnit,
              results.mtbe,
              results.tba,
              results.run,
              results.print,
              results.finalDistance,
              results.finalWidth,
              m_background->nextButton(),
              m_background->previousButton(),
              results.expirationDate,
              results.yearsLeft,
              results.currentDate,
              hydro.calculate,
              results.customize};
    ApplyFocusOrder(stops);
    MakeSingleStop(hydro.option1, hydro.option2);
    MakeSingleStop(results.mtbe, results.tba);
    MakeMnemonicsLeaveFirst(this);

    StartUp();
}

bool MainWindow::event(QEvent* event)
{
    // Once the first paint is done, the rest of the window is built.
    if (event->type() == QEvent::Paint && !pagesBuilt())
        QTimer::singleShot(0, this, &MainWindow::buildPages);
    return QWidget::event(event);
}

MainWindow::~MainWindow()
{
    // The pages and their rules refer to the record and the context, which go before the
    // window's children: no rule may run while they are taken down.
    m_context.inputsChanged = nullptr;
    delete m_guard;
    delete m_commands;
    delete m_tabs;
}

QTabWidget* MainWindow::tabs() const
{
    return m_tabs;
}

void MainWindow::StartUp()
{
    // The site starts fresh; the lists show its first units.
    m_hydro->SelectInitialUnits();
    m_commands->LoadActionLevels();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An open Customize dialog and the plume window go with the window, saving nothing.
    if (m_commands)
        m_commands->CloseDialog();
    event->accept();
}

} // namespace ombrelix::ui
