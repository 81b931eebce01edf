#pragma once

#include "model/history/evidencetexts.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace ombrelix::ui {

// What the Evidence window shows of one well's history, worded by the caller.
struct EvidenceView {
    QStringList wells; // the history's wells of the site's contaminant, in order of appearance
    QString well;      // the one shown
    QString summary;   // TrendSummaryText
    QString verdict;   // TrendVerdictSentence
    std::vector<model::EvidenceLine> statistics;
    std::vector<model::HistoryCheck> checks;
    struct Sample {
        QString date, result, kind, calibration; // calibration: "highest", "most recent" or empty
    };
    std::vector<Sample> samples;
    QString checksNote; // said under the checks (why the fit is missing, for one)
    bool canCalibrate = false;
};

// The Evidence window: a well's monitoring history, its trend statistics and verdict, the checks
// of the model's preconditions in words, and "Use for Calibration". It does not block the main
// window and decides nothing: the window's commands fill it and act on its requests.
class EvidenceWindow : public QWidget {
    Q_OBJECT
public:
    explicit EvidenceWindow(QWidget* parent = nullptr);

    static QString noHistoryMessage();

    void showEvidence(const EvidenceView& view);
    // Instead of the evidence: the site holds no history of its contaminant.
    void showMessage(const QString& text);
    bool showsEvidence() const;

    QTableWidget* statisticsTable() const { return m_statistics; }
    QTableWidget* checksTable() const { return m_checks; }
    QTableWidget* samplesTable() const { return m_samples; }
    QPushButton* useForCalibrationButton() const { return m_use; }
    QComboBox* wellList() const { return m_wells; }

signals:
    void wellChosen(const QString& well);
    void useForCalibrationRequested();
    void importRequested();

private:
    QStackedWidget* m_stack = nullptr;
    QLabel* m_message = nullptr;
    QComboBox* m_wells = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_verdict = nullptr;
    QTableWidget* m_statistics = nullptr;
    QTableWidget* m_checks = nullptr;
    QLabel* m_checksNote = nullptr;
    QTableWidget* m_samples = nullptr;
    QPushButton* m_use = nullptr;
};

} // namespace ombrelix::ui
