/*
 * Copies what the entry controls show into the site through Qt signals. The site is held by
 * reference, so it must outlive the controls; each connection ends with its control.
 */
#include "ui/entry/sitemirror.h"

#include "model/site.h"

#include <QComboBox>
#include <QLineEdit>

namespace ombrelix::ui {

void MirrorBox(QLineEdit* box, model::Site& site, model::Field field, std::function<void()> changed)
{
    site.setText(field, box->text());
    // textChanged also fires for setText from code, so a rule's rewrite reaches the site too.
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [&site, field, changed = std::move(changed)](const QString& text) {
                         site.setText(field, text);
                         if (changed)
                             changed();
                     });
}

void MirrorList(QComboBox* list, model::Site& site, model::Field field,
                std::function<void()> changed)
{
    // Reads the list afresh on each call, so when one choice raises both signals the last run
    // leaves the final entry and text.
    const auto update = [list, &site, field, changed = std::move(changed)] {
        site.setUnit(field, list->currentIndex(), list->currentText());
        if (changed)
            changed();
    };
    QObject::connect(list, &QComboBox::currentIndexChanged, list, update);
    QObject::connect(list, &QComboBox::editTextChanged, list, update);
}

} // namespace ombrelix::ui
