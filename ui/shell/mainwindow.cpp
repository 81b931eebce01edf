/*
 * Builds the program's fixed-size window around one site record and ties the pages, menus,
 * commands and file handling to it. The constructor makes the menus and the two light pages;
 * buildPages adds the rest after the first paint, or earlier when a method needs them, and must
 * have run before m_commands or those pages are used. The user's edits mark the document modified
 * through FileCommands, while showDocument replaces the whole site with that marking switched off.
 * The reports are composed from the same record, and the pages that depend on a RUN join only
 * while its solutions are current.
 */
#include "ui/shell/mainwindow.h"

#include "geo/northup.h"
#include "geo/sitemap.h"
#include "model/files/historyopen.h"
#include "ombrelix/version.h"
#include "plot/plumecharts.h"
#include "report/chartspage.h"
#include "report/evidencepage.h"
#include "report/filingreport.h"
#include "report/pagecanvas.h"
#include "report/pdfdocument.h"
#include "report/report.h"
#include "report/uncertaintypage.h"
#include "settings/unitchoice.h"
#include "ui/base/fonts.h"
#include "ui/base/messages.h"
#include "ui/base/tabcontrol.h"
#include "ui/base/twips.h"
#include "ui/charts/plumewindow.h"
#include "ui/charts/uncertaintywindow.h"
#include "ui/dialogs/helpwindow.h"
#include "ui/dialogs/printcommand.h"
#include "ui/dialogs/printercanvas.h"
#include "ui/entry/enterkey.h"
#include "ui/entry/focusorder.h"
#include "ui/entry/leaveguard.h"
#include "ui/entry/mnemonics.h"
#include "ui/entry/unitcombo.h"
#include "ui/pages/adminpage.h"
#include "ui/pages/backgroundpage.h"
#include "ui/pages/hydropage.h"
#include "ui/pages/intropage.h"
#include "ui/pages/resultspage.h"
#include "ui/pages/welldatapage.h"
#include "ui/pictures/pictures.h"
#include "ui/shell/commands.h"
#include "ui/shell/evidencecommands.h"
#include "ui/shell/unitsmenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

