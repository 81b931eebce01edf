/*
 * Lays out the contaminant choice, the action buttons and five read-only solution boxes that sit
 * inside sentences. The page calculates nothing: its buttons pass clicks on as signals, and the
 * solutions come in through showRunTexts after a run or showSite for another site. Neither of
 * these touches the greying. showSolutionsCurrent does that, and it looks at the boxes' present
 * text, so it has to be called after the texts are in place. No flag records staleness;
 * solutionsGreyed works it out from the first box's palette.
 */
#include "ui/pages/resultspage.h"

#include "model/site.h"
#include "ui/base/fonts.h"
#include "ui/base/pagewidgets.h"
#include "ui/base/theme.h"
#include "ui/base/twips.h"
#include "ui/entry/mnemonics.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ombrelix::ui {

namespace {

constexpr double SentencePoints = 9.75;

// A box at least widthTwips wide and wide enough for the longest value it ordinarily shows; a
// longer one shows its start and the whole value in its tooltip.
QLineEdit* MakeSolutionBox(QWidget* parent, const QString& name, const QString& accessibleName,
                           int widthTwips, int heightTwips, const QString& longestOrdinary)
{
    QLineEdit* box = MakeBox(parent, name, {});
    // The user may select and copy a solution but not change it.
    box->setReadOnly(true);
    // Tab and click both reach the box, so a solution can be selected and copied from the
    // keyboard.
    box->setFocusPolicy(Qt::StrongFocus);
    box->setAccessibleName(accessibleName);
    box->resize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    // The sample is there only to be measured by the loop below.
    box->setText(longestOrdinary);
    // Widens the box one pixel at a time until the sample fits. The limit is worked out once,
    // before the box grows, so it stays at four times the starting width: a box that starts at 41
    // pixels stops at 164 at the latest.
    for (int widest = box->width() * 4; !ShowsWholeText(box) && box->width() < widest;)
        box->resize(box->width() + 1, box->height());
    // The box must be handed back empty, because showSolutionsCurrent takes any text in it for a
    // solution on show.
    box->clear();
    return box;
}

QLabel* MakePiece(QWidget* parent, const QString& name, const QString& text)
{
    QLabel* piece = MakeLabel(parent, name, text, {SentencePoints});
    // layOutSentence makes the piece as wide as its text on one line, so wrapping must stay off.
    piece->setWordWrap(false);
    return piece;
}

} // namespace

