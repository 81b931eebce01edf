/*
 * Lets the user either enter the ground-water velocity directly or have it calculated from
 * conductivity, gradient and porosity, with reference charts alongside. Two exclusive option
 * buttons decide which frame of controls is enabled. The widgets hold no model of their own: edits
 * are tied to the shared site through the mirrors, rules run in the site when the focus leaves a
 * box, and the calculation is the site's too, with this page showing its outcome. The connections,
 * mirrors and leave handlers are set up at the end of the constructor, once the controls they
 * refer to exist.
 */
#include "ui/pages/hydropage.h"

#include "model/base/modelstate.h"
#include "model/base/units.h"
#include "model/site.h"
#include "model/text/textnumbers.h"
#include "ui/base/controlnames.h"
#include "ui/base/fonts.h"
#include "ui/base/messages.h"
#include "ui/base/pagecontext.h"
#include "ui/base/pagewidgets.h"
#include "ui/base/picturebox.h"
#include "ui/base/twips.h"
#include "ui/base/wrapbutton.h"
#include "ui/entry/hintline.h"
#include "ui/entry/leaveguard.h"
#include "ui/entry/mnemonics.h"
#include "ui/entry/rules.h"
#include "ui/entry/sitemirror.h"
#include "ui/entry/unitcombo.h"
#include "ui/pictures/pictures.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdint>
#include <utility>

namespace ombrelix::ui {

namespace {

UnitCombo* MakeUnitList(QWidget* parent, const QString& name, const QString& toolTip)
{
    auto* list = new UnitCombo(parent);
    list->setObjectName(name);
    list->setFont(SansFont());
    // Adding entries to an empty QComboBox makes the first one current, which is why the index is
    // reset afterwards. The order of these texts is also the order of the conductivity charts.
    list->addItems(model::RateUnitTexts());
    // No entry is chosen until the window's start-up chooses the first one.
    list->setCurrentIndex(-1);
    if (!toolTip.isEmpty())
        list->setToolTip(toolTip);
    return list;
}

} // namespace

HydroPage::HydroPage(PageContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("HydroPage"));
    setFont(SansFont());

    PlaceTwips(MakeLabel(this, "Label13", "Hydrogelogic Data", PageTitleStyle), 240, 480, 3255,
               495);
    PlaceTwips(MakeLabel(this, "Label15",
                         "You may either input the ground water velocity directly or input "
                         "values for hydraulic conductivity, hydraulic gradient, and porosity, "
                         "and let the program calculate the ground water  velocity.",
                         {9.75}),
               240, 1080, 8535, 615);
    PlaceTwips(MakeLabel(this, "Label14", "Choose One:", {12, true}), 240, 1680, 1695, 375);

    // The option buttons lie under the frames, so only their round marks left of the frames
    // take clicks.
    m_option1 = new QRadioButton(this);
    m_option1->setObjectName("Option1");
    m_option1->setAccessibleName("Option 1");
    m_option1->setFocusPolicy(Qt::StrongFocus);
    PlaceTwips(m_option1, 240, 2400, 1095, 375);
    // Both option buttons have the page as parent, so Qt's automatic exclusion applies and
    // checking one unchecks the other. Being siblings of the frames and not children, they stay
    // usable when a frame is disabled.
    m_option2 = new QRadioButton(this);
    m_option2->setObjectName("Option2");
    m_option2->setAccessibleName("Option 2");
    m_option2->setFocusPolicy(Qt::StrongFocus);
    PlaceTwips(m_option2, 240, 3720, 1095, 495);

    // The frames must be created after the option buttons, because a later sibling is stacked on
    // top. The first button starts at 240 and its frame at 600, so the strip between them is what
    // remains clickable.
    m_frmOption1 = MakeFrame(this, "FrmOption1", Mnemonic::Option1, {9.75, true});
    PlaceTwips(m_frmOption1, 600, 2160, 4575, 1095);
    m_label16 = MakeLabel(m_frmOption1, "Label16", "Units");
    PlaceTwips(m_label16, 3240, 240, 495, 255);
    m_label20 = MakeLabel(m_frmOption1, "Label20", "Ground Water Velocity");
    PlaceTwips(m_label20, 240, 600, 1815, 255);
    // The example number in the tooltip is made for the context's locale once, here, and does not
    // follow a later change of locale.
    m_grdwtrVel1 = MakeBox(m_frmOption1, ControlName(model::Field::Velocity), "1",
                           "You can input a number in Scientific Notation:  " +
                               model::ScientificExampleText(m_context.locale));
    m_grdwtrVel1->setAccessibleName("Ground Water Velocity");
    // Positions inside a frame are relative to it: x 2040 here, in a frame at 600, is 2640 on the
    // page.
    PlaceTwips(m_grdwtrVel1, 2040, 480, 1095, 285);
    m_vel1Units = MakeUnitList(m_frmOption1, ControlName(model::Field::VelocityUnit), {});
    m_vel1Units->setSpokenName("Ground water velocity units");
    PlaceTwips(m_vel1Units, 3240, 480, 1095, 315);

