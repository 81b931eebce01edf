#pragma once

#include "model/base/fields.h"

#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ombrelix::model {
struct CalculateOutcome;
class Site;
struct UnitChoice;
} // namespace ombrelix::model

namespace ombrelix::ui {

struct PageContext;
class PictureBox;
class UnitCombo;

// Tab 3: how the ground-water velocity is given, its boxes' rules and the reference charts.
class HydroPage : public QWidget {
    Q_OBJECT
public:
    HydroPage(PageContext& context, QWidget* parent = nullptr);

    // Start-up: shows the fresh site's ft/day in Vel1Units, Vel2Units and CondUnits, and the
    // conductivity chart of that unit.
    void SelectInitialUnits();
    bool option1Selected() const;

    // The page's controls, for the window's focus order and Enter keys.
    struct Controls {
        QLineEdit *velocity, *conductivity, *gradient, *porosity, *calculatedVelocity;
        QRadioButton *option1, *option2;
        UnitCombo *velocityUnit, *conductivityUnit, *calculatedVelocityUnit;
        QPushButton* calculate;
    };
    Controls controls() const;

    // The Option 1 velocity in cm/s, from the box's text and the unit of Vel1Units.
    void ConvertVel1();
    // The Option 2 velocity from conductivity, gradient and porosity; a box that keeps it from
    // being calculated is pointed out and nothing is stored.
    void CalculateVel2();
    // Shows the conductivity chart of the unit chosen in CondUnits.
    void ShowConductivityChart();
    // Shows another site's option, texts and lists (opening a file, New); runs no rule and no
    // calculation.
    void showSite(const model::Site& site);
    // Shows the site's texts in the boxes whose text the site changed itself (RUN read them).
    void showSiteTexts();

private:
    void chooseOption1();
    void chooseOption2();
    void setOption1Controls(bool option1);
    void watchBox(QLineEdit* box, model::Field field);
    void showCalculated(const model::CalculateOutcome& outcome);
    void showChart(int unitIndex);
    static void showUnit(UnitCombo* list, const model::UnitChoice& unit);

    PageContext& m_context;
    QRadioButton* m_option1;
    QRadioButton* m_option2;
    QGroupBox* m_frmOption1;
    QGroupBox* m_frmOption2;
    QLabel* m_label16;
    QLabel* m_label17;
    QLabel* m_label18;
    QLabel* m_label20;
    QLabel* m_label21;
    QLabel* m_label22;
    QLabel* m_label23;
    QLineEdit* m_grdwtrVel1;
    UnitCombo* m_vel1Units;
    QLineEdit* m_conductivityBox;
    UnitCombo* m_condUnits;
    QLineEdit* m_gradientBox;
    QLineEdit* m_porosityBox;
    QPushButton* m_option2Button;
    QLineEdit* m_grdwtrVel2;
    UnitCombo* m_vel2Units;
    std::array<PictureBox*, 6> m_charts{};
};

} // namespace ombrelix::ui
