/*
 * Lays out the calibration well's boxes and ties them to the site held in the PageContext.
 * MirrorBox links each box to its field; watchBox adds, for the boxes other than the well name, a
 * notice that inputs changed and a rule to run when the box is left. In the other direction,
 * showSite fills the whole page and showSiteTexts only the boxes that differ. The reliability
 * figure comes ready-made from the site, and showReliability fits the line around it. The boxes
 * are hooked up at the end of the constructor, once their starting texts are in.
 */
#include "ui/pages/welldatapage.h"

#include "model/site.h"
#include "model/text/textnumbers.h"
#include "ui/base/controlnames.h"
#include "ui/base/fonts.h"
#include "ui/base/pagecontext.h"
#include "ui/base/pagewidgets.h"
#include "ui/base/picturebox.h"
#include "ui/base/twips.h"
#include "ui/entry/hintline.h"
#include "ui/entry/leaveguard.h"
#include "ui/entry/rules.h"
#include "ui/entry/sitemirror.h"
#include "ui/pictures/pictures.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace ombrelix::ui {

namespace {

const QColor ReliabilityBlue(0, 0, 192);

// The reliability line in Frame1.
constexpr int ReliabilityLeftTwips = 120;
constexpr int ReliabilityTopTwips = 240;
constexpr int ReliabilityHeightTwips = 255;
// The largest size the line is tried at; showReliability works down from here.
constexpr double ReliabilityPoints = 8.25;

// A box named by the label beside it, for assistive technology.
QLineEdit* MakeLabelledBox(QWidget* parent, const QString& name, const QString& text, QLabel* label)
{
    QLineEdit* box = MakeBox(parent, name, text);
    // Read once, so the label must already have its caption, and a later change to the caption
    // does not reach the box's name.
    box->setAccessibleName(label->text().trimmed());
    label->setBuddy(box);
    return box;
}

} // namespace