namespace ombrelix::ui {

// Each tab has its own section of the user guide, so that help opens at the page in view. An index
// that is none of these tabs gives an empty name.
QString GuideSectionOfTab(int tab)
{
    switch (tab) {
    case IntroTab:
        return QStringLiteral("getting-started");
    case BackgroundTab:
        return QStringLiteral("model");
    case AdminTab:
        return QStringLiteral("admin-page");
    case HydroTab:
        return QStringLiteral("hydro-page");
    case WellDataTab:
        return QStringLiteral("well-data-page");
    case ResultsTab:
        return QStringLiteral("results-page");
    default:
        return {};
    }
}

namespace {

// The window's client area: the tab control with a margin of 120 twips on every side.
constexpr int WindowWidth = 9255;
// The tab control measures 9015 by 6255 twips, so the width is 9015 + 2 * 120 = 9255 and the
// height 6255 + 2 * 120 = 6495. A change of the control's size or margin has to be carried over
// here.
constexpr int WindowHeight = 6495;

// How a field is named in a message that lists several.
QString FieldName(model::Field field)
{
    using F = model::Field;
    // There is no default case, so a compiler can warn when a new field has no name here. The
    // return after the switch serves values outside the enumeration.
    switch (field) {
    case F::SiteName:
        return QStringLiteral("Site Name");
    case F::Address:
        return QStringLiteral("Address");
    case F::City:
        return QStringLiteral("City");
    case F::County:
        return QStringLiteral("County");
    case F::CaseNumber:
        return QStringLiteral("Case #");
    case F::UstNumber:
        return QStringLiteral("UST #");
    case F::Lots:
        return QStringLiteral("Lot(s)");
    case F::Blocks:
        return QStringLiteral("Block(s)");
    case F::LatitudeDegrees:
        return QStringLiteral("Latitude, degrees");
    case F::LatitudeMinutes:
        return QStringLiteral("Latitude, minutes");
    case F::LatitudeSeconds:
        return QStringLiteral("Latitude, seconds");
    case F::LongitudeDegrees:
        return QStringLiteral("Longitude, degrees");
    case F::LongitudeMinutes:
        return QStringLiteral("Longitude, minutes");
    case F::LongitudeSeconds:
        return QStringLiteral("Longitude, seconds");
    case F::Option:
        return QStringLiteral("Option");
    case F::Velocity:
        return QStringLiteral("Ground Water Velocity");
    case F::VelocityUnit:
        return QStringLiteral("Option 1 units");
    case F::Conductivity:
        return QStringLiteral("Hydraulic conductivity");
    case F::ConductivityUnit:
        return QStringLiteral("Conductivity units");
    case F::Gradient:
        return QStringLiteral("Hydraulic Gradient");
    case F::Porosity:
        return QStringLiteral("Porosity");
    case F::CalculatedVelocity:
        return QStringLiteral("Calculated ground water velocity");
    case F::CalculatedVelocityUnit:
        return QStringLiteral("Option 2 units");
    case F::WellName:
        return QStringLiteral("Well used to calibrate model");
    case F::Distance:
        return QStringLiteral("Distance from calibration well to source");
    case F::Highest:
        return QStringLiteral("Highest historical concentration");
    case F::HighestDate:
        return QStringLiteral("Date for highest historical results");
    case F::Recent:
        return QStringLiteral("Most recent concentration");
    case F::RecentDate:
        return QStringLiteral("Date of most recent results");
    case F::Contaminant:
        return QStringLiteral("Contaminant");
    }
    return QString();
}

// The one local file a drag carries, or nothing.
std::optional<QString> DroppedFile(const QMimeData* data)
{
    // A drag of several files is turned down as a whole, since one window shows one site, and a
    // remote address is turned down because the reader takes a path.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls()[0].isLocalFile())
        return std::nullopt;
    return data->urls()[0].toLocalFile();
}

QIcon WindowIcon()
{
    QIcon icon;
    // A QIcon can hold several pictures, and Qt picks among them by the size it needs.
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

// m_context is set up from m_site, m_guard, m_levelFile and m_tabs, so those members have to be
// declared, and thereby built, before it. The locale is likewise read for the fresh site before
// m_context takes it by move. The window flags name no maximize button, as the size is fixed
// below.
MainWindow::MainWindow(MessageBoxes& messages, std::function<QDate()> today,
                       settings::ActionLevelFile levelFile, QLocale locale, QWidget* parent,
                       Pages pages)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_site(model::Site::fresh(locale)), m_levelFile(std::move(levelFile)),
      m_guard(new LeaveGuard(this)), m_client(new QWidget(this)),
      m_tabs(new TabControl(9015, 6255, 300, 6, m_client)), m_context{m_site,
                                                                      m_site.state(),
                                                                      messages,
                                                                      *m_guard,
                                                                      m_levelFile,
                                                                      [this](int index) {
                                                                          m_tabs->setCurrentIndex(
                                                                              index);
                                                                      },
                                                                      std::move(locale),
                                                                      std::move(today)},
      m_messages(messages), m_menus(BuildWindowMenus(this))
{
    // The pictures' font substitutions go in before any face is matched: one added later sends
    // the window's font through matching a second time.
    Pictures::InstallFontFallbacks();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ombrelix"));
    // Without this Qt does not deliver the drag and drop events handled further down.
    setAcceptDrops(true);
    setFont(SansFont());
    // The bar adds its height above the client area, whose layout stays as it is.
    const int barHeight = m_menus.bar->sizeHint().height();
    m_menus.bar->setGeometry(0, 0, TwipsToPixels(WindowWidth), barHeight);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setGeometry(0, barHeight, TwipsToPixels(WindowWidth), TwipsToPixels(WindowHeight));
    // The height is the client area's plus the bar's, so the bar takes no room from the pages
    // whatever its height.
    setFixedSize(TwipsToPixels(WindowWidth), TwipsToPixels(WindowHeight) + barHeight);

    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    PlaceTwips(m_tabs, 120, 120, 9015, 6255);

    // Pages are added in the order of the tab constants, since these serve as indexes when a page
    // is replaced or brought to the front.
    m_intro = new IntroPage(m_tabs);
    m_tabs->addPage(m_intro, Mnemonic::IntroTab);
    m_background = new BackgroundPage(m_tabs);
    m_tabs->addPage(m_background, Mnemonic::BackgroundTab);
    // The other tabs hold stand-ins until their pages are built.
    for (const char* caption :
         {Mnemonic::AdminTab, Mnemonic::HydroTab, Mnemonic::WellDataTab, Mnemonic::ResultsTab})
        m_tabs->addPage(new QWidget(m_tabs), caption);

    // The File menu works from the start; a command that needs the pages builds them first.
    m_files = new FileCommands(*this, messages, m_menus, this);
    connect(m_files, &FileCommands::siteReplaced, this, [this] { m_guard->reset(); });
    connect(m_menus.quit, &QAction::triggered, this, &QWidget::close);
    connect(m_menus.print, &QAction::triggered, this, &MainWindow::printFromKeyboard);
    connect(m_menus.run, &QAction::triggered, this, &MainWindow::runFromKeyboard);
    connect(m_menus.userGuide, &QAction::triggered, this,
            [this] { ShowUserGuide(GuideSectionOfTab(m_tabs->currentIndex())); });
    connect(m_menus.about, &QAction::triggered, this, &MainWindow::showAbout);
    m_files->updateTitle();

    // View > Plume Charts, Ctrl+G; it works from the start and builds the pages it needs.
    m_plumeChartsAction = new QAction(QStringLiteral("Plume &Charts"), this);
    m_plumeChartsAction->setObjectName(QStringLiteral("actionPlumeCharts"));
    m_plumeChartsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    m_plumeChartsAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_plumeChartsAction);
    QMenu* view = insertMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("menuView"));
    view->addAction(m_plumeChartsAction);
    AddUnitsMenu(view);
    // m_commands is null until the pages are built, so the build has to come first.
    connect(m_plumeChartsAction, &QAction::triggered, this, [this] {
        buildPages();
        m_commands->OpenPlumeCharts();
    });
    // The monitoring history: File > Import Monitoring Data..., View > Evidence (Ctrl+Shift+E).
    m_evidence = new EvidenceCommands(*this, messages, this);
    view->addAction(m_evidence->evidenceAction());
    connect(m_menus.importHistory, &QAction::triggered, m_evidence,
            &EvidenceCommands::importMonitoringData);
    m_uncertaintyAction = new QAction(QStringLiteral("Unce&rtainty..."), this);
    m_uncertaintyAction->setObjectName(QStringLiteral("actionUncertainty"));
    m_uncertaintyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    m_uncertaintyAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_uncertaintyAction);
    // The action at index 1 is the one right after Plume Charts, so Uncertainty lands between the
    // two. Had the menu no second action, value(1) would give null and the insertion would append.
    view->insertAction(view->actions().value(1), m_uncertaintyAction);
    connect(m_uncertaintyAction, &QAction::triggered, this, &MainWindow::openUncertainty);

