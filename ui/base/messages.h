#pragma once

#include <QString>

namespace ombrelix::ui {

// The answers to the question asked before unsaved changes would be lost.
enum class UnsavedAnswer { Save, Discard, Cancel };

// Every message box the program shows goes through this, so tests can answer and record them.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Exclamation icon, OK, title "Ombrelix".
    virtual void Warn(const QString& text) = 0;
    // No icon, OK, title "Input Error".
    virtual void InputError(const QString& text) = 0;
    // Exclamation icon, Yes and No, title "Ombrelix"; true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    // Exclamation icon, Save, Discard and Cancel, title "Ombrelix"; Escape cancels.
    virtual UnsavedAnswer AskSaveChanges(const QString& text) = 0;
    // Information icon, OK, the given title.
    virtual void Inform(const QString& title, const QString& text) = 0;
    enum class Answer { Yes, No, Cancel };
    // Exclamation icon, Yes, No and Cancel (Esc and the close button answer Cancel), title
    // "Ombrelix".
    virtual Answer AskYesNoCancel(const QString& text) = 0;
};

// The real boxes, modal, shown over the active window.
class QtMessageBoxes : public MessageBoxes {
public:
    void Warn(const QString& text) override;
    void InputError(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    UnsavedAnswer AskSaveChanges(const QString& text) override;
    void Inform(const QString& title, const QString& text) override;
    Answer AskYesNoCancel(const QString& text) override;
};

} // namespace ombrelix::ui
