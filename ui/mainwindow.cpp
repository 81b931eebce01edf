/*
 * Assembles the main window and ties its parts together. The constructor makes the site record,
 * the leave guard and the tab control, bundles them with the messages, locale and clock into one
 * context, and hands that to the pages and commands that need it. It then collects the pages'
 * controls to set the Enter keys and the focus order, and StartUp brings the window to its first
 * state. Because the context refers to the window's own members, the destructor takes the users of
 * it down by hand.
 */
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
#include "ui/pictures/pictures.h"
#include "ui/resultspage.h"
#include "ui/tabcontrol.h"
#include "ui/twips.h"
#include "ui/unitcombo.h"
#include "ui/welldatapage.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace ombrelix::ui {

namespace {

// The window's client area: the tab control with a margin of 120 twips on every side.
constexpr int WindowWidth = 9255;
// Each side is the tab control plus two margins: 9015 + 240 = 9255 and 6255 + 240 = 6495.
constexpr int WindowHeight = 6495;

// Offers a picture for 32 by 32 pixels beside the general one, so Qt can pick by the size asked
// for.
QIcon WindowIcon()
{
    QIcon icon;
    icon.addFile(Pictures::Icon32(), QSize(32, 32));
    icon.addFile(Pictures::Icon());
    return icon;
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here. The
// context dereferences m_guard and refers to m_site and m_levelFile, so it has to be declared
// after them; the locale is also moved into it only after the site has read it.
MainWindow::MainWindow(MessageBoxes& messages, std::function<QDate()> today,
                       QString actionLevelPath, QLocale locale, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_site(model::Site::fresh(locale)), m_levelFile(std::move(actionLevelPath)),
      m_guard(new LeaveGuard(this)),
      m_tabs(new TabControl(9015, 6255, 300, 6, this)), m_context{m_site,
                                                                  m_site.state(),
                                                                  messages,
                                                                  *m_guard,
                                                                  m_levelFile,
                                                                  [this](int index) {
                                                                      // Reads m_tabs through the window at the time of the
                                                                      // call, so pages can ask for a tab without knowing
                                                                      // the tab control.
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
    // The size never changes, which is why the window flags above name no maximise button.
    setFixedSize(TwipsToPixels(WindowWidth), TwipsToPixels(WindowHeight));

    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    PlaceTwips(m_tabs, 120, 120, 9015, 6255);

    // The pages are added in the order of their tab numbers, Intro 0 to Results 5. Code that
    // selects a page by its tab constant depends on this order.
    m_intro = new IntroPage(m_tabs);
    m_tabs->addPage(m_intro, QStringLiteral("Intro"));
    m_background = new BackgroundPage(m_tabs);
    m_tabs->addPage(m_background, QStringLiteral("Background"));
    m_admin = new AdminPage(m_context, m_tabs);
    m_tabs->addPage(m_admin, QStringLiteral("Admin"));
    m_hydro = new HydroPage(m_context, m_tabs);
    m_tabs->addPage(m_hydro, QStringLiteral("Hydro"));
    m_wellData = new WellDataPage(m_context, m_tabs);
    m_tabs->addPage(m_wellData, QStringLiteral("Well Data"));
    m_results = new ResultsPage(m_tabs);
    m_tabs->addPage(m_results, QStringLiteral("Results"));

    // Comes after the pages because it is given the results page.
    m_commands = new Commands(m_context, m_results, this);

    const HydroPage::Controls hydro = m_hydro->controls();
    const WellDataPage::Controls well = m_wellData->controls();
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
    // All pages share this one chain. Qt passes over hidden controls when Tab is pressed, so on a
    // given page only its own stops and the tab strip are reached, although the Background buttons
    // stand among those of Results.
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

    // Comes last, as it uses the pages, the commands and the tab control.
    StartUp();
}

MainWindow::~MainWindow()
{
    // The pages and their rules refer to the record and the context, which go before the
    // window's children: no rule may run while they are taken down.
    delete m_guard;
    // Goes before the tabs, which hold the results page it was given. A deleted child leaves its
    // parent's list, so the QWidget destructor does not delete it a second time.
    delete m_commands;
    delete m_tabs;
}

QTabWidget* MainWindow::tabs() const
{
    return m_tabs;
}

// Runs once, from the constructor and so before main shows the window.
void MainWindow::StartUp()
{
    CentreOnScreen(this);
    // The site starts fresh; the lists show its first units.
    m_hydro->SelectInitialUnits();
    m_commands->LoadActionLevels();
    m_tabs->setCurrentIndex(IntroTab);
    // Puts the first focus on the tab strip rather than in an entry box. The window is not shown
    // yet, so Qt remembers the choice and applies it when the window becomes active.
    m_tabs->tabBar()->setFocus(Qt::OtherFocusReason);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An open Customize dialog goes with the window, saving nothing.
    m_commands->CloseDialog();
    // The close is accepted without a question or a condition.
    event->accept();
}

} // namespace ombrelix::ui