    CentreOnScreen(this);
    m_tabs->setCurrentIndex(IntroTab);
    m_tabs->tabBar()->setFocus(Qt::OtherFocusReason);
    // With AtOnce the pages exist when the constructor returns; otherwise the first paint event or
    // a command brings them.
    if (pages == Pages::AtOnce)
        buildPages();
}

void MainWindow::buildPages()
{
    // Repeated calls are expected: several paints may each queue one, and a command may build the
    // pages before a queued call arrives.
    if (pagesBuilt())
        return;
    // The icon's pictures are read with the hidden pages, after the first paint.
    setWindowIcon(WindowIcon());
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
    // Gives the control behind a field of the Hydro and Well Data pages. The Admin fields, the
    // well's name, the option and the contaminant give null, which a user of this function has to
    // expect. The controls are captured by value because the function outlives this method.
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
        case F::HighestDate:
            return well.highestDate;
        case F::Recent:
            return well.recent;
        case F::RecentDate:
            return well.recentDate;
        default:
            return nullptr;
        }
    };
    m_commands = new Commands(m_context, m_hydro, m_wellData, m_results, controlOf, this);
    // Installed once m_commands exists, because the call goes through it. The uncertainty window
    // is told only while one is open.
    m_context.inputsChanged = [this] {
        m_commands->ShowSolutionsState();
        if (m_uncertaintyWindow)
            m_uncertaintyWindow->inputsChanged();
    };
    connect(m_commands, &Commands::solutionsStateShown, m_evidence, &EvidenceCommands::refresh);
    m_evidence->watchCalibrationBoxes();
    // The ranges follow the velocity's and the conductivity's unit lists.
    for (QComboBox* list : {static_cast<QComboBox*>(hydro.velocityUnit),
                            static_cast<QComboBox*>(hydro.conductivityUnit)})
        connect(list, &QComboBox::activated, this, &MainWindow::convertRangesToUnits);
    rangesUnitsAreTheSites();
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

    // The plume window's edits of the placement are edits of the site.
    connect(m_commands, &Commands::plumePlacementChanged, m_files, &FileCommands::markModified);
    // A position typed there shows rounded here; typing in a coordinate box here gives the
    // position back to the Admin page's boxes.
    connect(m_commands, &Commands::sourcePositionTyped, this, &MainWindow::showSourcePosition);
    for (model::Field field : {model::Field::LatitudeDegrees, model::Field::LatitudeMinutes,
                               model::Field::LatitudeSeconds, model::Field::LongitudeDegrees,
                               model::Field::LongitudeMinutes, model::Field::LongitudeSeconds}) {
        // QLineEdit::textEdited is sent for typing and not for setText. The texts that
        // showSourcePosition puts into these boxes therefore do not drop the very position they
        // show.
        connect(m_admin->box(field), &QLineEdit::textEdited, this, [this] {
            model::PlumePlacement p = plumePlacement();
            // Without a position of its own the placement has nothing to give back, so ordinary
            // typing ends here.
            if (!p.sourceLatDeg && !p.sourceLonDeg)
                return;
            p.sourceLatDeg.reset();
            p.sourceLonDeg.reset();
            setPlumePlacement(p);
        });
    }
    // The boxes are looked up among the tab control's children, so this has to follow the last
    // replacePage.
    watchEdits();

    StartUp();
    m_files->updateTitle();
}

