#include "ui/entry/unitcombo.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace ombrelix::ui {

namespace {

// The list to a screen reader: a combo box named by its accessible name (its label), whose value
// is the unit shown, with the entries' list and the text field as its two children, as Qt's own
// combo boxes have. Qt names an editable combo box by its text on Linux, which would read the
// unit twice and the label never.
class UnitListAccessible : public QAccessibleWidget {
public:
    explicit UnitListAccessible(UnitCombo* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return list()->currentText();
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return list()->currentText();
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1)
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == list()->view())
            return 0;
        if (child->object() == list()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* edit = child(1);
        return edit && edit->rect().contains(x, y) ? edit : nullptr;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.expandable = true;
        state.expanded = list()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }

private:
    UnitCombo* list() const { return static_cast<UnitCombo*>(widget()); }
};

QAccessibleInterface* UnitListAccessibleFactory(const QString&, QObject* object)
{
    if (auto* list = qobject_cast<UnitCombo*>(object))
        return new UnitListAccessible(list);
    return nullptr;
}

} // namespace

UnitCombo::UnitCombo(QWidget* parent) : QComboBox(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(UnitListAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // The list would otherwise choose an entry whose text matches the typed one when Enter is
    // pressed or the focus leaves.
    disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, &UnitCombo::onTextEdited);
}

void UnitCombo::setSpokenName(const QString& name)
{
    setAccessibleName(name);
    lineEdit()->setAccessibleName(name);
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
