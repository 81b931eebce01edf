#include "ui/dialogs/customizedialog.h"

#include "model/text/textnumbers.h"
#include "ui/base/fonts.h"
#include "ui/base/messages.h"
#include "ui/base/pagewidgets.h"
#include "ui/base/twips.h"
#include "ui/entry/leaveguard.h"
#include "ui/entry/rules.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace ombrelix::ui {

namespace {

constexpr int WidthTwips = 4950;
constexpr int HeightTwips = 1710;

} // namespace

CustomizeDialog::CustomizeDialog(MessageBoxes& messages, settings::ActionLevelFile& file,
                                 const QLocale& locale, settings::ActionLevels fallback)
    : QWidget(nullptr, Qt::Window), m_messages(messages), m_file(file), m_locale(locale),
      m_levels(fallback)
{
    setObjectName("Form2");
    setWindowTitle("Customize Action Levels");
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(SansFont());

    QLabel* label2 = MakeLabel(this, "Label2", "Enter your State's Action Level for MTBE here:");
    PlaceTwips(label2, 255, 195, 3300, 270);
    m_text1 = MakeBox(this, "Text1", "70");
    m_text1->setAccessibleName(label2->text());
    PlaceTwips(m_text1, 3615, 195, 735, 270);
    PlaceTwips(MakeLabel(this, "Label1", "ppb"), 4455, 240, 345, 270);
    QLabel* label3 = MakeLabel(this, "Label3", "Enter your State's Action Level for TBA here:");
    PlaceTwips(label3, 270, 615, 3255, 270);
    m_text2 = MakeBox(this, "Text2", "100");
    m_text2->setAccessibleName(label3->text());
    PlaceTwips(m_text2, 3615, 585, 735, 270);
    PlaceTwips(MakeLabel(this, "Label4", "ppb"), 4455, 645, 360, 240);
    m_ok = MakeButton(this, "Command1", "OK", {12, true});
    m_ok->setAutoDefault(true); // Enter on the focused OK presses it, as Space does
    PlaceTwips(m_ok, 1560, 990, 1815, 495);

    FitLabels(this);
    setTabOrder(m_ok, m_text1);
    setTabOrder(m_text1, m_text2);

    // The designed size is the client area's, as for the main window.
    resize(TwipsToPixels(WidthTwips), TwipsToPixels(HeightTwips));

    // Load steps: centre, read the file, show its levels.
    CentreOnScreen(this);
    if (const auto read = m_file.ReadActionLevels())
        m_levels = *read;
    m_text1->setText(model::NumberText(m_levels.mtbe, m_locale));
    m_text2->setText(model::NumberText(m_levels.tba, m_locale));

    m_leaveGuard = new LeaveGuard(this);
    watchBox(m_text1, &settings::ActionLevels::mtbe);
    watchBox(m_text2, &settings::ActionLevels::tba);
    connect(m_ok, &QPushButton::clicked, this, &CustomizeDialog::ok);
    m_ok->setFocus();
}

CustomizeDialog::~CustomizeDialog() = default;

void CustomizeDialog::watchBox(QLineEdit* box, double settings::ActionLevels::*level)
{
    m_leaveGuard->watch(box, [this, box, level](bool announce) {
        const model::RuleOutcome outcome =
            model::LeaveActionLevelBox(box->text(), m_levels.*level, m_locale);
        return ApplyRuleOutcome(box, outcome, announce, m_messages, {});
    });
}

void CustomizeDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        // As a click would: the box being left runs its rule first, and a broken entry that
        // took the focus back is not saved.
        m_ok->setFocus(Qt::OtherFocusReason);
        if (m_ok->hasFocus())
            m_ok->click();
        return;
    case Qt::Key_Escape:
        if (event->modifiers() != Qt::NoModifier)
            break;
        close();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void CustomizeDialog::ok()
{
    if (!m_file.SaveActionLevels(m_levels)) {
        // The levels stay typed in so the user can try again or note them.
        m_messages.Warn("The Action Levels could not be saved.");
        return;
    }
    close();
    emit levelsSaved(m_levels);
}

} // namespace ombrelix::ui
