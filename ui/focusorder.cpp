/*
 * Sets the path the Tab key takes through the window from lists of object names. ApplyFocusOrder
 * looks up each name with FindStop, links the controls found into one chain and then reduces each
 * pair of option buttons to a single stop. The controls must exist before it runs, as a name
 * without a control is passed over.
 */
#include "ui/focusorder.h"

#include <QAbstractButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace ombrelix::ui {

namespace {

// Searches the whole tree below the window. A tab widget is swapped for its tab bar, the part that
// takes the keyboard focus; null comes back when nothing has the name.
QWidget* FindStop(QWidget* window, const QString& name)
{
    auto* control = window->findChild<QWidget*>(name);
    if (auto* tabs = qobject_cast<QTabWidget*>(control))
        return tabs->tabBar();
    return control;
}

// Of two option buttons only the selected one is reached by Tab; a click still selects and
// focuses either.
void MakeSingleStop(QAbstractButton* first, QAbstractButton* second)
{
    // StrongFocus accepts Tab and click, ClickFocus only the click. While neither button is
    // checked, Tab reaches neither.
    const auto update = [first, second] {
        for (QAbstractButton* button : {first, second})
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QAbstractButton* button : {first, second}) {
        // The property marks a button already connected, so applying the order again adds no
        // second connection.
        if (button->property("ombrelixSingleStop").toBool())
            continue;
        button->setProperty("ombrelixSingleStop", true);
        QObject::connect(button, &QAbstractButton::toggled, button, update);
    }
    // The signal reports only later changes, so the present choice is applied here.
    update();
}

} // namespace

// The names must match the controls' object names exactly. The order is not numerical: Text20
// stands between Text11 and Text12, and Option2 comes before Option1.
QStringList WindowFocusOrder()
{
    return {
        QStringLiteral("Text1"),
        QStringLiteral("Text2"),
        QStringLiteral("Text3"),
        QStringLiteral("Text4"),
        QStringLiteral("Text5"),
        QStringLiteral("Text6"),
        QStringLiteral("Text7"),
        QStringLiteral("Text8"),
        QStringLiteral("Text9"),
        QStringLiteral("Text10"),
        QStringLiteral("Text11"),
        QStringLiteral("Text20"),
        QStringLiteral("Text12"),
        QStringLiteral("Text13"),
        QStringLiteral("WellName"),
        QStringLiteral("DistanceBox"),
        QStringLiteral("HistoricalBox"),
        QStringLiteral("HighestDateBox"),
        QStringLiteral("RecentResultsBox"),
        QStringLiteral("RecentDateBox"),
        QStringLiteral("SSTab1"),
        QStringLiteral("GrdwtrVel1"),
        QStringLiteral("ConductivityBox"),
        QStringLiteral("GradientBox"),
        QStringLiteral("PorosityBox"),
        QStringLiteral("GrdwtrVel2"),
        QStringLiteral("Option2"),
        QStringLiteral("Option1"),
        QStringLiteral("Vel1Units"),
        QStringLiteral("CondUnits"),
        QStringLiteral("Vel2Units"),
        QStringLiteral("MTBEOption(0)"),
        QStringLiteral("MTBEOption(1)"),
        QStringLiteral("BtnRun"),
        QStringLiteral("BtnPrint"),
        QStringLiteral("FinalDistance"),
        QStringLiteral("FinalWidth"),
        QStringLiteral("BtnNextpage"),
        QStringLiteral("BtnPrevPage"),
        QStringLiteral("ExpirationDate"),
        QStringLiteral("YearsLeft"),
        QStringLiteral("CurrentDate"),
        QStringLiteral("Option2Button"),
        QStringLiteral("Command1"),
    };
}

// Decides only which boxes are meant, not where Tab goes. Text13 is a stop in WindowFocusOrder but
// is absent here.
QStringList EnterAsTabBoxes()
{
    return {
        QStringLiteral("Text1"),           QStringLiteral("Text2"),
        QStringLiteral("Text3"),           QStringLiteral("Text4"),
        QStringLiteral("Text5"),           QStringLiteral("Text6"),
        QStringLiteral("Text7"),           QStringLiteral("Text8"),
        QStringLiteral("Text9"),           QStringLiteral("Text10"),
        QStringLiteral("Text11"),          QStringLiteral("Text12"),
        QStringLiteral("Text20"),          QStringLiteral("WellName"),
        QStringLiteral("DistanceBox"),     QStringLiteral("HistoricalBox"),
        QStringLiteral("HighestDateBox"),  QStringLiteral("RecentResultsBox"),
        QStringLiteral("RecentDateBox"),   QStringLiteral("GrdwtrVel1"),
        QStringLiteral("ConductivityBox"), QStringLiteral("GradientBox"),
        QStringLiteral("PorosityBox"),     QStringLiteral("GrdwtrVel2"),
    };
}

void ApplyFocusOrder(QWidget* window)
{
    QList<QWidget*> stops;
    // A missing control leaves no gap: with Text1 and Text3 built but not Text2, Text1 is linked
    // straight to Text3.
    for (const QString& name : WindowFocusOrder()) {
        if (QWidget* stop = FindStop(window, name))
            stops.append(stop);
    }
    // Links neighbours from front to back, since each call places the second control after the
    // first: A, B, C becomes A to B, then B to C. With fewer than two stops the loop does not run.
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);

    const QList<std::pair<const char*, const char*>> pairs = {{"Option1", "Option2"},
                                                              {"MTBEOption(0)", "MTBEOption(1)"}};
    for (const auto& [a, b] : pairs) {
        auto* first = window->findChild<QAbstractButton*>(QLatin1String(a));
        auto* second = window->findChild<QAbstractButton*>(QLatin1String(b));
        // One button alone is left as it is, because the update reads both.
        if (first && second)
            MakeSingleStop(first, second);
    }
}

} // namespace ombrelix::ui