ResultsPage::ResultsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ResultsPage"));
    setFont(SansFont());

    PlaceTwips(MakeLabel(this, "Label31", "Results", PageTitleStyle), 240, 600, 1935, 375);

    QGroupBox* frame5 = MakeFrame(this, "Frame5", "Select contaminant to be modeled", {9.75, true});
    PlaceTwips(frame5, 240, 1080, 8535, 1455);
    m_mtbe = new QRadioButton("MTBE ", frame5);
    m_mtbe->setObjectName("MTBEOption(0)");
    m_mtbe->setFont(SansFont());
    PlaceTwips(m_mtbe, 240, 435, 3630, 375);
    m_tba = new QRadioButton("TBA ", frame5);
    m_tba->setObjectName("MTBEOption(1)");
    m_tba->setFont(SansFont());
    PlaceTwips(m_tba, 240, 885, 3645, 375);
    // Radio buttons with the same parent exclude each other, so from here on exactly one of the
    // two is checked and contaminant() need only ask about TBA.
    m_mtbe->setChecked(true);
    // One connection covers both directions: choosing TBA toggles it to true, and choosing MTBE
    // unchecks TBA and toggles it to false. Connecting the MTBE button as well would emit twice
    // for one change. The signal also fires when code changes the choice, as showSite can.
    connect(m_tba, &QRadioButton::toggled, this, [this](bool tba) {
        emit contaminantChosen(tba ? model::Contaminant::Tba : model::Contaminant::Mtbe);
    });
    PlaceTwips(MakeLabel(frame5, "Label61",
                         "Click on the CUSTOMIZE button to change the default Action Levels for "
                         "the MTBE and TBA buttons to the left. "),
               4020, 405, 2475, 855);
    m_customize = MakeButton(frame5, "Command1", Mnemonic::Customize);
    PlaceTwips(m_customize, 6720, 480, 1575, 495);

    QGroupBox* frame6 = MakeFrame(this, "Frame6", "Calculate", {9.75, true});
    PlaceTwips(frame6, 240, 2640, 4095, 1335);
    PlaceTwips(MakeLabel(frame6, "Label28",
                         "Click on the RUN button to recalculate the solutions each time you "
                         "change any of the variables."),
               120, 360, 2655, 855);
    m_run = MakeButton(frame6, "BtnRun", Mnemonic::Run);
    PlaceTwips(m_run, 2910, 480, 975, 495);

    QGroupBox* frame8 = MakeFrame(this, "Frame8", "Report", {9.75, true});
    PlaceTwips(frame8, 4560, 2640, 4215, 1335);
    PlaceTwips(MakeLabel(frame8, "Label33",
                         "Click on the PRINT button to print out a summary report presenting the "
                         "information you supplied and the results of the model's calculations."),
               120, 360, 2655, 855);
    m_print = MakeButton(frame8, "BtnPrint", Mnemonic::Print);
    PlaceTwips(m_print, 3000, 480, 975, 495);

    // In the free corner beside the page's title, above Frame5, so that no control moves; it
    // stays out of the page's Tab order, and Ctrl+G opens the charts from the keyboard.
    m_charts = MakeButton(this, "BtnCharts", Mnemonic::Charts);
    m_charts->setFocusPolicy(Qt::ClickFocus);
    m_charts->setToolTip(QStringLiteral("Plume Charts (Ctrl+G)"));
    m_charts->setAccessibleDescription(
        QStringLiteral("Opens the plume charts of the last RUN (Ctrl+G)."));
    PlaceTwips(m_charts, 7560, 600, 1215, 435);

    QGroupBox* frame7 = MakeFrame(this, "Frame7", "Solutions", {9.75, true});
    PlaceTwips(frame7, 240, 4080, 8535, 1935);
    m_staleNotice = MakeLabel(frame7, "StaleNotice", staleNoticeText(), {8.25, true});
    m_staleNotice->setWordWrap(false);
    PlaceTwips(m_staleNotice, 120, 250, 8295, 255);
    // A new page has no solutions yet, so nothing can be out of date.
    m_staleNotice->hide();
    m_finalDistance =
        MakeSolutionBox(frame7, "FinalDistance", "Maximum plume length", 615, 285, "888,888");
    m_finalWidth =
        MakeSolutionBox(frame7, "FinalWidth", "Maximum plume width", 615, 285, "888,888");
    m_expirationDate =
        MakeSolutionBox(frame7, "ExpirationDate", "Expiration date", 1215, 285, "Sept. 30, 2088");
    m_yearsLeft = MakeSolutionBox(frame7, "YearsLeft", "Years left", 495, 285, "-8888.8");
    m_currentDate =
        MakeSolutionBox(frame7, "CurrentDate", "Current date", 1215, 285, "Sept. 30, 2088");
    // The sentences are cut where their boxes lie, so each box sits in its gap whatever the
    // face's widths; the first piece keeps the sentence's name.
    layOutSentence({MakePiece(frame7, "Label42", "The plume will travel a maximum distance of"),
                    m_finalDistance,
                    MakePiece(frame7, "Label42_2", "feet downgradient from the source.")},
                   120, 600);
    layOutSentence({MakePiece(frame7, "Label41", "The plume will achieve a maximum width of"),
                    m_finalWidth, MakePiece(frame7, "Label41_2", "feet.")},
                   120, 930);
    // The comma is a piece of its own so that layOutSentence can set it directly against the date
    // box, without a blank.
    layOutSentence(
        {MakePiece(frame7, "Label43", "The plume will remain above the Action Level until"),
         m_expirationDate, MakePiece(frame7, "Label43_2", ",")},
        120, 1260);
    layOutSentence({MakePiece(frame7, "Label44", "which is"), m_yearsLeft,
                    MakePiece(frame7, "Label44_2", "years from"), m_currentDate,
                    MakePiece(frame7, "Label44_3", ".")},
                   240, 1590);

    FitLabelsWhenShown(this);

    connect(m_run, &QPushButton::clicked, this, &ResultsPage::runRequested);
    connect(m_customize, &QPushButton::clicked, this, &ResultsPage::customizeRequested);
    connect(m_print, &QPushButton::clicked, this, &ResultsPage::printRequested);
    connect(m_charts, &QPushButton::clicked, this, &ResultsPage::chartsRequested);
}

