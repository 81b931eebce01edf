/*
 * Builds a font from a family list tried in order, with a sans-serif hint for when neither is
 * installed.
 */
#include "ui/base/fonts.h"

#include <QStringList>

namespace ombrelix::ui {

QFont SansFont(double points, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace ombrelix::ui