// The single shot lets the current paint finish before the slower building starts. The pages still
// count as not built until it runs, so further paints may queue it again.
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
    // The guard goes first, so that no box is judged as left while its page is deleted. The
    // commands hold pointers to the pages and go before the tab control that owns them. A window
    // destroyed before its pages were built has null commands, which delete accepts.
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
    // Besides Cancel, a save that failed or was given up keeps the window open. The window may
    // also be closed before the pages exist, hence the check of m_commands below.
    if (!m_files->maybeKeepChanges()) {
        event->ignore();
        return;
    }
    // An open Customize dialog and the plume window go with the window, saving nothing.
    if (m_commands)
        m_commands->CloseDialog();
    event->accept();
}

// Inserting before Help keeps Help last, and the menus added here stand in the order of the calls.
QMenu* MainWindow::insertMenu(const QString& title)
{
    auto* menu = new QMenu(title, m_menus.bar);
    m_menus.bar->insertMenu(m_menus.help->menuAction(), menu);
    return menu;
}

void MainWindow::setFileChooser(FileChooser* chooser)
{
    m_files->setFileChooser(chooser);
}

const model::PlumePlacement& MainWindow::plumePlacement() const
{
    // Before the pages are built there is no placement to refer to. The empty one is static
    // because a reference to it is returned.
    static const model::PlumePlacement none;
    return m_commands ? m_commands->plumePlacement() : none;
}

void MainWindow::setPlumePlacement(const model::PlumePlacement& placement)
{
    buildPages();
    // Setting the same placement again is no edit and must not mark the site modified.
    if (placement == m_commands->plumePlacement())
        return;
    m_commands->setPlumePlacement(placement);
    m_files->markModified();
}

// For changes made by the user, which count as edits unless the value is the same. Opening a site
// assigns the member directly instead, because what was just read from a file is not an unsaved
// change.
void MainWindow::setHistory(model::MonitoringHistory history)
{
    if (history == m_history)
        return;
    m_history = std::move(history);
    m_files->markModified();
}

void MainWindow::setCalibration(std::optional<model::CalibrationSource> calibration)
{
    if (calibration == m_calibration)
        return;
    m_calibration = std::move(calibration);
    m_files->markModified();
}

// An empty value removes the ranges, and the exported reports then go without their uncertainty
// page.
void MainWindow::setUncertainty(std::optional<model::UncertaintyRanges> uncertainty)
{
    if (uncertainty == m_uncertainty)
        return;
    m_uncertainty = std::move(uncertainty);
    m_files->markModified();
}

void MainWindow::openUncertainty()
{
    buildPages();
    if (!m_uncertaintyWindow) {
        // The window deletes itself on closing, so the ranges are kept in m_uncertainty and handed
        // to each new window. While one is open, further calls only bring it to the front.
        m_uncertaintyWindow = new UncertaintyWindow(m_messages, m_context.locale, this);
        m_uncertaintyWindow->setAttribute(Qt::WA_DeleteOnClose);
        // The site's texts as a site file keeps them, so that the likely case is this RUN.
        m_uncertaintyWindow->setInputs([this] {
            // Evaluated each time the window asks, so it gets the inputs of that moment and not
            // those at its opening. The placement and the record of the RUN are left empty, since
            // only the texts are taken from this document.
            return UncertaintyWindow::Inputs{
                model::TextsOfDocument(model::DocumentOfSite(m_site, {}, std::nullopt),
                                       m_context.locale),
                m_site.actionLevels(), m_context.today ? m_context.today() : QDate::currentDate()};
        });
        m_uncertaintyWindow->setRanges(m_uncertainty);
        connect(m_uncertaintyWindow, &UncertaintyWindow::rangesEdited, this,
                [this](const std::optional<model::UncertaintyRanges>& ranges) {
                    setUncertainty(ranges);
                });
    }
    m_uncertaintyWindow->show();
    m_uncertaintyWindow->raise();
    m_uncertaintyWindow->activateWindow();
}

