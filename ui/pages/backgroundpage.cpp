/*
 * Shows a set of pictures one at a time, with two buttons to page through them. All the pictures
 * are created at the start and stacked in nearly the same place, and paging only changes which one
 * is visible. Both buttons go through showPage, which keeps the page number, the visible picture
 * and the enabled state of the buttons in step.
 */
#include "ui/pages/backgroundpage.h"

#include "ui/base/pagewidgets.h"
#include "ui/base/picturebox.h"
#include "ui/base/twips.h"
#include "ui/entry/hintline.h"
#include "ui/entry/mnemonics.h"
#include "ui/pictures/pictures.h"

#include <QLabel>
#include <QPushButton>

namespace ombrelix::ui {

namespace {

// The picture boxes of the pages, in paging order.
struct PictureRow {
    // The digits in a name are not the page number: "ImageBkgrd2b" is page 3, so "ImageBkgrd3" is
    // page 4.
    const char* name;
    int y;
};

// The array size is tied to PageCount. Too many rows will not compile, but a missing one would
// leave a null name and a y of 0.
constexpr std::array<PictureRow, BackgroundPage::PageCount> PictureRows = {{
    {"ImageBkgrd1", 495},
    {"ImageBkgrd2", 480},
    {"ImageBkgrd2b", 480},
    {"ImageBkgrd3", 480},
    {"ImageBkgrd4", 480},
    {"ImageBkgrd5", 480},
    {"ImageBkgrd6", 480},
}};

QPushButton* PlaceButton(QWidget* parent, const char* name, const QString& caption, int x, int y)
{
    QPushButton* button = MakeButton(parent, QLatin1String(name), caption);
    PlaceTwips(button, x, y, 1815, 495);
    return button;
}

} // namespace

BackgroundPage::BackgroundPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BackgroundPage"));
    for (std::size_t i = 0; i < PictureRows.size(); ++i) {
        // Pictures and pages are numbered from 1, while the arrays start at 0.
        auto* picture = new PictureBox(Pictures::BackgroundPage(int(i) + 1), this);
        picture->setObjectName(QLatin1String(PictureRows[i].name));
        picture->setAccessibleName(
            QStringLiteral("Background, page %1 of %2").arg(i + 1).arg(PageCount));
        PlaceTwips(picture, 240, PictureRows[i].y, 8535, 4110);
        m_pictures[i] = picture;
    }

    m_previous = PlaceButton(this, "BtnPrevPage", Mnemonic::PreviousPage, 840, 5040);
    m_next = PlaceButton(this, "BtnNextpage", Mnemonic::NextPage, 6240, 5040);
    connect(m_previous, &QPushButton::clicked, this, &BackgroundPage::PreviousPage);
    connect(m_next, &QPushButton::clicked, this, &BackgroundPage::NextPage);

    // Fits between the buttons: Previous ends at 840 + 1815 = 2655, this label runs from 2985 to
    // 6060, and Next starts at 6240.
    QLabel* more =
        PlaceLabel(this, QStringLiteral("Label48"),
                   QStringLiteral("Click here to see more information about this program."), 2985,
                   5100, 3075, 555, {8.25, true});
    more->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    more->setWordWrap(true);

    PlaceHintLine(this, QStringLiteral("Label46"),
                  QStringLiteral("Click on Admin tab to begin entering data"), 2280, 5880, 4455,
                  255);

    // Has to come last, since it uses every picture and both buttons.
    showPage(1);
}

// Expects 1 to PageCount and does not check it. Page 3 shows m_pictures[2] with both buttons
// enabled; page 1 disables Previous and page 7 disables Next.
void BackgroundPage::showPage(int page)
{
    m_page = page;
    for (int i = 0; i < PageCount; ++i)
        m_pictures[i]->setVisible(i + 1 == page);
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < PageCount);
}

// The limit is tested here as well as on the button, because this method is public and can be
// called without a click. On the last page it does nothing.
void BackgroundPage::NextPage()
{
    if (m_page < PageCount)
        showPage(m_page + 1);
}

void BackgroundPage::PreviousPage()
{
    if (m_page > 1)
        showPage(m_page - 1);
}

} // namespace ombrelix::ui
