#pragma once

#include <QString>

namespace ombrelix::ui {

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
};

// The real boxes, modal, shown over the active window.
class QtMessageBoxes : public MessageBoxes {
public:
    void Warn(const QString& text) override;
    void InputError(const QString& text) override;
    bool AskYesNo(const QString& text) override;
};

} // namespace ombrelix::ui
