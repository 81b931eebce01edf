#include "fonts.h"

#include <QStringList>

namespace {

// One factor for every size, should the face found run wider than the layout allows; with
// Liberation Sans every caption fits at the sizes as drawn.
constexpr double SizeScale = 1.0;

} // namespace

QFont SansFont(double points, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points * SizeScale);
    font.setBold(bold);
    return font;
}
