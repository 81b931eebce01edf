/*
 * Lays pages of the tab control's full size under its strip, so that a position in a page is also
 * a position in the tab control. Adding a page wraps it in a holder, which becomes the tab's
 * widget and shifts the page by the opposite of its own place. That place changes when the holder
 * moves, which it sees in its own events, or when the stacked widget around it moves, which the
 * tab control watches through an event filter.
 */
#include "ui/base/tabcontrol.h"

#include "ui/base/twips.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTabBar>

namespace ombrelix::ui {

namespace {

class TabStrip : public QTabBar {
public:
    TabStrip(QSize tabSize, QWidget* parent) : QTabBar(parent), m_tabSize(tabSize)
    {
        setExpanding(false);
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideNone);
        setDrawBase(true);
    }

protected:
    QSize tabSizeHint(int) const override { return m_tabSize; }
    QSize minimumTabSizeHint(int) const override { return m_tabSize; }

private:
    QSize m_tabSize;
};

// Holds one page and keeps it at the tab control's origin, wherever the tab control's style
// puts the page area.
class PageHolder : public QWidget {
public:
    PageHolder(QTabWidget* tabs, QSize pageSize) : m_tabs(tabs), m_pageSize(pageSize) {}

    void setPage(QWidget* page)
    {
        m_page = page;
        // Changing the parent hides a widget, which is why addPage and replacePage show the page
        // afterwards.
        if (m_page->parentWidget() != this)
            m_page->setParent(this);
        reposition();
    }
    QWidget* page() const { return m_page; }

    void reposition()
    {
        if (!m_page)
            return;
        // A holder at (2, 30) in the tab control puts its page at (-2, -30), so a control laid out
        // at (10, 40) appears at (10, 40) of the tab control. mapTo needs the tab control as an
        // ancestor; before addTab the holder has no parent and the offset is zero.
        const QPoint offset = parentWidget() ? mapTo(m_tabs, QPoint(0, 0)) : QPoint(0, 0);
        m_page->setGeometry(QRect(-offset, m_pageSize));
    }

protected:
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ParentChange:
            reposition();
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }

private:
    QTabWidget* m_tabs;
    QSize m_pageSize;
    QWidget* m_page = nullptr;
};

} // namespace

TabControl::TabControl(int widthTwips, int heightTwips, int tabHeightTwips, int tabsPerRow,
                       QWidget* parent)
    : QTabWidget(parent)
{
    const int width = TwipsToPixels(widthTwips);
    // Room for the pane's frame on both sides, so the row never needs scroll buttons.
    const QSize tabSize((width - 4) / tabsPerRow, TwipsToPixels(tabHeightTwips));
    // Qt requires the tab bar to be set before the first tab is added.
    setTabBar(new TabStrip(tabSize, this));
    setUsesScrollButtons(false);
    resize(width, TwipsToPixels(heightTwips));
    // The style places the page area; the pages follow it wherever it goes.
    if (auto* stack = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        stack->installEventFilter(this);
}

bool TabControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        repositionPages();
    return QTabWidget::eventFilter(watched, event);
}

void TabControl::repositionPages()
{
    for (int i = 0; i < count(); ++i) {
        if (auto* holder = dynamic_cast<PageHolder*>(widget(i)))
            holder->reposition();
    }
}

int TabControl::addPage(QWidget* page, const QString& caption)
{
    // The page size is taken here, once: resizing the tab control later moves the pages but does
    // not resize them.
    auto* holder = new PageHolder(this, size());
    holder->setPage(page);
    page->show();
    return addTab(holder, caption);
}

void TabControl::replacePage(int index, QWidget* page)
{
    auto* holder = dynamic_cast<PageHolder*>(widget(index));
    if (!holder)
        return;
    QWidget* standIn = holder->page();
    holder->setPage(page);
    page->show();
    // The old page is deleted, so pointers to it end here; passing the page already shown keeps
    // it.
    if (standIn != page)
        delete standIn;
}

QWidget* TabControl::page(int index) const
{
    auto* holder = dynamic_cast<PageHolder*>(widget(index));
    return holder ? holder->page() : nullptr;
}

} // namespace ombrelix::ui
