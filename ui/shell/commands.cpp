/*
 * Runs the model and passes its results, and whether they still match the inputs, to the Results
 * page and the plume window. The site holds the truth about the solutions; ShowSolutionsState asks
 * it and tells both views, so it follows a RUN, a change of contaminant and newly saved action
 * levels. The plume figures, the message for when there are none, the out-of-date words, the
 * placement and the well's samples are kept here, not in the window, so they can be set before the
 * window exists. Printing goes through the same RUN when the solutions are stale and the user
 * agrees.
 */
#include "ui/shell/commands.h"

#include "geo/sitemap.h"
#include "model/base/modelstate.h"
#include "model/runmodel.h"
#include "model/site.h"
#include "report/report.h"
#include "settings/actionlevels.h"
#include "ui/base/messages.h"
#include "ui/base/pagecontext.h"
#include "ui/charts/plumewindow.h"
#include "ui/dialogs/customizedialog.h"
#include "ui/dialogs/printcommand.h"
#include "ui/entry/rules.h"
#include "ui/pages/hydropage.h"
#include "ui/pages/resultspage.h"
#include "ui/pages/welldatapage.h"

#include <QComboBox>
#include <QLineEdit>

namespace ombrelix::ui {

namespace {

const QString RunBeforePrinting =
    QStringLiteral("The solutions do not match the inputs shown. Run the model before printing?");

// Gives a refused box or list the focus with its text selected.
void FocusRefused(QWidget* control)
{
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        FocusBack(box);
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
    // Only an editable list has a line edit; for a plain one lineEdit() is null and the focus
    // alone marks it.
    if (auto* list = qobject_cast<QComboBox*>(control); list && list->lineEdit())
        list->lineEdit()->selectAll();
}

} // namespace

Commands::Commands(PageContext& context, HydroPage* hydro, WellDataPage* wellData,
                   ResultsPage* results, std::function<QWidget*(model::Field)> controlOf,
                   QObject* parent)
    : QObject(parent), m_context(context), m_hydro(hydro), m_wellData(wellData), m_results(results),
      m_controlOf(std::move(controlOf))
{
    // The site takes the choice first, because ShowSolutionsState then asks it whether its
    // solutions are still current.
    connect(m_results, &ResultsPage::contaminantChosen, this, [this](model::Contaminant c) {
        m_context.site.chooseContaminant(c);
        ShowSolutionsState();
    });
    connect(m_results, &ResultsPage::runRequested, this, &Commands::RunModel);
    connect(m_results, &ResultsPage::customizeRequested, this, &Commands::OpenCustomize);
    connect(m_results, &ResultsPage::chartsRequested, this, &Commands::OpenPlumeCharts);
    // Set before any RUN, so a plume window opened straight away has words to show.
    m_plumeMessage = PlumeWindow::noRunMessage();
    connect(m_results, &ResultsPage::printRequested, this, &Commands::Print);
}

void Commands::ShowSolutionsState()
{
    const bool current = m_context.site.solutionsCurrent();
    m_results->showSolutionsCurrent(current);
    if (current)
        markSolutionsCurrent();
    else
        markSolutionsOutOfDate(ResultsPage::staleNoticeText());
    // Emitted last, so that a listener finds the page and the plume window already in the new
    // state.
    emit solutionsStateShown();
}

void Commands::setWellSamples(plot::WellSamples samples)
{
    // Equal samples stop here, which spares the open window a needless update.
    if (samples == m_wellSamples)
        return;
    m_wellSamples = std::move(samples);
    if (m_plume)
        m_plume->setWellSamples(m_wellSamples);
}

bool Commands::ConfirmSolutionsForReport()
{
    if (m_context.site.solutionsCurrent())
        return true;
    switch (m_context.messages.AskYesNoCancel(RunBeforePrinting)) {
    case MessageBoxes::Answer::Yes:
        return RunModel();
    case MessageBoxes::Answer::No:
        // No lets the report go ahead with the solutions as they stand, out of date or not.
        return true;
    case MessageBoxes::Answer::Cancel:
        break;
    }
    return false;
}

PrintOutcome Commands::Print()
{
    if (!ConfirmSolutionsForReport())
        return PrintOutcome::Cancelled;
    // Gathered only after the question, since a Yes runs the model and changes what the site
    // holds.
    const report::ReportInputs inputs = report::ReportInputsOf(m_context.site);
    PrintDialogChooser systemDialog;
    // A chooser set by setPrinterChooser wins; it is held as a bare pointer, so its owner must
    // keep it alive until PRINT returns.
    PrinterChooser& chooser = m_printerChooser ? *m_printerChooser : systemDialog;
    const PrintResult printed =
        PrintReport(*m_results->window(), inputs, chooser, m_aside, m_context.locale);
    if (printed.outcome == PrintOutcome::Failed)
        m_context.messages.Warn(printed.failure);
    return printed.outcome;
}

// A QPointer turns null when its object is destroyed and deleting null does nothing, so a window
// already gone is no problem here.
Commands::~Commands()
{
    // The dialog and the plume window have no owner window; they go with the commands that
    // opened them.
    delete m_dialog.data();
    delete m_plume.data();
}

void Commands::LoadActionLevels()
{
    const settings::ActionLevels levels = m_context.levelFile.LoadActionLevels();
    m_context.site.setActionLevels({levels.mtbe, levels.tba});
    m_results->setContaminantCaptions(settings::MtbeCaption(levels.mtbe, m_context.locale),
                                      settings::TbaCaption(levels.tba, m_context.locale));
}

// Works in a fixed order: levels, computation, plume figures, page texts, then messages. An entry
// refusal that names a field leaves early with the focus on that field; every other outcome goes
// on to the two-step display of lengths and dates. Messages alone do not make the result false:
// only a RUN that did not compute does.
bool Commands::RunModel()
{
    // The file is read again at each RUN, so the model computes with the levels it holds now and
    // the captions agree with them.
    LoadActionLevels();
    const QDate today = m_context.today ? m_context.today() : QDate::currentDate();
    const model::RunResult result = m_context.site.run(today);
    const model::RunOutcome& outcome = result.outcome;
    if (result.computed) {
        // A computed RUN can still give no figures; the message then says why instead of claiming
        // that nothing was run.
        m_plumeFigures = model::ComputePlumeFigures(m_context.site);
        m_plumeMessage = m_plumeFigures ? PlumeWindow::noRunMessage()
                                        : QStringLiteral("This RUN gives no plume to draw: the "
                                                         "charts need a highest concentration "
                                                         "above zero and its date.");
    } else {
        // A refused RUN empties the solutions; the charts go with them.
        m_plumeFigures.reset();
        m_plumeMessage = PlumeWindow::noRunMessage();
    }
    // RUN read the boxes not left since they were typed into as their leave would.
    m_hydro->showSiteTexts();
    m_wellData->showSiteTexts();

    if (outcome.refusal == model::Refusal::Entry && outcome.bringForward) {
        m_results->showRunTexts(outcome.texts);
        ShowSolutionsState();
        // The tab comes forward before the messages, so the user sees the refused field's page
        // while reading them.
        if (m_context.bringTabToFront)
            m_context.bringTabToFront(TabOf(*outcome.bringForward));
        for (const model::RunMessage& message : outcome.messages)
            m_context.messages.Warn(message.text);
        // The focus is given after the last message, so that it ends on the refused control;
        // without a lookup function or a control for the field, this step is skipped.
        if (QWidget* control = m_controlOf ? m_controlOf(*outcome.bringForward) : nullptr)
            FocusRefused(control);
        return false;
    }

    // The lengths are in their boxes before the date steps report, the dates after; the date
    // boxes stand empty meanwhile, so no message shows beside an earlier run's dates.
    model::RunTexts lengths;
    lengths.finalDistance = outcome.texts.finalDistance;
    lengths.finalWidth = outcome.texts.finalWidth;
    // An empty text is not the same as an unset one: it is a value to show and so clears the date
    // box.
    lengths.expirationDate = QString();
    lengths.yearsLeft = QString();
    lengths.currentDate = QString();
    m_results->showRunTexts(lengths);
    ShowSolutionsState();
    for (const model::RunMessage& message : outcome.messages) {
        if (message.kind == model::RunMessage::Kind::InputError)
            m_context.messages.InputError(message.text);
        else
            m_context.messages.Warn(message.text);
    }
    // Reached by outcomes other than an entry refusal with a field; the tab is shown but no
    // control takes the focus.
    if (outcome.bringForward && m_context.bringTabToFront)
        m_context.bringTabToFront(TabOf(*outcome.bringForward));
    model::RunTexts dates = outcome.texts;
    // The lengths are already in their boxes, so they are unset here and this second call carries
    // the rest of the texts.
    dates.finalDistance.reset();
    dates.finalWidth.reset();
    m_results->showRunTexts(dates);
    ShowSolutionsState();
    return result.computed;
}

void Commands::OpenCustomize()
{
    if (!m_dialog) {
        settings::ActionLevels shown;
        // The dialog starts from the levels held in the state, converted to numbers, not from a
        // fresh read of the file.
        shown.mtbe = m_context.state.MtbeActionLevel.toDouble();
        shown.tba = m_context.state.TbaActionLevel.toDouble();
        m_dialog =
            new CustomizeDialog(m_context.messages, m_context.levelFile, m_context.locale, shown);
        connect(
            m_dialog, &CustomizeDialog::levelsSaved, this, [this](const settings::ActionLevels& l) {
                // The saved levels are the ones in force from now on, as the captions say.
                m_context.site.setActionLevels({l.mtbe, l.tba});
                m_results->setContaminantCaptions(settings::MtbeCaption(l.mtbe, m_context.locale),
                                                  settings::TbaCaption(l.tba, m_context.locale));
                ShowSolutionsState();
            });
    }
    // Only the minimized flag is cleared, so a maximized dialog stays maximized; without this,
    // show() would leave a minimized one in the task bar.
    m_dialog->setWindowState(m_dialog->windowState() & ~Qt::WindowMinimized);
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

CustomizeDialog* Commands::dialog() const
{
    return m_dialog;
}

void Commands::CloseDialog()
{
    if (m_dialog)
        m_dialog->close();
    if (m_plume)
        m_plume->close();
}

void Commands::OpenPlumeCharts()
{
    if (!m_plume) {
        // Made only when none exists; a window that was merely closed is reused with its settings.
        m_plume = new PlumeWindow(m_context.messages, m_context.locale);
        m_plume->setPlacement(m_placement);
        m_plume->setWellSamples(m_wellSamples);
        // The two functions read the site each time they are called, so the window gets the
        // present texts. They use this object, which is why the destructor deletes the window
        // before the members go.
        m_plume->setCoordinates([this] { return geo::CoordinatesOf(m_context.site.texts()); });
        m_plume->setSiteTexts([this] { return m_context.site.texts(); });
        connect(m_plume, &PlumeWindow::sourcePositionTyped, this, &Commands::sourcePositionTyped);
        // Connected after the first setPlacement, so handing over the stored placement cannot be
        // taken for a change by the user.
        connect(m_plume, &PlumeWindow::placementChanged, this,
                [this](const model::PlumePlacement& p) {
                    m_placement = p;
                    emit plumePlacementChanged(p);
                });
        // The setters above do not choose between charts and message; this call does, before the
        // window is first shown.
        showPlumeState();
    }
    m_plume->setWindowState(m_plume->windowState() & ~Qt::WindowMinimized);
    m_plume->show();
    m_plume->raise();
    m_plume->activateWindow();
}

PlumeWindow* Commands::plumeWindow() const
{
    return m_plume;
}

void Commands::markSolutionsOutOfDate(const QString& words)
{
    // The figures are kept beside these words, so undoing an edit can bring the charts back
    // without another RUN.
    m_outOfDate = words;
    showPlumeState();
}

void Commands::markSolutionsCurrent()
{
    m_outOfDate.reset();
    showPlumeState();
}

void Commands::setPlumePlacement(const model::PlumePlacement& placement)
{
    // Does not emit plumePlacementChanged, which reports only changes coming from the window.
    m_placement = placement;
    if (m_plume)
        m_plume->setPlacement(placement);
}

void Commands::showPlumeState()
{
    if (!m_plume)
        return;
    // The order matters: with no figures the RUN's own message wins even when the solutions are
    // also out of date, and the charts appear only when figures exist and no out-of-date words are
    // set.
    if (!m_plumeFigures)
        m_plume->showMessage(m_plumeMessage);
    else if (m_outOfDate)
        m_plume->showMessage(*m_outOfDate);
    else
        m_plume->showFigures(*m_plumeFigures);
}

} // namespace ombrelix::ui
