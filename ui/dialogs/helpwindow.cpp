/*
 * Builds the guide window and drives its text search. The constructor wires the buttons and Enter
 * to find(), which searches from the browser's text cursor and reports through the status label,
 * while eventFilter() takes the keys that depend on which of the two widgets has the focus.
 * ShowUserGuide() goes through instance(), so each call reuses one window and its search text.
 */
#include "ui/dialogs/helpwindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ombrelix::ui {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing the main window quits the program, the guide open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Ombrelix User Guide"));
    setAccessibleName(tr("Ombrelix User Guide"));

    auto* searchRow = new QHBoxLayout;
    auto* label = new QLabel(tr("&Search:"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("HelpSearchBox"));
    m_search->setPlaceholderText(tr("Words to find in the guide (Ctrl+F)"));
    m_search->setAccessibleName(tr("Search the guide"));
    m_search->setClearButtonEnabled(true);
    label->setBuddy(m_search);
    auto* previous = new QPushButton(tr("&Previous"), this);
    previous->setObjectName(QStringLiteral("HelpFindPreviousButton"));
    auto* next = new QPushButton(tr("&Next"), this);
    next->setObjectName(QStringLiteral("HelpFindNextButton"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("HelpSearchStatus"));
    // Room for the message is kept from the start, so the search box does not change width when it
    // appears or is cleared.
    m_status->setMinimumWidth(m_status->fontMetrics().horizontalAdvance(tr("Not in the guide")) +
                              8);
    searchRow->addWidget(label);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(previous);
    searchRow->addWidget(next);
    searchRow->addWidget(m_status);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setAccessibleName(tr("User guide"));
    m_browser->setOpenExternalLinks(true);
    // On a dark desktop the palette's own link colour may be a dark blue: a light one reads.
    if (QPalette palette = m_browser->palette();
        palette.color(QPalette::Base).lightness() < 128 &&
        palette.color(QPalette::Link).lightness() < 160) {
        palette.setColor(QPalette::Link, QColor(0x8a, 0xc4, 0xff));
        palette.setColor(QPalette::LinkVisited, QColor(0xc0, 0xa0, 0xff));
        m_browser->setPalette(palette);
    }
    m_browser->setSource(QUrl(guideUrl()));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_browser, 1);

    connect(m_search, &QLineEdit::returnPressed, this, [this] { find(false); });
    // A message about the earlier words would be wrong once the user edits them. textEdited does
    // not fire for text set by code.
    connect(m_search, &QLineEdit::textEdited, this, [this] { m_status->clear(); });
    connect(next, &QPushButton::clicked, this, [this] { find(false); });
    connect(previous, &QPushButton::clicked, this, [this] { find(true); });
    // Both children are filtered because the focused one receives a key before this window does,
    // and may consume it.
    m_search->installEventFilter(this);
    m_browser->installEventFilter(this);

    auto* focusSearch = new QAction(this);
    focusSearch->setShortcut(QKeySequence::Find);
    focusSearch->setShortcutContext(Qt::WindowShortcut);
    connect(focusSearch, &QAction::triggered, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    addAction(focusSearch);
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    // Half a laptop's screen wide and most of its height, within the screen.
    const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    // With the fallback screen of 1366 by 768 this gives 760 by 720; an available height of 700
    // gives 660, as 40 pixels stay free.
    resize(std::min(760, room.width()), std::min(720, room.height() - 40));
}

HelpWindow& HelpWindow::instance()
{
    // Never deleted, and closing only hides it, so the reference stays valid until the program
    // ends.
    static HelpWindow* window = new HelpWindow;
    return *window;
}

QString HelpWindow::guideUrl()
{
    return QStringLiteral("qrc:/guide/index.html");
}

void HelpWindow::showSection(const QString& anchor)
{
    m_section = anchor;
    // show() alone would leave a window that is already open behind the others, hence raise() and
    // activateWindow().
    show();
    raise();
    activateWindow();
    if (anchor.isEmpty())
        m_browser->setSource(QUrl(guideUrl()));
    else
        m_browser->setSource(QUrl(guideUrl() + u'#' + anchor));
    // With the focus in the guide, the arrow keys scroll it and Esc reaches the branch of
    // eventFilter() that closes the window.
    m_browser->setFocus(Qt::OtherFocusReason);
}

bool HelpWindow::find(bool backwards)
{
    const QString text = m_search->text();
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A match becomes the browser's selection, and the next call starts from there. With the last
    // of three matches selected, a forward search fails here, the cursor goes to the start, and
    // the second try finds the first match.
    bool found = m_browser->find(text, flags);
    if (!found) {
        // Round from the other end.
        QTextCursor cursor = m_browser->textCursor();
        cursor.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
        m_browser->setTextCursor(cursor);
        found = m_browser->find(text, flags);
    }
    m_status->setText(found ? QString() : tr("Not in the guide"));
    return found;
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_search && key->key() == Qt::Key_Escape) {
            m_status->clear();
            m_browser->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // returnPressed carries no modifiers and is wired to a forward search, so Shift+Enter must
        // be caught and consumed here. Plain Enter passes through to that signal.
        if (watched == m_search && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ShiftModifier)) {
            find(true);
            return true;
        }
        if (watched == m_browser && key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShowUserGuide(const QString& anchor)
{
    HelpWindow::instance().showSection(anchor);
}

} // namespace ombrelix::ui
