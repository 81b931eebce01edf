#pragma once

#include "model/history/trend.h"
#include "plot/plumecharts.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;

namespace ombrelix::ui {

class EvidenceWindow;
class MainWindow;
class MessageBoxes;

// The window's commands over the site's monitoring history: File > Import Monitoring Data...,
// View > Evidence (the Evidence window), "Use for Calibration", and the samples the At-the-well
// chart shows. The history and where the calibration came from are the main window's (its site
// file keeps them); these commands read and set them there.
class EvidenceCommands : public QObject {
    Q_OBJECT
public:
    EvidenceCommands(MainWindow& window, MessageBoxes& messages, QObject* parent = nullptr);
    ~EvidenceCommands() override;

    // View > Evidence, Ctrl+Shift+E (Ctrl+E moves to the end of a box): opens the Evidence window,
    // or brings it to the front.
    QAction* evidenceAction() const { return m_evidenceAction; }
    void openEvidence();
    EvidenceWindow* evidenceWindow() const;

    // Asks for a history CSV and imports it; false when cancelled or nothing was imported.
    bool importMonitoringData();
    // Imports a history CSV: its wells and contaminants replace those the site held, the
    // others stay. Every problem is said by row and column; a file with errors imports its good
    // rows. False when the file cannot be read or holds no sample.
    bool importMonitoringDataFrom(const QString& path);

    // "Use for Calibration": types the shown well's highest detected round and most recent
    // round into the Well Data boxes through their rules and records that the calibration came
    // from the history. False when the well has no detected round.
    bool useForCalibration();

    // The well the Evidence window shows (the calibration well unless another was chosen).
    QString shownWell() const;
    // The calibration well's samples of the site's contaminant, for the At-the-well chart, the
    // rounds used for calibration marked while the calibration comes from the history.
    plot::WellSamples wellSamples() const;

    // Shows the history as it now stands: after an import, a file opened, a RUN, an edit.
    void refresh();
    // The pages are built: edits of the calibration boxes are watched from now on.
    void watchCalibrationBoxes();

private:
    std::vector<model::HistoryRound> roundsOf(const QString& well) const;
    QStringList wellsOfContaminant() const;

    MainWindow& m_main;
    MessageBoxes& m_messages;
    QPointer<EvidenceWindow> m_window;
    QAction* m_evidenceAction = nullptr;
    QString m_chosenWell;  // a well chosen in the Evidence window, else empty
    QString m_samplesKey;  // what the chart's samples were last gathered from
    QString m_folder;      // where the last history was imported from
    bool m_typing = false; // the calibration is being typed: no box counts as edited
};

} // namespace ombrelix::ui