    m_frmOption2 = MakeFrame(this, "FrmOption2", Mnemonic::Option2, {9.75, true});
    PlaceTwips(m_frmOption2, 600, 3480, 4575, 2295);
    m_label17 = MakeLabel(m_frmOption2, "Label17", "Units");
    PlaceTwips(m_label17, 3240, 240, 735, 255);
    m_label21 = MakeLabel(m_frmOption2, "Label21", "Hydraulic conductivity");
    PlaceTwips(m_label21, 240, 600, 1815, 255);
    m_conductivityBox = MakeBox(m_frmOption2, ControlName(model::Field::Conductivity), "1",
                                "You can input numbers in Scientific Notation:  " +
                                    model::ScientificExampleText(m_context.locale));
    m_conductivityBox->setAccessibleName("Hydraulic conductivity");
    PlaceTwips(m_conductivityBox, 2040, 480, 1095, 285);
    m_condUnits = MakeUnitList(m_frmOption2, ControlName(model::Field::ConductivityUnit),
                               "Choose the units you want for conductivity");
    m_condUnits->setSpokenName("Hydraulic conductivity units");
    PlaceTwips(m_condUnits, 3240, 480, 1095, 315);
    m_label22 = MakeLabel(m_frmOption2, "Label22", "Hydraulic Gradient");
    PlaceTwips(m_label22, 240, 960, 1695, 255);
    m_gradientBox = MakeBox(m_frmOption2, ControlName(model::Field::Gradient), "1");
    m_gradientBox->setAccessibleName("Hydraulic Gradient");
    PlaceTwips(m_gradientBox, 2040, 840, 1095, 285);
    m_label18 = MakeLabel(m_frmOption2, "Label18", "ft/ft", {9.75});
    PlaceTwips(m_label18, 3240, 840, 615, 255);
    m_label23 = MakeLabel(m_frmOption2, "Label23", "Porosity");
    m_label23->setToolTip("Enter a number between 0 and 1. ");
    PlaceTwips(m_label23, 240, 1320, 1575, 255);
    m_porosityBox = MakeBox(m_frmOption2, ControlName(model::Field::Porosity), "1",
                            "Input a number between 0 and 1");
    m_porosityBox->setAccessibleName("Porosity");
    PlaceTwips(m_porosityBox, 2040, 1200, 1095, 285);
    m_option2Button = new WrapButton(Mnemonic::Calculate, m_frmOption2);
    m_option2Button->setObjectName("Option2Button");
    m_option2Button->setFont(SansFont());
    m_option2Button->setToolTip(
        "Click here to update  the velocity calculation anytime you change a variable or units");
    PlaceTwips(m_option2Button, 120, 1680, 1695, 495);
    m_grdwtrVel2 = MakeBox(
        m_frmOption2, ControlName(model::Field::CalculatedVelocity), "1",
        "Click on the Calculate button to update the answer antime you change a variable or "
        "units.");
    // The user can select and copy the result but not type over it. For the same reason the box
    // gets a mirror below but no leave rule.
    m_grdwtrVel2->setReadOnly(true);
    m_grdwtrVel2->setAccessibleName("Calculated ground water velocity");
    PlaceTwips(m_grdwtrVel2, 2040, 1800, 1095, 285);
    m_vel2Units =
        MakeUnitList(m_frmOption2, ControlName(model::Field::CalculatedVelocityUnit),
                     "Choose the units you like to see the Ground water velocity results in.");
    m_vel2Units->setSpokenName("Calculated ground water velocity units");
    PlaceTwips(m_vel2Units, 3240, 1800, 1095, 315);

    // These names, the chart numbers and the entries of RateUnitTexts must keep one common order,
    // since the index chosen in the conductivity list picks the chart directly.
    const char* chartNames[] = {"Conductpicftday", "Conductpicftsec", "Conductpicftyr",
                                "Conductpiccmsec", "Conductpicmsec",  "Conductpicmday"};
    for (int i = 0; i < 6; ++i) {
        auto* chart = new PictureBox(Pictures::ConductivityChart(i), this);
        chart->setObjectName(chartNames[i]);
        chart->setAccessibleName("Hydraulic conductivity chart, " + model::RateUnitTexts()[i]);
        PlaceTwips(chart, 5400, 2160, 3015, 1890);
        // All six charts occupy the same place, so only one may be visible. The first matches the
        // entry that SelectInitialUnits chooses.
        chart->setVisible(i == 0);
        m_charts[i] = chart;
    }
    auto* porosity = new PictureBox(Pictures::PorosityChart(), this);
    porosity->setObjectName("ImagePorosity");
    porosity->setAccessibleName("Effective porosity chart");
    PlaceTwips(porosity, 5400, 4320, 3015, 1485);

