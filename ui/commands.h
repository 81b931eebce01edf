#pragma once

#include "model/fields.h"
#include "model/placement.h"
#include "ui/printcommand.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace ombrelix::ui {

struct PageContext;
class HydroPage;
class WellDataPage;
class ResultsPage;
class CustomizeDialog;
class PrinterChooser;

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

signals:
    // The user changed the placement in the plume window.
    void plumePlacementChanged(const model::PlumePlacement& placement);

public:
    // The open dialog, if any.
    CustomizeDialog* dialog() const;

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
    model::PlumePlacement m_placement;
};

} // namespace ombrelix::ui