// The context is kept by reference and used by the callbacks set up below, so it must outlive the
// page.
WellDataPage::WellDataPage(PageContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("WellDataPage"));
    setFont(SansFont());

    PlaceTwips(MakeLabel(this, "Label25", "Well Data", PageTitleStyle), 240, 480, 2775, 495);
    PlaceTwips(MakeLabel(this, "Label55",
                         "To calibrate the model you must provide analytical data from a "
                         "groundwater monitoring well associated with your site.  The "
                         "calibration well should meet the following two conditions:"),
               240, 960, 4695, 855);
    PlaceTwips(MakeLabel(this, "Label1", "1.", {8.25, true}), 240, 1680, 255, 255);
    PlaceTwips(MakeLabel(this, "Label56",
                         "The analytical data from the well should show a peak value in the "
                         "historical data, followed by a general decreasing trend. "),
               480, 1680, 4215, 615);
    PlaceTwips(MakeLabel(this, "Label35", "2.", {8.25, true}), 240, 2400, 255, 255);
    PlaceTwips(MakeLabel(this, "Label57",
                         "The well should be at least fifty (50) feet downgradient of the "
                         "source, along the centerline of the plume.  The farther the well is "
                         "from the source, the more accurate the calibration."),
               480, 2400, 4215, 975);
    auto* chart = new PictureBox(Pictures::ReliabilityChart(), this);
    chart->setObjectName("Image1");
    chart->setAccessibleName("Reliability of calibration chart");
    PlaceTwips(chart, 4800, 600, 3975, 2775);

    QLabel* label60 = MakeLabel(this, "Label60", "Well used to calibrate model (e.g. MW-2)");
    PlaceTwips(label60, 240, 3360, 2895, 255);
    m_wellName = MakeLabelledBox(this, ControlName(model::Field::WellName), {}, label60);
    PlaceTwips(m_wellName, 3240, 3360, 975, 285);
    QLabel* label19 = MakeLabel(this, "Label19", "Distance from calibration well to source");
    PlaceTwips(label19, 240, 3840, 2895, 255);
    m_distanceBox = MakeLabelledBox(this, ControlName(model::Field::Distance), "1", label19);
    PlaceTwips(m_distanceBox, 3240, 3840, 975, 285);
    PlaceTwips(MakeLabel(this, "Label24", "feet"), 4320, 3840, 375, 255);

    QGroupBox* frame1 = MakeFrame(this, "Frame1", "Reliability", {8.25, true});
    PlaceTwips(frame1, 4800, 3480, 3975, 615);
    m_label51 =
        MakeLabel(frame1, "Label51", "The reliability of the calibration for your site is:");
    // The rectangles of this label and the next two are provisional: showReliability places all
    // three again from their measured widths. Wrapping is off because each must stay on one line.
    PlaceTwips(m_label51, 120, 240, 3255, 255);
    m_label51->setWordWrap(false);
    m_relyNumber = MakeLabel(frame1, "RelyNumber", "00", {8.25, true, ReliabilityBlue});
    m_relyNumber->setWordWrap(false);
    PlaceTwips(m_relyNumber, 3360, 240, 255, 255);
    m_label53 = MakeLabel(frame1, "Label53", " %");
    m_label53->setWordWrap(false);
    PlaceTwips(m_label53, 3600, 240, 255, 255);

    QGroupBox* frame4 = MakeFrame(this, "Frame4", "DATA", {9.75, true});
    PlaceTwips(frame4, 240, 4200, 8535, 1575);
    QLabel* label38 =
        MakeLabel(frame4, "Label38",
                  "Highest historical level for the contaminant of concern in the calibration "
                  "well");
    PlaceTwips(label38, 120, 360, 2055, 615);
    m_historicalBox = MakeLabelledBox(frame4, ControlName(model::Field::Highest), "2", label38);
    PlaceTwips(m_historicalBox, 2160, 360, 975, 285);
    PlaceTwips(MakeLabel(frame4, "Label27", "ppb"), 3240, 360, 375, 255);
    QLabel* label37 = MakeLabel(frame4, "Label37", "Date for highest historical results");
    PlaceTwips(label37, 120, 1080, 2175, 375);
    m_highestDateBox = MakeLabelledBox(frame4, ControlName(model::Field::HighestDate), {}, label37);
    PlaceTwips(m_highestDateBox, 2160, 1080, 975, 285);
    // One hint serves both date boxes, so they show the same date form.
    const QString dateHint = model::DateHintText(m_context.locale);
    PlaceTwips(MakeLabel(frame4, "Label26", dateHint), 3240, 1080, 855, 255);
    QLabel* label40 =
        MakeLabel(frame4, "Label40",
                  "The most recent results for the contaminant of concern in the calibration "
                  "well");
    PlaceTwips(label40, 4320, 360, 2055, 615);
    m_recentResultsBox = MakeLabelledBox(frame4, ControlName(model::Field::Recent), "1", label40);
    PlaceTwips(m_recentResultsBox, 6480, 360, 975, 285);
    PlaceTwips(MakeLabel(frame4, "Label32", "ppb"), 7560, 360, 495, 255);
    QLabel* label39 = MakeLabel(frame4, "Label39", "Date for most recent results");
    PlaceTwips(label39, 4320, 1080, 2055, 375);
    m_recentDateBox = MakeLabelledBox(frame4, ControlName(model::Field::RecentDate), {}, label39);
    PlaceTwips(m_recentDateBox, 6480, 1080, 975, 285);
    PlaceTwips(MakeLabel(frame4, "Label30", dateHint), 7560, 1080, 855, 255);

    PlaceHintLine(this, "Label49", "Click on Results tab to run the model ", 2520, 5880, 4215, 255);

    // Needs the three labels to exist and the frame to have its size, because it measures the
    // labels' texts against the frame's width.
    showReliability(m_relyNumber->text());
    // The callback passes in the caption already on show, so it renews the layout and leaves the
    // number alone.
    FitLabelsWhenShown(this, [this] { showReliability(m_relyNumber->text()); });

    // The well name is only mirrored: it has no rule to run on leaving, and no callback here
    // reports a change to it as a changed input.
    MirrorBox(m_wellName, m_context.site, model::Field::WellName);
    watchBox(m_distanceBox, model::Field::Distance);
    watchBox(m_historicalBox, model::Field::Highest);
    watchBox(m_recentResultsBox, model::Field::Recent);
    watchBox(m_highestDateBox, model::Field::HighestDate);
    watchBox(m_recentDateBox, model::Field::RecentDate);
}

