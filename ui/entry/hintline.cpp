/*
 * Creates labels and places them by twips; the hint line goes through PlaceLabel() with a fixed
 * style, so a change to how that function builds or places labels affects hint lines too.
 */
#include "ui/entry/hintline.h"

#include "ui/base/twips.h"

#include <QLabel>

namespace ombrelix::ui {

QLabel* PlaceLabel(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                   int width, int height, const TextStyle& style)
{
    QLabel* label = MakeLabel(parent, name, caption, style);
    label->setWordWrap(false);
    PlaceTwips(label, x, y, width, height);
    return label;
}

QLabel* PlaceHintLine(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                      int width, int height)
{
    return PlaceLabel(parent, name, caption, x, y, width, height, {9.75, true, QColor(128, 0, 0)});
}

} // namespace ombrelix::ui