// Works in two passes: the first finds the height at which the text must stand, the second places
// the parts from left to right, with left as the running edge. The boxes must already have their
// final width, since it is read here and never changed.
void ResultsPage::layOutSentence(const QList<QWidget*>& parts, int x, int y)
{
    const int top = TwipsToPixels(y);
    int left = TwipsToPixels(x);
    // The pieces of text stand on the same baseline as the text in the boxes.
    int textTop = top;
    for (QWidget* part : parts) {
        if (qobject_cast<QLineEdit*>(part)) {
            const QFontMetrics box(part->font());
            const QFontMetrics piece(SansFont(SentencePoints));
            // Centres the box's text line in the box, goes down to its baseline, then back up by
            // the piece's ascent. With top 40, a box 19 high, a box font of height 13 and ascent
            // 10, and a piece ascent of 12, this gives 40 + 3 + 10 - 12 = 41.
            textTop = top + (part->height() - box.height()) / 2 + box.ascent() - piece.ascent();
            // The first box settles it for the sentence, as the constructor makes all the boxes
            // equally high. With no box, the text would start at top.
            break;
        }
    }
    QWidget* previous = nullptr;
    for (QWidget* part : parts) {
        auto* piece = qobject_cast<QLabel*>(part);
        const QFontMetrics metrics(SansFont(SentencePoints));
        // A blank between a box and the text beside it; none before a closing comma or stop.
        if (previous && !(piece && (piece->text() == "," || piece->text() == ".")))
            left += metrics.horizontalAdvance(' ');
        if (piece) {
            // The two spare pixels also count in the running edge, so the next part starts after
            // them.
            const int width = QFontMetrics(piece->font()).horizontalAdvance(piece->text()) + 2;
            piece->setGeometry(left, textTop, width, TwipsToPixels(255));
            left += width;
        } else {
            part->move(left, top);
            left += part->width();
        }
        previous = part;
    }
}

model::Contaminant ResultsPage::contaminant() const
{
    return m_tba->isChecked() ? model::Contaminant::Tba : model::Contaminant::Mtbe;
}

// Changes only the words beside the buttons; the choice stays as it is and contaminantChosen is
// not emitted.
void ResultsPage::setContaminantCaptions(const QString& mtbe, const QString& tba)
{
    m_mtbe->setText(mtbe);
    m_tba->setText(tba);
}

// A text that is absent leaves its box as it was, so an earlier solution can stay on show beside
// new ones. A text that is present but empty is not the same thing: it is passed on to ShowValue.
void ResultsPage::showRunTexts(const model::RunTexts& texts)
{
    // The table holds pointers to the optionals, so the strings are not copied; texts outlives the
    // loop.
    const std::pair<const std::optional<QString>*, QLineEdit*> boxes[] = {
        {&texts.finalDistance, m_finalDistance},
        {&texts.finalWidth, m_finalWidth},
        {&texts.expirationDate, m_expirationDate},
        {&texts.yearsLeft, m_yearsLeft},
        {&texts.currentDate, m_currentDate}};
    for (const auto& [text, box] : boxes) {
        // One star reaches the optional and asks whether it holds a text; the second, below, takes
        // the text out.
        if (*text)
            ShowValue(box, **text);
    }
}

