/*
 * Builds the window's fixed text labels, with PlaceHintLine adding its own size, weight and colour
 * to what PlaceLabel makes. The parent owns the label returned.
 */
#include "hintline.h"

#include "fonts.h"
#include "twips.h"

#include <QLabel>

QLabel* PlaceLabel(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                   int width, int height, double points, bool bold)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setFont(SansFont(points, bold));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Keeps a caption holding characters such as < from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    PlaceTwips(label, x, y, width, height);
    return label;
}

QLabel* PlaceHintLine(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                      int width, int height)
{
    QLabel* label = PlaceLabel(parent, name, caption, x, y, width, height, 9.75, true);
    // Changes a copy of the label's palette, so the other colours stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    label->setPalette(palette);
    return label;
}
