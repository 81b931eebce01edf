#pragma once

#include <QWidget>

struct PageContext;

// Tab 4: the calibration well's data, its rules and the reliability of the calibration.
class WellDataPage : public QWidget {
    Q_OBJECT
public:
    WellDataPage(PageContext& context, QWidget* parent = nullptr);

    QString highestDateText() const;
    QString recentDateText() const;

private:
    PageContext& m_context;
};
