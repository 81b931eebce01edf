/*
 * Builds a page around one picture box, which has the page as parent and is placed in twips.
 */
#include "intropage.h"

#include "picturebox.h"
#include "pictures.h"
#include "twips.h"

IntroPage::IntroPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IntroPage"));
    auto* picture = new PictureBox(Pictures::Intro(), this);
    picture->setObjectName(QStringLiteral("Image5"));
    PlaceTwips(picture, 120, 480, 8775, 5655);
}
