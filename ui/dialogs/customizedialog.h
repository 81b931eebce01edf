#pragma once

#include "settings/actionlevels.h"

#include <QLocale>
#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace ombrelix::ui {

class LeaveGuard;
class MessageBoxes;

// Form2: the Customize Action Levels window. It does not block the main window and has no owner;
// it edits its own copy of the two levels and writes them to the file on OK.
class CustomizeDialog : public QWidget {
    Q_OBJECT
public:
    // fallback: the levels shown when the file yields none.
    CustomizeDialog(MessageBoxes& messages, settings::ActionLevelFile& file, const QLocale& locale,
                    settings::ActionLevels fallback);
    ~CustomizeDialog() override;

    const settings::ActionLevels& levels() const { return m_levels; }

signals:
    // OK saved the file; the main window relabels its contaminant choices.
    void levelsSaved(const settings::ActionLevels& levels);

protected:
    // Enter presses OK, from either box too; Esc closes the window and saves nothing.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void watchBox(QLineEdit* box, double settings::ActionLevels::*level);
    void ok();

    MessageBoxes& m_messages;
    settings::ActionLevelFile& m_file;
    QLocale m_locale;
    settings::ActionLevels m_levels;
    LeaveGuard* m_leaveGuard;
    QLineEdit* m_text1;
    QLineEdit* m_text2;
    QPushButton* m_ok;
};

} // namespace ombrelix::ui
