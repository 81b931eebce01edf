#include "ui/unitcombo.h"

#include <QLineEdit>

namespace ombrelix::ui {

UnitCombo::UnitCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // The list would otherwise choose an entry whose text matches the typed one when Enter is
    // pressed or the focus leaves.
    disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, &UnitCombo::onTextEdited);
}

void UnitCombo::onTextEdited(const QString& text)
{
    if (currentIndex() == -1)
        return;
    QLineEdit* edit = lineEdit();
    const int cursor = edit->cursorPosition();
    // Dropping the selection clears the field; the user's text is put back as typed.
    setCurrentIndex(-1);
    edit->setText(text);
    edit->setCursorPosition(cursor);
}

} // namespace ombrelix::ui