UncertaintyWindow* MainWindow::uncertaintyWindow() const
{
    return m_uncertaintyWindow;
}

// Notes which units the numbers of the ranges are in, as the starting point of the next
// conversion. It reads m_site, so it has to be called after a new site has been put there.
void MainWindow::rangesUnitsAreTheSites()
{
    m_rangeVelocityUnit = m_site.texts().velocityUnit.index;
    m_rangeConductivityUnit = m_site.texts().conductivityUnit.index;
}

void MainWindow::convertRangesToUnits()
{
    const HydroPage::Controls hydro = m_hydro->controls();
    const auto convert = [this](std::optional<model::InputRange>& range, int& from, int to) {
        const auto a = model::RateUnitFromIndex(from);
        const auto b = model::RateUnitFromIndex(to);
        // An index without a unit or an unchanged unit leaves the numbers alone. When a list goes
        // from index 0 to index 2, the range is converted from the unit of 0 to that of 2.
        if (range && a && b && a != b)
            *range = model::ConvertRange(*range, *a, *b);
        // Moves on even when there was no range to convert, so that a range entered later is taken
        // to be in the unit then chosen.
        from = to;
    };
    std::optional<model::UncertaintyRanges> ranges = m_uncertainty;
    // An empty set is used when the site has no ranges, so that both calls below still bring the
    // noted units up to date.
    model::UncertaintyRanges r = ranges.value_or(model::UncertaintyRanges{});
    convert(r.velocity, m_rangeVelocityUnit, hydro.velocityUnit->currentIndex());
    convert(r.conductivity, m_rangeConductivityUnit, hydro.conductivityUnit->currentIndex());
    if (!ranges)
        return;
    // This marks the site modified only when a number really changed.
    setUncertainty(r);
    if (m_uncertaintyWindow) {
        m_uncertaintyWindow->setRanges(r);
        m_uncertaintyWindow->inputsChanged();
    }
}

QString MainWindow::siteName() const
{
    return m_site.texts().siteName;
}

model::SiteDocument MainWindow::document() const
{
    // The results are written while they belong to the inputs shown, for the record only.
    const std::optional<model::RunResult> run = m_site.currentRun();
    model::SiteDocument document = model::DocumentOfSite(
        m_site, plumePlacement(), run ? model::RecordOfRun(*run, m_site) : std::nullopt);
    // These three are kept by the window beside the site, so they are added by hand. Anything else
    // kept that way has to be added here and in showDocument, or it would not survive saving and
    // opening.
    document.history = m_history;
    document.calibration = m_calibration;
    document.uncertainty = m_uncertainty;
    return document;
}

QStringList MainWindow::showDocument(const model::SiteDocument& document)
{
    buildPages();
    // The document is filled into a site of its own, while m_site stays as it is until showSite.
    // The action levels are handed over from the present site, so opening a file keeps the ones in
    // use.
    model::FilledSite filled =
        model::OpenSiteDocument(document, m_context.locale, m_site.actionLevels());
    // Works on filled.site, so it has to come before that site is shown and copied. Its messages
    // follow those of the document's own values.
    for (model::FieldMessage& m : model::TypeCalibrationFromHistory(filled.site, document))
        filled.messages.push_back(std::move(m));
    showSite(filled.site);
    // This call and the assignments below go past the window's setters, which would treat the
    // opened values as edits.
    m_commands->setPlumePlacement(document.plume);
    m_history = document.history;
    m_calibration = document.calibration;
    m_uncertainty = document.uncertainty;
    // Must follow showSite, because the opened ranges are in the units of the opened site.
    rangesUnitsAreTheSites();
    if (m_uncertaintyWindow) {
        m_uncertaintyWindow->setRanges(m_uncertainty);
        m_uncertaintyWindow->inputsChanged();
    }
    QStringList said;
    for (const model::FieldMessage& m : filled.messages) {
        QString text = m.message.text;
        // The pairs go first: "a\r\nb" becomes "a\nb", whereas replacing the single returns first
        // would leave an empty line between them.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        said << FieldName(m.field) + QStringLiteral(": ") + text;
    }
    m_evidence->refresh();
    return said;
}

