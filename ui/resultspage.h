#pragma once

#include "runmodel.h"

#include <QWidget>

struct PageContext;

// Tab 5: the contaminant choice, RUN, CUSTOMIZE, PRINT and the solutions.
class ResultsPage : public QWidget {
    Q_OBJECT
public:
    ResultsPage(PageContext& context, QWidget* parent = nullptr);

    Contaminant contaminant() const;
    void setContaminantCaptions(const QString& mtbe, const QString& tba);
    void showRunTexts(const RunTexts& texts);

signals:
    void runRequested();
    void customizeRequested();
    void printRequested();

private:
    PageContext& m_context;
};
