#pragma once

#include <QAbstractButton>
#include <QPoint>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

// Where a user clicks a button: an option button without caption only on its circle.
inline QPoint ClickPoint(QAbstractButton* button)
{
    if (auto* option = qobject_cast<QRadioButton*>(button)) {
        QStyleOptionButton style;
        style.initFrom(option);
        return option->style()
            ->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option)
            .center();
    }
    return button->rect().center();
}
