#pragma once

#include <QTabWidget>

namespace ombrelix::ui {

// The window's tab control: one row of equal tabs of a fixed height. Its pages lay their
// controls out relative to the tab control itself, tab strip included, as the layout is drawn;
// each page therefore lies in a holder that shifts it by the holder's own offset.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    // widthTwips and heightTwips are the tab control's size; tabHeightTwips the strip's height.
    TabControl(int widthTwips, int heightTwips, int tabHeightTwips, int tabsPerRow,
               QWidget* parent = nullptr);

    // Adds a tab for the page; the page is given the tab control's full size, so that its
    // coordinates are the tab control's.
    int addPage(QWidget* page, const QString& caption);
    // The page of a tab (not its holder).
    QWidget* page(int index) const;
    // Puts the page in a tab added before with a stand-in, which goes.
    void replacePage(int index, QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void repositionPages();
};

} // namespace ombrelix::ui