QString ResultsPage::staleNoticeText()
{
    return QStringLiteral(
        "The inputs have changed since the last RUN. Press RUN to update the solutions.");
}

// Checking the button emits contaminantChosen if the choice differs from the present one, and at
// that moment the boxes still hold the former solutions. All five are then overwritten, so an
// empty result clears its box, unlike an absent text in showRunTexts.
void ResultsPage::showSite(const model::Site& site)
{
    (site.texts().contaminant == model::Contaminant::Tba ? m_tba : m_mtbe)->setChecked(true);
    const model::ResultTexts& r = site.results();
    m_finalDistance->setText(r.finalDistance);
    m_finalWidth->setText(r.finalWidth);
    m_expirationDate->setText(r.expirationDate);
    m_yearsLeft->setText(r.yearsLeft);
    m_currentDate->setText(r.currentDate);
}

void ResultsPage::showSolutionsCurrent(bool current)
{
    // A single filled box is enough to count as solutions on show.
    const bool anyShown = !(m_finalDistance->text().isEmpty() && m_finalWidth->text().isEmpty() &&
                            m_expirationDate->text().isEmpty() && m_yearsLeft->text().isEmpty() &&
                            m_currentDate->text().isEmpty());
    const bool stale = !current && anyShown;
    for (QLineEdit* box :
         {m_finalDistance, m_finalWidth, m_expirationDate, m_yearsLeft, m_currentDate}) {
        if (stale) {
            // Greyed, yet still selectable, copyable and readable: the text's colour moved
            // toward the ground as far as it keeps the contrast a text needs.
            QPalette greyed = box->parentWidget()->palette();
            // Both colours come from the frame's palette, which the greying leaves alone. A second
            // call while the solutions are stale therefore gives the same grey, not a paler one.
            const QColor text = greyed.color(QPalette::Active, QPalette::Text);
            const QColor ground = greyed.color(QPalette::Active, QPalette::Base);
            QColor grey = text;
            // Moves the text colour toward the ground in steps of 5%, up to 95%, and keeps the
            // last mix before the contrast drops under AdaptedTextContrast. For a channel at 0 in
            // the text and 1 in the ground, step 10 gives 0.5. If the first step is already too
            // faint, the text colour stays.
            for (int step = 1; step < 20; ++step) {
                const double t = step / 20.0;
                const QColor mixed =
                    QColor::fromRgbF(float(text.redF() + t * (ground.redF() - text.redF())),
                                     float(text.greenF() + t * (ground.greenF() - text.greenF())),
                                     float(text.blueF() + t * (ground.blueF() - text.blueF())));
                if (ContrastRatio(mixed, ground) < AdaptedTextContrast)
                    break;
                grey = mixed;
            }
            // Both groups are set so that the grey does not change when the window loses
            // activation.
            greyed.setColor(QPalette::Active, QPalette::Text, grey);
            greyed.setColor(QPalette::Inactive, QPalette::Text, grey);
            box->setPalette(greyed);
        } else {
            // A default palette sets no colours of its own, so the box takes its parent's again;
            // solutionsGreyed depends on that.
            box->setPalette(QPalette());
        }
    }
    m_staleNotice->setVisible(stale);
}

// Compares the first box's text colour with its frame's. One box can answer for all five because
// showSolutionsCurrent treats them alike.
bool ResultsPage::solutionsGreyed() const
{
    return m_finalDistance->palette().color(QPalette::Active, QPalette::Text) !=
           m_finalDistance->parentWidget()->palette().color(QPalette::Active, QPalette::Text);
}

} // namespace ombrelix::ui
