#include "ui/pages/intropage.h"

#include "ui/base/picturebox.h"
#include "ui/base/twips.h"
#include "ui/pictures/pictures.h"

namespace ombrelix::ui {

IntroPage::IntroPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IntroPage"));
    auto* picture = new PictureBox(Pictures::Intro(), this);
    picture->setObjectName(QStringLiteral("Image5"));
    picture->setAccessibleName(QStringLiteral("Ombrelix title picture"));
    PlaceTwips(picture, 120, 480, 8775, 5655);
    // The page in front at start: its picture is drawn while the rest of the window is built.
    picture->drawInBackground(Pictures::IntroDrawnAt(picture->contentsRect().size()));
}

} // namespace ombrelix::ui
