/*
 * Turns the Results page's signals into work on the shared context: choosing a contaminant,
 * running the model, customizing the levels and printing. A run reads the action levels into the
 * site first, computes, then hands texts and messages to the page in stages and ends by emitting
 * the whole result. The context is held by reference, so it must outlive this object.
 */
#include "ui/commands.h"

#include "model/modelstate.h"
#include "model/runmodel.h"
#include "model/site.h"
#include "settings/actionlevels.h"
#include "ui/customizedialog.h"
#include "ui/messages.h"
#include "ui/pagecontext.h"
#include "ui/printcommand.h"
#include "ui/resultspage.h"
#include "ui/rules.h"

namespace ombrelix::ui {

Commands::Commands(PageContext& context, ResultsPage* results, QObject* parent)
    : QObject(parent), m_context(context), m_results(results)
{
    connect(m_results, &ResultsPage::contaminantChosen, this,
            [this](model::Contaminant c) { m_context.site.chooseContaminant(c); });
    connect(m_results, &ResultsPage::runRequested, this, &Commands::RunModel);
    connect(m_results, &ResultsPage::customizeRequested, this, &Commands::OpenCustomize);
    connect(m_results, &ResultsPage::printRequested, this, &Commands::Print);
}

void Commands::Print()
{
    // Printing takes the site as it stands and does not run the model first.
    const report::ReportInputs inputs = report::ReportInputsOf(m_context.site);
    if (m_printerChooser)
        PrintReport(*m_results->window(), inputs, *m_printerChooser);
    else
        PrintReport(*m_results->window(), inputs);
}

Commands::~Commands()
{
    // The dialog has no owner window; it goes with the commands that opened it.
    delete m_dialog.data();
}

void Commands::LoadActionLevels()
{
    // The same reading goes to the site and to the captions, so the levels computed with and those
    // displayed agree.
    const settings::ActionLevels levels = m_context.levelFile.LoadActionLevels();
    m_context.site.setActionLevels({levels.mtbe, levels.tba});
    m_results->setContaminantCaptions(settings::MtbeCaption(levels.mtbe, m_context.locale),
                                      settings::TbaCaption(levels.tba, m_context.locale));
}

void Commands::RunModel()
{
    // Read anew for each run: saving in the dialog renews only the captions here, and this call
    // brings the saved levels into the site.
    LoadActionLevels();
    // A date source set in the context replaces the system clock, which lets a run be repeated for
    // a fixed day.
    const QDate today = m_context.today ? m_context.today() : QDate::currentDate();
    const model::RunResult result = m_context.site.run(today);
    const model::RunOutcome& outcome = result.outcome;

    // The lengths are in their boxes before the date steps report, the dates after.
    model::RunTexts lengths;
    lengths.finalDistance = outcome.texts.finalDistance;
    lengths.finalWidth = outcome.texts.finalWidth;
    m_results->showRunTexts(lengths);
    for (const model::RunMessage& message : outcome.messages) {
        if (message.kind == model::RunMessage::Kind::InputError)
            m_context.messages.InputError(message.text);
        else
            m_context.messages.Warn(message.text);
    }
    if (outcome.bringForward && m_context.bringTabToFront)
        m_context.bringTabToFront(TabOf(*outcome.bringForward));
    // Works on a copy because the result emitted below must still carry the lengths.
    model::RunTexts dates = outcome.texts;
    dates.finalDistance.reset();
    dates.finalWidth.reset();
    m_results->showRunTexts(dates);
    emit ran(result);
}

void Commands::OpenCustomize()
{
    // The dialog deletes itself on closing, which empties this guarded pointer, so a later call
    // builds a new one. The levels passed in are its fallback for when the file cannot be read.
    if (!m_dialog) {
        settings::ActionLevels shown;
        shown.mtbe = m_context.state.MtbeActionLevel.toDouble();
        shown.tba = m_context.state.TbaActionLevel.toDouble();
        m_dialog =
            new CustomizeDialog(m_context.messages, m_context.levelFile, m_context.locale, shown);
        connect(
            m_dialog, &CustomizeDialog::levelsSaved, this, [this](const settings::ActionLevels& l) {
                m_results->setContaminantCaptions(settings::MtbeCaption(l.mtbe, m_context.locale),
                                                  settings::TbaCaption(l.tba, m_context.locale));
            });
    }
    // Clears only the minimized bit, so a maximized dialog stays maximized when it comes back.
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
    // Closing schedules the deletion, so dialog() can still return the closed dialog until the
    // event loop runs.
    if (m_dialog)
        m_dialog->close();
}

void Commands::setPlumePlacement(const model::PlumePlacement& placement)
{
    m_placement = placement;
}

} // namespace ombrelix::ui
