/*
 * Sets which widgets Tab reaches and in what order; toggling a paired button recomputes both focus
 * policies.
 */
#include "ui/entry/focusorder.h"

#include <QAbstractButton>
#include <QWidget>

namespace ombrelix::ui {

void MakeSingleStop(QAbstractButton* first, QAbstractButton* second)
{
    const auto update = [first, second] {
        for (QAbstractButton* button : {first, second})
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QAbstractButton* button : {first, second}) {
        if (button->property("ombrelixSingleStop").toBool())
            continue;
        button->setProperty("ombrelixSingleStop", true);
        QObject::connect(button, &QAbstractButton::toggled, button, update);
    }
    // Sets the policies for the present state, before any toggle. If neither button is checked,
    // Tab skips both.
    update();
}

void ApplyFocusOrder(const QList<QWidget*>& stops)
{
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

} // namespace ombrelix::ui
