#pragma once

#include <QComboBox>

namespace ombrelix::ui {

// A unit list with an editable text field. A text typed into the field selects no entry: the
// index becomes -1 and the typed text stays, with no completion, no insertion and no choosing of
// a matching entry when Enter is pressed or the focus leaves. Only choosing an entry (popup,
// arrow keys, wheel) selects one, and that raises activated().
class UnitCombo : public QComboBox {
    Q_OBJECT
public:
    explicit UnitCombo(QWidget* parent = nullptr);

    // Names the list and its text field alike for assistive technology: by the label it
    // stands for, not by the unit it shows.
    void setSpokenName(const QString& name);

private:
    void onTextEdited(const QString& text);
};

} // namespace ombrelix::ui
