#include "fonts.h"

#include <QStringList>

namespace {

// The old bitmap face the layout was drawn for is narrower than its metric-compatible
// substitutes; one factor for every size keeps captions inside their labels.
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
