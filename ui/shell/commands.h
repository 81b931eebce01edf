#pragma once

#include "model/base/fields.h"
#include "model/base/placement.h"
#include "model/plumefigures.h"
#include "plot/plumecharts.h"
#include "ui/dialogs/printcommand.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

namespace ombrelix::ui {

struct PageContext;
class HydroPage;
class WellDataPage;
class ResultsPage;
class CustomizeDialog;
class PrinterChooser;
class PlumeWindow;

// The window's commands that span pages: loading the action levels, RUN, CUSTOMIZE and PRINT.
class Commands : public QObject {
    Q_OBJECT
public:
    // controlOf gives the box or list of a Hydro or Well Data field.
    Commands(PageContext& context, HydroPage* hydro, WellDataPage* wellData, ResultsPage* results,
             std::function<QWidget*(model::Field)> controlOf, QObject* parent = nullptr);
    ~Commands() override;

    // Reads the action-level file into the record and renews the contaminant captions.
    void LoadActionLevels();
    // RUN; true when it computed. A box or list it refuses comes to the front with its message,
    // its text selected and the focus.
    bool RunModel();
    // Asked before the report goes anywhere (PRINT, and any other way of printing it): when no
    // RUN has computed since the start or since the last refused RUN, or the inputs changed
    // since, asks whether to run the model first. True when the report may go ahead: Yes and a
    // RUN that computed, or No; false for Cancel or a refused RUN.
    bool ConfirmSolutionsForReport();
    // PRINT: the question above, the printer dialog and the report; a print that could not be
    // written or sent is told in a Warn.
    PrintOutcome Print();
    // Marks the Results page's solutions as out of date or current.
    void ShowSolutionsState();
    // Opens the Customize Action Levels dialog, or brings it to the front when it is open.
    void OpenCustomize();
    // Closes an open dialog (the main window is closing).
    void CloseDialog();

    // The flow azimuth and the coordinates' hemispheres, which the plume window edits and the
    // site file keeps.
    const model::PlumePlacement& plumePlacement() const { return m_placement; }
    void setPlumePlacement(const model::PlumePlacement& placement);

    // The well's samples the At-the-well chart shows.
    void setWellSamples(plot::WellSamples samples);
    const plot::WellSamples& wellSamples() const { return m_wellSamples; }

signals:
    // The user changed the placement in the plume window.
    void plumePlacementChanged(const model::PlumePlacement& placement);
    // The solutions were shown as current or out of date (after a RUN, an edit).
    void solutionsStateShown();
    // The user typed the source's position in the plume window.
    void sourcePositionTyped(double latitudeDeg, double longitudeDeg);

public:
    // The open dialog, if any.
    CustomizeDialog* dialog() const;

    // Opens the plume window, or brings it to the front when it is open. It shows the charts of
    // the last RUN that computed, until the solutions are said to be out of date.
    void OpenPlumeCharts();
    PlumeWindow* plumeWindow() const;
    // The solutions no longer follow the data: the plume window says so, in these words (the
    // Results page's), instead of showing old curves, until they are current again.
    void markSolutionsOutOfDate(const QString& words);
    // The data are again those of the last RUN (a change undone): its charts come back.
    void markSolutionsCurrent();
    // The figures of the last RUN that computed.
    const std::optional<model::PlumeFigures>& plumeFigures() const { return m_plumeFigures; }

    // PRINT asks this chooser for the printer instead of the system's dialog (tests).
    void setPrinterChooser(PrinterChooser* chooser) { m_printerChooser = chooser; }
    // PRINT writes a PDF file aside where this says (tests).
    void setAsideFileMaker(AsideFileMaker aside) { m_aside = std::move(aside); }

private:
    PageContext& m_context;
    HydroPage* m_hydro;
    WellDataPage* m_wellData;
    ResultsPage* m_results;
    std::function<QWidget*(model::Field)> m_controlOf;
    AsideFileMaker m_aside;
    QPointer<CustomizeDialog> m_dialog;
    PrinterChooser* m_printerChooser = nullptr;
    QPointer<PlumeWindow> m_plume;
    std::optional<model::PlumeFigures> m_plumeFigures;
    QString m_plumeMessage;
    std::optional<QString> m_outOfDate; // the words shown while the solutions are out of date
    model::PlumePlacement m_placement;
    plot::WellSamples m_wellSamples;

    void showPlumeState();
};

} // namespace ombrelix::ui