    PlaceHintLine(this, "Label47", "Click on Well Data tab to continue entering data", 2040, 5880,
                  5175, 255);

    FitLabelsWhenShown(this);

    // This one signal tells the site about both directions: choosing Option 2 unchecks Option 1,
    // which arrives here with on as false. The site is updated before the notification goes out,
    // so that listeners find the new choice in place.
    connect(m_option1, &QRadioButton::toggled, this, [this](bool on) {
        m_context.site.chooseOption1(on);
        if (on)
            chooseOption1();
        m_context.notifyInputsChanged();
    });
    // Only switches the controls. Reporting to the site and notifying here as well would do both
    // twice for each change.
    connect(m_option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseOption2();
    });
    // Option 1 was never checked, so its toggled signal does not fire here and the site is not
    // told about this first choice.
    m_option2->setChecked(true);
    setOption1Controls(false);
    MakeOptionFrameMnemonic(m_frmOption1, m_option1, m_grdwtrVel1);
    MakeOptionFrameMnemonic(m_frmOption2, m_option2, m_conductivityBox);

    connect(m_option2Button, &QPushButton::clicked, this, &HydroPage::CalculateVel2);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex. Filling
    // the lists in SelectInitialUnits or showSite therefore starts no calculation.
    connect(m_vel2Units, &QComboBox::activated, this, &HydroPage::CalculateVel2);
    // A new conductivity unit changes the chart, but this handler does not call CalculateVel2.
    connect(m_condUnits, &QComboBox::activated, this, &HydroPage::ShowConductivityChart);

    watchBox(m_grdwtrVel1, model::Field::Velocity);
    watchBox(m_conductivityBox, model::Field::Conductivity);
    watchBox(m_gradientBox, model::Field::Gradient);
    watchBox(m_porosityBox, model::Field::Porosity);
    const auto changed = [this] { m_context.notifyInputsChanged(); };
    MirrorBox(m_grdwtrVel2, m_context.site, model::Field::CalculatedVelocity, changed);
    MirrorList(m_vel1Units, m_context.site, model::Field::VelocityUnit, changed);
    MirrorList(m_condUnits, m_context.site, model::Field::ConductivityUnit, changed);
    MirrorList(m_vel2Units, m_context.site, model::Field::CalculatedVelocityUnit, changed);
    // Choosing in Vel1Units takes effect only when the focus leaves the list.
    m_context.leaveGuard.watch(m_vel1Units, [this](bool) {
        ConvertVel1();
        return false;
    });
}

// Gives an entry box both its links to the site: the mirror, which also reports changed inputs,
// and the leave rule. The rule's outcome is applied to the same box, with announce handed on as
// the guard supplied it, and the answer goes back to the guard.
void HydroPage::watchBox(QLineEdit* box, model::Field field)
{
    MirrorBox(box, m_context.site, field, [this] { m_context.notifyInputsChanged(); });
    m_context.leaveGuard.watch(box, [this, box, field](bool announce) {
        return ApplyRuleOutcome(box, m_context.site.leave(field), announce, m_context.messages,
                                m_context.bringTabToFront);
    });
}

// The lists start without a choice, and setting an index in code does not emit activated, so the
// chart has to be brought up explicitly at the end.
void HydroPage::SelectInitialUnits()
{
    m_vel1Units->setCurrentIndex(0);
    m_vel2Units->setCurrentIndex(0);
    m_condUnits->setCurrentIndex(0);
    ShowConductivityChart();
}

HydroPage::Controls HydroPage::controls() const
{
    // The values are matched to the members of Controls by position. Several neighbours have the
    // same type, so swapping two of them, such as gradient and porosity, would still compile and
    // hand out the wrong box.
    return {m_grdwtrVel1, m_conductivityBox, m_gradientBox,  m_porosityBox,
            m_grdwtrVel2, m_option1,         m_option2,      m_vel1Units,
            m_condUnits,  m_vel2Units,       m_option2Button};
}

bool HydroPage::option1Selected() const
{
    return m_option1->isChecked();
}

// Runs the site's leave rule for the unit and ignores the outcome, so nothing is reported to the
// user from here.
void HydroPage::ConvertVel1()
{
    m_context.site.leave(model::Field::VelocityUnit);
}

void HydroPage::CalculateVel2()
{
    showCalculated(m_context.site.calculateVelocity());
}