void MainWindow::showSite(const model::Site& site)
{
    // The radio buttons report changes made by code as well as by the user. This flag keeps the
    // filling from counting as edits until it is lowered at the end.
    m_replacing = true;
    // A leave still pending belongs to the former site, and its rule must not judge a box that is
    // about to show other text.
    m_guard->reset();
    m_admin->showSite(site);
    m_hydro->showSite(site);
    m_wellData->showSite(site);
    m_results->showSite(site);
    // The pages' controls wrote into the window's site as they changed; the shown one replaces
    // it whole, record included.
    m_site = site;
    // Comes after the record was replaced, so that the state shown is the new site's and not that
    // of the half-filled pages.
    m_commands->ShowSolutionsState();
    m_tabs->setCurrentIndex(AdminTab);
    m_tabs->tabBar()->setFocus(Qt::OtherFocusReason);
    m_replacing = false;
}

bool MainWindow::paintReport(QPrinter& printer)
{
    buildPages();
    report::ReportDocument document;
    // No page is added here, so the preview shows the summary alone, whatever the PDF exports
    // append to it.
    document.items = report::ComposeReport(report::ReportInputsOf(m_site));
    PrinterCanvas canvas(printer);
    return report::PaintDocument(document, canvas);
}

report::ReportDocument MainWindow::exportedReport()
{
    buildPages();
    report::ReportDocument document;
    document.items = report::ComposeReport(report::ReportInputsOf(m_site));
    // The charts go with the report only while they belong to the inputs it shows.
    std::optional<plot::PlumeCharts> charts;
    // After an input was changed without a new RUN the charts are left out, and the evidence below
    // goes without the model's figures.
    if (m_site.solutionsCurrent()) {
        charts = plot::BuildPlumeCharts(m_site, m_commands->plumePlacement(),
                                        settings::ChosenUnitSystem(), m_evidence->wellSamples());
        if (charts)
            document.addPage(report::ChartsPage(*charts));
    }
    // The evidence of the history follows, with the model beside the samples while it belongs.
    const std::optional<model::PlumeFigures>& figures = m_commands->plumeFigures();
    // The figures are passed only when the charts were built above, which ties them to current
    // solutions. Otherwise the evidence gets a null pointer and no well, and rests on the history
    // and the calibration.
    if (const std::optional<report::EvidencePageInputs> evidence = report::EvidenceOfSite(
            m_history, m_calibration, m_site, charts && figures ? &*figures : nullptr,
            charts ? std::optional(charts->well) : std::nullopt)) {
        for (const report::PagePainter& page :
             report::EvidencePages(*evidence, report::ReportAreaPoints()))
            document.addPage(page);
    }
    // The uncertainty of the site's ranges, computed for the inputs the report shows.
    if (m_uncertainty && m_site.solutionsCurrent()) {
        // The engine is prepared from texts, action levels and a date, so its many evaluations do
        // not touch the window's site.
        const auto prepared = model::UncertaintyEngine::prepare(
            model::TextsOfDocument(model::DocumentOfSite(m_site, {}, std::nullopt),
                                   m_context.locale),
            m_context.locale, m_site.actionLevels(),
            m_context.today ? m_context.today() : QDate::currentDate(), *m_uncertainty);
        // When the ranges cannot be prepared, only this page is left out and the rest of the
        // report stands.
        if (const auto* engine = std::get_if<model::UncertaintyEngine>(&prepared))
            document.addPage(report::UncertaintyPage(
                report::UncertaintyPageOf(*engine, model::RunUncertainty(*engine),
                                          m_context.locale),
                report::ReportAreaPoints()));
    }
    return document;
}