// Gives a box its two links to the site: the mirror with its change notice, and the rule for
// leaving the box. Both callbacks run long after this call returns, so box and field are captured
// by value.
void WellDataPage::watchBox(QLineEdit* box, model::Field field)
{
    MirrorBox(box, m_context.site, field, [this] { m_context.notifyInputsChanged(); });
    m_context.leaveGuard.watch(box, [this, box, field](bool announce) {
        // The rule is given only the field and not the box's text, so it judges what the site
        // holds. That is why the box must be mirrored as well as watched.
        const model::RuleOutcome outcome = m_context.site.leave(field);
        const bool tookFocus =
            ApplyRuleOutcome(box, outcome, announce, m_context.messages, m_context.bringTabToFront);
        // A distance the rule accepted has a new reliability.
        if (field == model::Field::Distance && outcome.text)
            showReliability(m_context.site.reliabilityCaption());
        // Tells the leave guard whether applying the outcome took the focus.
        return tookFocus;
    });
}

// Writes only where the text differs, because setText moves the cursor to the end and drops the
// selection and the undo history even when the text is the same.
void WellDataPage::showSiteTexts()
{
    const model::SiteTexts& texts = m_context.site.texts();
    // These are the boxes given to watchBox; the well name, which has no rule, is left out. A new
    // box with a rule belongs in both places.
    for (auto [box, field] : {std::pair{m_distanceBox, model::Field::Distance},
                              std::pair{m_historicalBox, model::Field::Highest},
                              std::pair{m_highestDateBox, model::Field::HighestDate},
                              std::pair{m_recentResultsBox, model::Field::Recent},
                              std::pair{m_recentDateBox, model::Field::RecentDate}}) {
        if (box->text() != texts.text(field))
            box->setText(texts.text(field));
    }
    if (m_relyNumber->text() != m_context.site.reliabilityCaption())
        showReliability(m_context.site.reliabilityCaption());
}

void WellDataPage::showReliability(const QString& caption)
{
    m_relyNumber->setText(caption);
    // The line reads as one sentence: its text, the number and " %", each as wide as it is
    // drawn. A number too long for the frame makes the whole line smaller, never cut.
    const int left = TwipsToPixels(ReliabilityLeftTwips);
    // Leaves the same margin on the right as on the left: a frame 265 pixels wide with a margin of
    // 8 gives 257.
    const int right = m_relyNumber->parentWidget()->width() - left;
    const int top = TwipsToPixels(ReliabilityTopTwips);
    const int height = TwipsToPixels(ReliabilityHeightTwips);
    double points = ReliabilityPoints;
    QFont text, number;
    int textWidth = 0, gap = 0, numberWidth = 0, percentWidth = 0;
    // Tries sizes from 8.25 points down in quarter points until the line fits, ending at 5
    // whatever the width. With left 8, right 257, text 217, gap 3 and percent 12, a number 13 wide
    // ends at 253 and fits; one 20 wide ends at 260, so the next smaller size is tried.
    for (;;) {
        text = SansFont(points);
        // The number is measured in bold because it is drawn in bold; plain metrics could come out
        // too narrow.
        number = SansFont(points, true);
        const QFontMetrics textMetrics(text);
        textWidth = textMetrics.horizontalAdvance(m_label51->text()) + 1;
        gap = textMetrics.horizontalAdvance(' ');
        numberWidth = QFontMetrics(number).horizontalAdvance(caption) + 1;
        percentWidth = textMetrics.horizontalAdvance(m_label53->text()) + 1;
        if (left + textWidth + gap + numberWidth + percentWidth <= right || points <= 5)
            break;
        points -= 0.25;
    }
    m_label51->setFont(text);
    m_label51->setGeometry(left, top, textWidth, height);
    // Only the font is replaced; the number's blue is in the label's palette and stays.
    m_relyNumber->setFont(number);
    m_relyNumber->setGeometry(left + textWidth + gap, top, numberWidth, height);
    m_label53->setFont(text);
    // QRect::right() is the last pixel inside the rectangle, hence the + 1: a number at 228 and 13
    // wide has right() 240, so the sign starts at 241. No gap is added, because the label's text
    // begins with its own blank.
    m_label53->setGeometry(m_relyNumber->geometry().right() + 1, top, percentWidth, height);
}

// Unlike showSiteTexts, this writes every box without comparing first, the well name included, and
// lays the reliability line out anew even if the caption is unchanged.
void WellDataPage::showSite(const model::Site& site)
{
    const model::SiteTexts& t = site.texts();
    m_wellName->setText(t.wellName);
    m_distanceBox->setText(t.distance);
    m_historicalBox->setText(t.highest);
    m_highestDateBox->setText(t.highestDate);
    m_recentResultsBox->setText(t.recent);
    m_recentDateBox->setText(t.recentDate);
    showReliability(site.reliabilityCaption());
}

} // namespace ombrelix::ui