// An outcome without a field means that no box is at fault; the new text is shown if there is one.
// Otherwise the named box is pointed out and the method ends without touching the result box,
// which keeps what it showed before.
void HydroPage::showCalculated(const model::CalculateOutcome& outcome)
{
    if (!outcome.field) {
        if (outcome.calculatedVelocityText)
            ShowValue(m_grdwtrVel2, *outcome.calculatedVelocityText);
        return;
    }
    // Conductivity is the fallback: any field other than Gradient or Porosity leads to its box.
    QLineEdit* box = m_conductivityBox;
    if (*outcome.field == model::Field::Gradient)
        box = m_gradientBox;
    else if (*outcome.field == model::Field::Porosity)
        box = m_porosityBox;
    // Calling an empty std::function throws, hence the test. The tab comes forward before the
    // warning so that the box in question is in view while the message is read, and the focus is
    // set only after the message has been answered.
    if (m_context.bringTabToFront)
        m_context.bringTabToFront(TabOf(*outcome.field));
    m_context.messages.Warn(outcome.message);
    FocusBack(box);
}

// The index is read before the site is told, so the chart follows the choice as it stood on entry.
void HydroPage::ShowConductivityChart()
{
    const int index = m_condUnits->currentIndex();
    m_context.site.unitChosen(model::Field::ConductivityUnit);
    showChart(index);
}

// Everything is hidden first, so an index outside 0 to 5 leaves no chart on show. That is the case
// for -1, which a list has when its unit is not one of the entries.
void HydroPage::showChart(int unitIndex)
{
    for (PictureBox* chart : m_charts)
        chart->hide();
    if (unitIndex >= 0 && unitIndex < int(m_charts.size()))
        m_charts[unitIndex]->show();
}

void HydroPage::showSiteTexts()
{
    const model::SiteTexts& texts = m_context.site.texts();
    for (auto [box, field] : {std::pair{m_grdwtrVel1, model::Field::Velocity},
                              std::pair{m_conductivityBox, model::Field::Conductivity},
                              std::pair{m_gradientBox, model::Field::Gradient},
                              std::pair{m_porosityBox, model::Field::Porosity}}) {
        // Unchanged boxes are skipped because setText moves the cursor to the end and clears the
        // undo history even when the text is the same.
        if (box->text() != texts.text(field))
            box->setText(texts.text(field));
    }
    if (m_grdwtrVel2->text() != texts.calculatedVelocity)
        ShowValue(m_grdwtrVel2, texts.calculatedVelocity);
}

void HydroPage::chooseOption1()
{
    setOption1Controls(true);
}

void HydroPage::chooseOption2()
{
    setOption1Controls(false);
}

// The children are listed along with their frames because Qt remembers an explicit disable: a
// control switched off by itself would stay off when only its frame was enabled again. A new
// control in either frame belongs in the matching list.
void HydroPage::setOption1Controls(bool option1)
{
    // One list for both choices, in this order; Option 2 sets each to the opposite state.
    QWidget* const option1Side[] = {m_frmOption1, m_label20, m_grdwtrVel1, m_vel1Units, m_label16};
    QWidget* const option2Side[] = {m_label17,         m_label18,       m_label21,     m_label22,
                                    m_label23,         m_option2Button, m_condUnits,   m_vel2Units,
                                    m_conductivityBox, m_gradientBox,   m_porosityBox, m_grdwtrVel2,
                                    m_frmOption2};
    for (QWidget* w : option1Side)
        w->setEnabled(option1);
    for (QWidget* w : option2Side)
        w->setEnabled(!option1);
}

// A negative index stands for a unit typed by the user. The index has to be set first, since
// changing it replaces the edit text and would wipe out the typed unit.
void HydroPage::showUnit(UnitCombo* list, const model::UnitChoice& unit)
{
    list->setCurrentIndex(unit.index);
    if (unit.index < 0)
        list->setEditText(unit.typed);
}

void HydroPage::showSite(const model::Site& site)
{
    // If the option differs from the one on screen, the next statement fires the toggled handlers.
    // They write the choice to the context's site and send the notification before the boxes below
    // have been refreshed.
    const model::SiteTexts& t = site.texts();
    (t.option1 ? m_option1 : m_option2)->setChecked(true);
    // Needed because setChecked emits nothing when that button is already checked, so the handlers
    // cannot be relied on to set the controls.
    setOption1Controls(t.option1);
    m_grdwtrVel1->setText(t.velocity);
    m_conductivityBox->setText(t.conductivity);
    m_gradientBox->setText(t.gradient);
    m_porosityBox->setText(t.porosity);
    m_grdwtrVel2->setText(t.calculatedVelocity);
    showUnit(m_vel1Units, t.velocityUnit);
    showUnit(m_condUnits, t.conductivityUnit);
    showUnit(m_vel2Units, t.calculatedVelocityUnit);
    // Calls showChart directly, because ShowConductivityChart would also report a unit choice to
    // the site.
    showChart(t.conductivityUnit.index);
}

} // namespace ombrelix::ui
