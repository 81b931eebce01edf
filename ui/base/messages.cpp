#include "ui/base/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <functional>

namespace ombrelix::ui {

namespace {

const QString ProgramTitle = QStringLiteral("Ombrelix");

// A bare carriage return is a line break in the program's messages; plain text shows it only
// as a line feed.
QString WithLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

int Show(QMessageBox::Icon icon, const QString& title, const QString& text,
         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
         const std::function<void(QMessageBox&)>& adjust = {})
{
    QWidget* owner = QApplication::activeWindow();
    QMessageBox box(icon, title, WithLineBreaks(text), buttons, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    if (adjust)
        adjust(box);
    const int answer = box.exec();
    // Without a window manager nothing hands the keyboard back to the window the box covered.
    if (owner && owner->isVisible())
        owner->activateWindow();
    return answer;
}

} // namespace

void QtMessageBoxes::Warn(const QString& text)
{
    Show(QMessageBox::Warning, ProgramTitle, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessageBoxes::InputError(const QString& text)
{
    Show(QMessageBox::NoIcon, QStringLiteral("Input Error"), text, QMessageBox::Ok,
         QMessageBox::Ok);
}

bool QtMessageBoxes::AskYesNo(const QString& text)
{
    return Show(QMessageBox::Warning, ProgramTitle, text, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::Yes) == QMessageBox::Yes;
}

UnsavedAnswer QtMessageBoxes::AskSaveChanges(const QString& text)
{
    // Return saves and Escape cancels; Discard, which loses work, gets a letter of its own.
    const auto withLetters = [](QMessageBox& box) {
        box.button(QMessageBox::Save)->setText(QMessageBox::tr("&Save"));
        box.button(QMessageBox::Discard)->setText(QMessageBox::tr("&Discard"));
    };
    switch (Show(QMessageBox::Warning, ProgramTitle, text,
                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save,
                 withLetters)) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    default:
        return UnsavedAnswer::Cancel;
    }
}

void QtMessageBoxes::Inform(const QString& title, const QString& text)
{
    Show(QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

MessageBoxes::Answer QtMessageBoxes::AskYesNoCancel(const QString& text)
{
    switch (Show(QMessageBox::Warning, ProgramTitle, text,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

} // namespace ombrelix::ui
