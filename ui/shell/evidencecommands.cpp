/*
 * Turns the site's monitoring history into what the Evidence window and the At-the-well chart
 * show, and feeds it back into the model as a calibration. An import merges samples into the main
 * window's history and opens the window; a calibration types a pair of rounds into the site and
 * records the source. Both end in refresh, which rebuilds the view from the main window's present
 * data instead of keeping a copy. The chart follows the calibration well, while the window follows
 * shownWell, which may be another well the user chose. The main window's pages must be built
 * before the boxes are touched, so the commands that open, import or calibrate ask for that first.
 */
#include "ui/shell/evidencecommands.h"

#include "model/files/historyfile.h"
#include "model/history/calibration.h"
#include "model/history/checks.h"
#include "model/history/evidencetexts.h"
#include "model/text/textnumbers.h"
#include "settings/unitchoice.h"
#include "ui/base/messages.h"
#include "ui/base/tabindexes.h"
#include "ui/charts/evidencewindow.h"
#include "ui/pages/welldatapage.h"
#include "ui/shell/commands.h"
#include "ui/shell/filechooser.h"
#include "ui/shell/filecommands.h"
#include "ui/shell/mainwindow.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QSet>
#include <algorithm>

namespace ombrelix::ui {

namespace {

double LevelOf(const model::Site& site)
{
    const model::ActionLevelValues levels = site.actionLevels();
    // Whatever is not MTBE takes the TBA level.
    return site.texts().contaminant == model::Contaminant::Mtbe ? levels.mtbe : levels.tba;
}

// Writes the shortest digits that give the same number back, without group separators. A
// non-detect puts its value after a sign: 0.5 reads "0.5 ppb" when detected and "< 0.5 ppb" when
// not, with the decimal sign of the locale.
QString ResultText(const model::HistorySample& s, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    const QString number = plain.toString(s.ppb, 'g', QLocale::FloatingPointShortest);
    // ppb, or the same number of µg/L under metric units.
    return (s.detected ? number : QStringLiteral("< ") + number) + u' ' +
           settings::ChosenMeasures(locale).concentrationUnit();
}

} // namespace

EvidenceCommands::EvidenceCommands(MainWindow& window, MessageBoxes& messages, QObject* parent)
    : QObject(parent), m_main(window), m_messages(messages)
{
    m_evidenceAction = new QAction(QStringLiteral("&Evidence"), &window);
    m_evidenceAction->setObjectName(QStringLiteral("actionEvidence"));
    m_evidenceAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    m_evidenceAction->setShortcutContext(Qt::WindowShortcut);
    // Added to the window itself, so the shortcut works there whether or not a menu holds the
    // action.
    window.addAction(m_evidenceAction);
    connect(m_evidenceAction, &QAction::triggered, this, &EvidenceCommands::openEvidence);
}

EvidenceCommands::~EvidenceCommands()
{
    // The window has no owner window; it goes with the commands that opened it.
    delete m_window.data();
}

EvidenceWindow* EvidenceCommands::evidenceWindow() const
{
    return m_window;
}

void EvidenceCommands::openEvidence()
{
    m_main.buildPages();
    if (!m_window) {
        m_window = new EvidenceWindow;
        connect(m_window, &EvidenceWindow::wellChosen, this, [this](const QString& well) {
            // The choice is stored before refresh, which reads it through shownWell.
            m_chosenWell = well;
            refresh();
        });
        connect(m_window, &EvidenceWindow::useForCalibrationRequested, this,
                &EvidenceCommands::useForCalibration);
        connect(m_window, &EvidenceWindow::importRequested, this,
                &EvidenceCommands::importMonitoringData);
    }
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    // Must follow show(), because refresh fills the window only while it is visible.
    refresh();
    m_window->raise();
    m_window->activateWindow();
}

void EvidenceCommands::watchCalibrationBoxes()
{
    // A box of the pair edited by hand: the calibration no longer comes from the history.
    const WellDataPage::Controls boxes = m_main.wellDataPage()->controls();
    for (QLineEdit* box : {boxes.highest, boxes.highestDate, boxes.recent, boxes.recentDate}) {
        // Qt sends textEdited for the user's typing and not for setText, so filling the boxes from
        // the site does not count as an edit. Each call adds new connections, so this belongs
        // after the pages are built and only once.
        connect(box, &QLineEdit::textEdited, this, [this] {
            const std::optional<model::CalibrationSource>& source = m_main.calibration();
            if (m_typing || !source || !source->fromHistory)
                return;
            // The well is kept and only its origin changes. From the next key on, fromHistory is
            // false and the test above returns at once.
            m_main.setCalibration(model::CalibrationSource{source->well, false});
            refresh();
        });
    }
}

// Lists each well once, in the order the history first names it; shownWell relies on that order
// for its last resort.
QStringList EvidenceCommands::wellsOfContaminant() const
{
    const model::Contaminant contaminant = m_main.site().texts().contaminant;
    QStringList wells;
    for (const model::HistorySample& s : m_main.history())
        if (s.contaminant == contaminant && !wells.contains(s.well))
            wells << s.well;
    return wells;
}

// Tries the chosen well, then the calibration well, then the first in the list. With wells MW-1
// and MW-2, a choice of MW-3 is passed over for a calibration well MW-2; were that MW-9, the
// answer would be MW-1. With no wells at all, the calibration well's name is returned although it
// has no samples.
QString EvidenceCommands::shownWell() const
{
    const QStringList wells = wellsOfContaminant();
    if (!m_chosenWell.isEmpty() && wells.contains(m_chosenWell))
        return m_chosenWell;
    const QString well = model::CalibrationWell(m_main.history(), m_main.calibration(),
                                                m_main.site().texts().wellName);
    if (wells.contains(well) || wells.isEmpty())
        return well;
    return wells.front();
}

std::vector<model::HistoryRound> EvidenceCommands::roundsOf(const QString& well) const
{
    return model::RoundsOf(m_main.history(), well, m_main.site().texts().contaminant);
}

plot::WellSamples EvidenceCommands::wellSamples() const
{
    plot::WellSamples shown;
    const model::Site& site = m_main.site();
    // Taken from the calibration and not from shownWell, so browsing wells in the Evidence window
    // does not change the chart.
    const QString well =
        model::CalibrationWell(m_main.history(), m_main.calibration(), site.texts().wellName);
    for (const model::HistorySample& s : m_main.history())
        if (s.well == well && s.contaminant == site.texts().contaminant)
            shown.samples.push_back(s);
    const std::optional<model::CalibrationSource>& source = m_main.calibration();
    if (source && source->fromHistory) {
        // The dates stay unset when the well's rounds give no pair, for example after the
        // contaminant was changed.
        if (const auto pair = model::CalibrationRoundsOf(roundsOf(well)))
            shown.calibrationDates = {pair->highest.date, pair->recent.date};
    }
    return shown;
}

void EvidenceCommands::refresh()
{
    if (!m_main.pagesBuilt())
        return;
    // Every key typed comes here: the chart's samples are gathered again only when the history,
    // the calibration or the well and contaminant they depend on changed.
    const model::SiteTexts& texts = m_main.site().texts();
    const std::optional<model::CalibrationSource>& source = m_main.calibration();
    // The history enters the key by its address and size, not by its contents, which keeps the
    // comparison cheap at every key typed.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(quintptr(m_main.history().data()))
                            .arg(m_main.history().size())
                            .arg(int(texts.contaminant))
                            .arg(source ? source->well : QStringLiteral("-"))
                            .arg(source && source->fromHistory)
                            .arg(texts.wellName);
    if (key != m_samplesKey) {
        m_samplesKey = key;
        // Stands before the visibility test below, because the chart needs its samples even when
        // the Evidence window was never opened.
        m_main.commands()->setWellSamples(wellSamples());
    }
    if (!m_window || !m_window->isVisible())
        return;
    const QStringList wells = wellsOfContaminant();
    if (wells.isEmpty()) {
        m_window->showMessage(EvidenceWindow::noHistoryMessage());
        return;
    }
    const model::Site& site = m_main.site();
    const QLocale& locale = site.locale();
    EvidenceView view;
    view.wells = wells;
    view.well = shownWell();
    // The trend, the checks, the marks and the calibration button below all work from these same
    // rounds, so they cannot disagree about the well.
    const std::vector<model::HistoryRound> rounds = roundsOf(view.well);
    const double level = LevelOf(site);
    const model::TrendStatistics trend = model::ComputeTrend(rounds, level);
    view.summary = model::TrendSummaryText(view.well, site.texts().contaminant, trend, locale);
    view.verdict = model::TrendVerdictSentence(trend);
    view.statistics = model::TrendStatisticsLines(trend, locale);

    // The fit needs the model of the inputs shown, on the well it was calibrated on.
    const std::optional<model::PlumeFigures>& figures = m_main.commands()->plumeFigures();
    const QString calibrationWell =
        model::CalibrationWell(m_main.history(), m_main.calibration(), site.texts().wellName);
    // All three must hold before the model is compared; otherwise CheckHistory gets a null pointer
    // and the samples are checked without it.
    const bool modelShown = figures && site.solutionsCurrent() && view.well == calibrationWell;
    view.checks = model::CheckHistory(rounds, level, modelShown ? &*figures : nullptr, locale);
    // Stale solutions are named first, even when another well is shown too, since RUN is needed in
    // either case before a comparison.
    if (!site.solutionsCurrent())
        view.checksNote = tr("Press RUN to compare the model with the samples.");
    else if (view.well != calibrationWell)
        view.checksNote = tr("The model is calibrated on %1, so this well's samples are not "
                             "compared with it.")
                              .arg(calibrationWell);

    std::optional<model::CalibrationRounds> used;
    // After a hand edit of the boxes fromHistory is false, and no row is marked as used.
    if (source && source->fromHistory && view.well == calibrationWell)
        used = model::CalibrationRoundsOf(rounds);
    std::vector<model::HistorySample> samples;
    for (const model::HistorySample& s : m_main.history())
        if (s.well == view.well && s.contaminant == site.texts().contaminant)
            samples.push_back(s);
    // A stable sort keeps samples of the same day in the order the history holds them.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const auto& a, const auto& b) { return a.date < b.date; });
    for (const model::HistorySample& s : samples) {
        EvidenceView::Sample row{model::LongDateText(s.date, locale), ResultText(s, locale),
                                 s.detected ? tr("detected") : tr("non-detect"), QString()};
        // Marks go by date, so each sample of that day gets them. When one round is both the
        // highest and the latest, its rows read "highest, most recent".
        if (used && s.date == used->highest.date)
            row.calibration = tr("highest");
        if (used && s.date == used->recent.date)
            row.calibration = row.calibration.isEmpty() ? tr("most recent")
                                                        : row.calibration + tr(", most recent");
        view.samples.push_back(std::move(row));
    }
    // The same test useForCalibration makes on the shown well, so the view offers the command only
    // where a pair exists.
    view.canCalibrate = model::CalibrationRoundsOf(rounds).has_value();
    m_window->showEvidence(view);
}

bool EvidenceCommands::useForCalibration()
{
    m_main.buildPages();
    const QString well = shownWell();
    // Looked up before anything is typed, so a well without a pair leaves the site and the boxes
    // as they were.
    const std::optional<model::CalibrationRounds> pair = model::CalibrationRoundsOf(roundsOf(well));
    if (!pair) {
        m_messages.Warn(tr("%1 has no detected result to calibrate on.").arg(well));
        return false;
    }
    model::Site& site = m_main.site();
    // Stays set until the well's name is in its box, so the watch on the calibration boxes cannot
    // turn the new source into a hand edit.
    m_typing = true;
    const std::vector<model::FieldMessage> said =
        model::TypeCalibration(site, model::CalibrationTextsOf(*pair, site.locale()));
    // The calibration was typed into the site, not into the boxes; this brings the page level with
    // it.
    m_main.wellDataPage()->showSiteTexts();
    // A well not yet named, or named as another well of the history, takes the name of the one
    // calibrated on, so that the page and the report name the well the results came from.
    QLineEdit* name = m_main.wellDataPage()->controls().wellName;
    const QString named = name->text().trimmed();
    const auto namesAnother = [&] {
        return std::any_of(m_main.history().begin(), m_main.history().end(),
                           [&](const model::HistorySample& s) { return s.well == named; });
    };
    // With well MW-2, an empty name or MW-1, when the history holds MW-1, becomes MW-2. A name the
    // history does not know, such as "North well", stays.
    if (named.isEmpty() || (named != well && namesAnother()))
        name->setText(well);
    m_typing = false;
    m_main.setCalibration(model::CalibrationSource{well, true});
    // The boxes were typed by the program, which no edit watch sees: the site has changed.
    m_main.fileCommands()->markModified();
    // With the choice gone, shownWell turns to the calibration just recorded.
    m_chosenWell.clear();
    if (m_main.context().bringTabToFront)
        m_main.context().bringTabToFront(WellDataTab);
    // What the field rules said while typing is told only now, with the Well Data tab in front.
    // These messages do not undo the calibration, and the result is still true.
    for (const model::FieldMessage& m : said)
        m_messages.Warn(m.message.text);
    m_main.context().notifyInputsChanged();
    // Comes after the source is recorded and the inputs are announced, so the window shows the new
    // marks and whether the solutions are still current.
    refresh();
    return true;
}

bool EvidenceCommands::importMonitoringData()
{
    m_main.buildPages();
    const std::optional<QString> path = m_main.fileCommands()->fileChooser().openMonitoringData(
        m_window && m_window->isVisible() ? static_cast<QWidget*>(m_window) : &m_main, m_folder);
    if (!path)
        return false;
    // Remembered as soon as a file is chosen, so the next dialog starts there even if this import
    // fails.
    m_folder = QFileInfo(*path).absolutePath();
    return importMonitoringDataFrom(*path);
}

bool EvidenceCommands::importMonitoringDataFrom(const QString& path)
{
    m_main.buildPages();
    model::HistoryCsvOptions options;
    // The reader is given the site's contaminant, which also picks the well to show at the end.
    options.contaminant = m_main.site().texts().contaminant;
    const model::HistoryCsvResult read = model::ReadHistoryCsvFile(path, options);
    const QString name = QFileInfo(path).fileName();
    // A fatal error ends the import before the history is touched; the problems handled below only
    // leave rows out.
    if (read.fatal != model::HistoryCsvResult::Fatal::None) {
        m_messages.Warn(tr("%1 cannot be imported: %2").arg(name, read.fatalText));
        return false;
    }
    if (!read.problems.empty()) {
        // Every problem by row and column; a long list is cut where a message box still fits.
        constexpr std::size_t shown = 15;
        QStringList lines;
        for (std::size_t i = 0; i < read.problems.size() && i < shown; ++i)
            lines << read.problems[i].message();
        // With 20 problems, 15 lines are listed and the last one says 5 more.
        if (read.problems.size() > shown)
            lines << tr("... and %n more", nullptr, int(read.problems.size() - shown));
        // A row can have a problem in more than one column; it is left out once.
        QSet<qint64> rowsLeftOut;
        for (const model::HistoryCsvProblem& problem : read.problems)
            if (problem.row > 0)
                rowsLeftOut.insert(problem.row);
        const int left = int(rowsLeftOut.size());
        const QString head =
            read.samples.empty()
                ? tr("%1 holds no sample that can be imported:").arg(name)
                : (left == 1 ? tr("%1: 1 of its rows was left out, the others imported:").arg(name)
                             : tr("%1: %2 of its rows were left out, the others imported:")
                                   .arg(name)
                                   .arg(left));
        m_messages.Warn(head + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    } else if (read.samples.empty()) {
        // Reached only without any problem, so an empty import is explained once, here or by the
        // heading above.
        m_messages.Warn(tr("%1 holds no sample of MTBE or TBA.").arg(name));
    }
    // Tested after the warnings, so the user learns why nothing came in; the old history stays.
    if (read.samples.empty())
        return false;
    // The merged history must be in place before openEvidence, whose refresh reads it from the
    // main window.
    m_main.setHistory(model::MergedHistory(m_main.history(), read.samples));
    // The window shows what was just imported: its first well of the site's contaminant.
    m_chosenWell.clear();
    // When no imported sample is of the site's contaminant, the choice stays empty and shownWell
    // falls back to its other rules.
    for (const model::HistorySample& s : read.samples) {
        if (s.contaminant == options.contaminant) {
            m_chosenWell = s.well;
            break;
        }
    }
    openEvidence();
    return true;
}

} // namespace ombrelix::ui