namespace {

// What the filing report is made of for a site after its RUN, or why it cannot be made.
struct FilingParts {
    // When problem is empty, all three values are set; filingReport dereferences them on the
    // strength of that test alone. Every early return therefore has to come with a text.
    std::optional<model::PlumeFigures> figures;
    std::optional<geo::MapPlacement> placed;
    std::optional<model::MapFrame> frame;
    QString problem;
};

FilingParts FilingPartsOf(const model::Site& site, const model::PlumePlacement& placement)
{
    FilingParts parts;
    // The conditions are tested in the order in which each needs the one before, so the user is
    // told of the first obstacle: no current RUN, no plume, no position, then no map frame.
    if (!site.solutionsCurrent() || !site.currentRun()) {
        parts.problem = QStringLiteral("The filing report needs the solutions of the inputs "
                                       "shown: press RUN first.");
        return parts;
    }
    parts.figures = model::ComputePlumeFigures(site);
    if (!parts.figures) {
        parts.problem = QStringLiteral("This RUN gives no plume to file.");
        return parts;
    }
    const geo::PlacementResult placed =
        geo::ReadMapPlacement(geo::CoordinatesOf(site.texts()), placement, site.locale());
    if (!placed.placement) {
        parts.problem = placed.error;
        return parts;
    }
    parts.placed = placed.placement;
    // The frame needs the position and the flow direction just read, together with the coordinate
    // system the placement may name.
    geo::NorthUpResult frame =
        geo::NorthUpFrame(placed.placement->latitudeDeg, placed.placement->longitudeDeg,
                          placed.placement->flowAzimuthDeg, placement.crs.value_or(QString()));
    if (!frame.frame)
        parts.problem = QStringLiteral("The filing report cannot be made: %1.").arg(frame.error);
    parts.frame = std::move(frame.frame);
    return parts;
}

} // namespace

void MainWindow::showSourcePosition(double latitudeDeg, double longitudeDeg)
{
    buildPages();
    const auto show = [this](double degrees, model::Field d, model::Field m, model::Field s) {
        // Whole hundredths of a second, so that rounding never shows 60 seconds; from 10 seconds
        // on tenths, as the seconds box keeps four characters.
        qint64 perSecond = 100;
        // The sign is dropped, so -95.5 shows as 95, 30 and 0.00. For 30.0014 degrees, 108005.04
        // seconds make 10800504 hundredths; the remainder within the minute is 504, below 1000, so
        // hundredths are kept and the boxes show 30, 0 and 5.04.
        qint64 units = qRound64(std::abs(degrees) * 3600 * perSecond);
        if (units % (60 * perSecond) >= 10 * perSecond) {
            perSecond = 10;
            // Rounded again from the degrees and not from the hundredths, which would round twice.
            // 29.7604 degrees are 107137.44 seconds, so 1071374 tenths.
            units = qRound64(std::abs(degrees) * 3600 * perSecond);
        }
        // All three boxes are cut from the same whole number, so a rounding up carries over by
        // itself. From 1071374 tenths come 29 degrees, 1785 % 60 = 45 minutes and 374 tenths,
        // shown as 37.4.
        m_admin->box(d)->setText(QString::number(units / (3600 * perSecond)));
        m_admin->box(m)->setText(QString::number(units / (60 * perSecond) % 60));
        m_admin->box(s)->setText(m_context.locale.toString(
            double(units % (60 * perSecond)) / double(perSecond), 'f', perSecond == 100 ? 2 : 1));
    };
    show(latitudeDeg, model::Field::LatitudeDegrees, model::Field::LatitudeMinutes,
         model::Field::LatitudeSeconds);
    show(longitudeDeg, model::Field::LongitudeDegrees, model::Field::LongitudeMinutes,
         model::Field::LongitudeSeconds);
}

QString MainWindow::filingProblem()
{
    buildPages();
    return FilingPartsOf(m_site, m_commands->plumePlacement()).problem;
}

report::ReportDocument MainWindow::filingReport()
{
    buildPages();
    const FilingParts parts = FilingPartsOf(m_site, m_commands->plumePlacement());
    // The parts are worked out again and not taken from filingProblem, as the site may have
    // changed since that was asked. A report that cannot be made comes back empty.
    if (!parts.problem.isEmpty())
        return {};
    // The filing carries the date the RUN was made for, and today's date when the run recorded
    // none.
    const QDate prepared = m_site.currentRun()->asOf.value_or(QDate::currentDate());
    report::FilingReport filing = report::FilingReportOf(
        m_site, *parts.figures, m_commands->plumePlacement(), prepared,
        {parts.placed->latitudeDeg, parts.placed->longitudeDeg, parts.placed->flowAzimuthDeg},
        *parts.frame, settings::ChosenUnitSystem());
    // The evidence of the history follows the charts, below the filing's header.
    if (const std::optional<report::EvidencePageInputs> evidence = report::EvidenceOfSite(
            m_history, m_calibration, m_site, &*parts.figures, filing.charts.well)) {
        // The pages get the area left below the filing's header and not the whole report area, or
        // they would run into it.
        for (const report::PagePainter& page :
             report::EvidencePages(*evidence, report::FilingBodyPoints(report::ReportAreaPoints())))
            filing.extraPages.push_back({QString(), page});
    }
    // The uncertainty of the site's ranges, computed for the inputs the report shows.
    if (m_uncertainty) {
        // Needs no check for current solutions as exportedReport does, because FilingPartsOf has
        // already refused a site without them.
        const auto engine = model::UncertaintyEngine::prepare(
            model::TextsOfDocument(model::DocumentOfSite(m_site, {}, std::nullopt),
                                   m_context.locale),
            m_context.locale, m_site.actionLevels(),
            m_context.today ? m_context.today() : QDate::currentDate(), *m_uncertainty);
        if (const auto* prepared = std::get_if<model::UncertaintyEngine>(&engine))
            filing.extraPages.push_back(
                {QString(), report::UncertaintyPage(
                                report::UncertaintyPageOf(
                                    *prepared, model::RunUncertainty(*prepared), m_context.locale),
                                report::FilingBodyPoints(report::ReportAreaPoints()))});
    }
    return report::FilingDocument(report::ComposeReport(report::ReportInputsOf(m_site)), filing);
}

