#pragma once

#include "model/base/fields.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace ombrelix::model {
class Site;
}

namespace ombrelix::ui {

struct PageContext;

// Tab 4: the calibration well's data, its rules and the reliability of the calibration.
class WellDataPage : public QWidget {
    Q_OBJECT
public:
    WellDataPage(PageContext& context, QWidget* parent = nullptr);

    // The page's boxes, for the window's focus order and Enter keys.
    struct Controls {
        QLineEdit *wellName, *distance, *highest, *highestDate, *recent, *recentDate;
    };
    Controls controls() const
    {
        return {m_wellName,       m_distanceBox,      m_historicalBox,
                m_highestDateBox, m_recentResultsBox, m_recentDateBox};
    }
    // Shows another site's texts and reliability (opening a file, New); runs no rule.
    void showSite(const model::Site& site);

    // Shows the site's texts in the boxes whose text the site changed itself (RUN read them),
    // and its reliability.
    void showSiteTexts();

private:
    void watchBox(QLineEdit* box, model::Field field);
    // The reliability caption, with the line it stands in laid out to its width.
    void showReliability(const QString& caption);

    PageContext& m_context;
    QLineEdit* m_wellName;
    QLineEdit* m_distanceBox;
    QLineEdit* m_historicalBox;
    QLineEdit* m_highestDateBox;
    QLineEdit* m_recentResultsBox;
    QLineEdit* m_recentDateBox;
    QLabel* m_label51;
    QLabel* m_relyNumber;
    QLabel* m_label53;
};

} // namespace ombrelix::ui
