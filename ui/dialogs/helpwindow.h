#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;

namespace ombrelix::ui {

// The user guide, compiled into the program, in a window of its own that does not block the
// others: the guide in a browser (HelpBrowser) with a search box above it (HelpSearchBox).
// Ctrl+F goes to the search box, Enter finds the next match (Shift+Enter the one before), Esc
// leaves the search box for the guide, and Esc in the guide closes the window.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The one help window of the program, made on first use.
    static HelpWindow& instance();

    // The guide's address in the program's resources, and the section names F1 opens.
    static QString guideUrl();

    // Shows the window with the section of that anchor at the top (the guide's start when
    // empty or unknown), and brings it to the front.
    void showSection(const QString& anchor);
    // The anchor shown last.
    QString section() const { return m_section; }

    // Finds the search box's text after (or before) the guide's selection, wrapping round; false
    // and said beside the box when the guide does not hold it.
    bool find(bool backwards = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextBrowser* m_browser;
    QLineEdit* m_search;
    QLabel* m_status;
    QString m_section;
};

// Opens the user guide at a section, from any window (F1).
void ShowUserGuide(const QString& anchor);

} // namespace ombrelix::ui
