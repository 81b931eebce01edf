#pragma once

#include "model/runmodel.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ombrelix::model {
class Site;
}

namespace ombrelix::ui {

// Tab 5: the contaminant choice, RUN, CUSTOMIZE, PRINT and the solutions.
class ResultsPage : public QWidget {
    Q_OBJECT
public:
    explicit ResultsPage(QWidget* parent = nullptr);

    // The page's controls, for the window's focus order and Enter keys.
    struct Controls {
        QRadioButton *mtbe, *tba;
        QPushButton *customize, *run, *print;
        QLineEdit *finalDistance, *finalWidth, *expirationDate, *yearsLeft, *currentDate;
    };
    Controls controls() const
    {
        return {m_mtbe,          m_tba,        m_customize,      m_run,       m_print,
                m_finalDistance, m_finalWidth, m_expirationDate, m_yearsLeft, m_currentDate};
    }

    // CHARTS: opens the plume window; not in the page's Tab order.
    QPushButton* chartsButton() const { return m_charts; }

    model::Contaminant contaminant() const;
    void setContaminantCaptions(const QString& mtbe, const QString& tba);
    void showRunTexts(const model::RunTexts& texts);
    // Shows another site's contaminant and solutions (opening a file, New).
    void showSite(const model::Site& site);
    // Marks the solutions shown as out of date (greyed, with StaleNotice) unless current; an
    // empty page is never marked.
    void showSolutionsCurrent(bool current);
    // StaleNotice's words; the plume window says the same.
    static QString staleNoticeText();
    bool solutionsGreyed() const;

signals:
    void contaminantChosen(model::Contaminant contaminant);
    void runRequested();
    void customizeRequested();
    void printRequested();
    void chartsRequested();

private:
    // One sentence of the solutions: its pieces of text and its boxes, left to right, each
    // piece as wide as its text so the boxes sit in the sentence's gaps.
    void layOutSentence(const QList<QWidget*>& parts, int x, int y);

    QRadioButton* m_mtbe;
    QRadioButton* m_tba;
    QPushButton* m_customize;
    QPushButton* m_run;
    QPushButton* m_print;
    QPushButton* m_charts;
    QLineEdit* m_finalDistance;
    QLineEdit* m_finalWidth;
    QLineEdit* m_expirationDate;
    QLineEdit* m_yearsLeft;
    QLineEdit* m_currentDate;
    QLabel* m_staleNotice;
};

} // namespace ombrelix::ui
