#pragma once

#include "model/placement.h"

#include <QObject>
#include <QPointer>

namespace ombrelix::model {
struct RunResult;
}

namespace ombrelix::ui {

struct PageContext;
class ResultsPage;
class CustomizeDialog;
class PrinterChooser;

// The window's commands that span pages: loading the action levels, RUN and CUSTOMIZE.
class Commands : public QObject {
    Q_OBJECT
public:
    Commands(PageContext& context, ResultsPage* results, QObject* parent = nullptr);
    ~Commands() override;

    // Reads the action-level file into the record and renews the contaminant captions.
    void LoadActionLevels();
    void RunModel();
    // PRINT: the report on the printer the chooser (or the system's dialog) gives.
    void Print();
    // Opens the Customize Action Levels dialog, or brings it to the front when it is open.
    void OpenCustomize();
    // Closes an open dialog (the main window is closing).
    void CloseDialog();

    // The flow azimuth and the coordinates' hemispheres, which the plume window edits and the
    // site file keeps.
    const model::PlumePlacement& plumePlacement() const { return m_placement; }
    void setPlumePlacement(const model::PlumePlacement& placement);

signals:
    // A RUN has shown its solutions (or been refused).
    void ran(const model::RunResult& result);
    // The user changed the placement in the plume window.
    void plumePlacementChanged(const model::PlumePlacement& placement);

public:
    // The open dialog, if any.
    CustomizeDialog* dialog() const;

    // PRINT asks this chooser for the printer instead of the system's dialog (tests).
    void setPrinterChooser(PrinterChooser* chooser) { m_printerChooser = chooser; }

private:
    PageContext& m_context;
    ResultsPage* m_results;
    QPointer<CustomizeDialog> m_dialog;
    PrinterChooser* m_printerChooser = nullptr;
    model::PlumePlacement m_placement;
};

} // namespace ombrelix::ui
