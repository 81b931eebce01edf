#include "ui/commands.h"

#include "model/modelstate.h"
#include "model/runmodel.h"
#include "model/site.h"
#include "settings/actionlevels.h"
#include "ui/customizedialog.h"
#include "ui/messages.h"
#include "ui/pagecontext.h"
#include "ui/plumewindow.h"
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
    connect(m_results, &ResultsPage::chartsRequested, this, &Commands::OpenPlumeCharts);
    m_plumeMessage = PlumeWindow::noRunMessage();
    connect(m_results, &ResultsPage::printRequested, this, [this] {
        const report::ReportInputs inputs = report::ReportInputsOf(m_context.site);
        if (m_printerChooser)
            PrintReport(*m_results->window(), inputs, *m_printerChooser);
        else
            PrintReport(*m_results->window(), inputs);
    });
}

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

void Commands::RunModel()
{
    LoadActionLevels();
    const QDate today = m_context.today ? m_context.today() : QDate::currentDate();
    const model::RunResult result = m_context.site.run(today);
    const model::RunOutcome& outcome = result.outcome;
    if (result.computed) {
        m_plumeFigures = model::ComputePlumeFigures(m_context.site);
        m_outOfDate.reset();
        m_plumeMessage = QStringLiteral("This RUN gives no plume to draw: the charts need a "
                                        "highest concentration above zero and its date.");
        showPlumeState();
    }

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
    model::RunTexts dates = outcome.texts;
    dates.finalDistance.reset();
    dates.finalWidth.reset();
    m_results->showRunTexts(dates);
}

void Commands::OpenCustomize()
{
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
        m_plume = new PlumeWindow(m_context.messages, m_context.locale);
        m_plume->setPlacement(m_placement);
        m_plume->setCoordinates([this] { return model::CoordinatesOf(m_context.site.texts()); });
        connect(m_plume, &PlumeWindow::placementChanged, this,
                [this](const model::PlumePlacement& p) {
                    m_placement = p;
                    emit plumePlacementChanged(p);
                });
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
    m_placement = placement;
    if (m_plume)
        m_plume->setPlacement(placement);
}

void Commands::showPlumeState()
{
    if (!m_plume)
        return;
    if (m_outOfDate)
        m_plume->showMessage(*m_outOfDate);
    else if (m_plumeFigures)
        m_plume->showFigures(*m_plumeFigures);
    else
        m_plume->showMessage(m_plumeMessage);
}

} // namespace ombrelix::ui
