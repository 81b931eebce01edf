/*
 * Copies what a control shows into a field of the site, driven by the control's signals. The
 * lambdas hold site by reference, so it must outlive the control.
 */
#include "ui/sitemirror.h"

#include "model/site.h"

#include <QComboBox>
#include <QLineEdit>

namespace ombrelix::ui {

void MirrorBox(QLineEdit* box, model::Site& site, model::Field field)
{
    // The signal reports later changes only, so the text already there is copied first.
    site.setText(field, box->text());
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [&site, field](const QString& text) { site.setText(field, text); });
}

void MirrorList(QComboBox* list, model::Site& site, model::Field field)
{
    const auto update = [list, &site, field] {
        site.setUnit(field, list->currentIndex(), list->currentText());
    };
    QObject::connect(list, &QComboBox::currentIndexChanged, list, update);
    QObject::connect(list, &QComboBox::editTextChanged, list, update);
}

} // namespace ombrelix::ui