void MainWindow::watchEdits()
{
    // The common answer to an edit by the user. While showSite fills the pages, m_replacing
    // silences it.
    const auto edited = [this] {
        if (!m_replacing)
            m_files->markModified();
    };
    for (QLineEdit* box : m_tabs->findChildren<QLineEdit*>()) {
        // Nothing can be typed into a read-only box, so a change of its text is no edit.
        if (box->isReadOnly())
            continue;
        connect(box, &QLineEdit::textEdited, this, edited);
        // The site's name is the title's, however the box changes.
        connect(box, &QLineEdit::textChanged, m_files, &FileCommands::updateTitle);
    }
    for (QComboBox* list : m_tabs->findChildren<QComboBox*>())
        connect(list, &QComboBox::activated, this, edited);
    // Choosing an option switches one button on and another off. Counting only the one that goes
    // on makes a choice one edit.
    for (QRadioButton* option : m_tabs->findChildren<QRadioButton*>()) {
        connect(option, &QAbstractButton::toggled, this, [edited](bool on) {
            if (on)
                edited();
        });
    }
}

bool MainWindow::leaveFocusedBox()
{
    QWidget* strip = m_tabs->tabBar();
    QWidget* focus = QApplication::focusWidget();
    // No focus, focus in another window or focus already on the tab strip means that there is no
    // box to leave.
    if (!focus || focus->window() != this || focus == strip)
        return true;
    // Moving the focus to the strip makes the box lose it, and its rule runs. If the rule claims
    // the focus back, the strip does not have it afterwards, and the caller must stop so that the
    // user can correct the entry.
    strip->setFocus(Qt::ShortcutFocusReason);
    return QApplication::focusWidget() == strip;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that is not accepted here shows the user at once that the window does not take it.
    if (DroppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const std::optional<QString> file = DroppedFile(event->mimeData());
    if (!file)
        return;
    event->acceptProposedAction();
    // Asked once the drop is over, so the drag source is not kept waiting by a message box.
    QMetaObject::invokeMethod(
        this,
        [this, path = *file] {
            // openFile does not ask about unsaved changes, so the question comes first. The path
            // was copied, because the drop's data is no longer there when this runs, and the
            // queued call is dropped if the window is destroyed before.
            if (m_files->maybeKeepChanges())
                m_files->openFile(path);
        },
        Qt::QueuedConnection);
}

bool MainWindow::confirmReport()
{
    buildPages();
    return m_commands->ConfirmSolutionsForReport();
}

void MainWindow::runFromKeyboard()
{
    buildPages();
    // The box is left before the tab changes. A refused entry thus stays in view, and the model
    // runs on inputs that went through their rules.
    if (!leaveFocusedBox())
        return;
    m_tabs->setCurrentIndex(ResultsTab);
    m_commands->RunModel();
}

void MainWindow::printFromKeyboard()
{
    buildPages();
    if (!leaveFocusedBox())
        return;
    // The tab in view stays, as printing needs no page brought to the front.
    m_commands->Print();
}

void MainWindow::showAbout()
{
    // The first Qt version is that of the library running now, the second that of the headers used
    // for building. They can differ when the library is shared.
    m_messages.Inform(
        QStringLiteral("About Ombrelix"),
        QStringLiteral("Ombrelix %1\nAdvection/dispersion model for MTBE and TBA plumes\n\n"
                       "Licence: MIT\nQt %2 (built with Qt %3)")
            .arg(QStringLiteral(OMBRELIX_VERSION), QString::fromLatin1(qVersion()),
                 QStringLiteral(QT_VERSION_STR)));
}

} // namespace ombrelix::ui
