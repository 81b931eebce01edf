#include "report/paper.h"

#include <QLocale>
#include <algorithm>
#include <array>

namespace ombrelix::report {

QPageSize ReportPaper(const QLocale& locale)
{
    // Where Letter is the common paper; Canada and Latin America use it though they are metric,
    // so the locale's measurement system cannot tell.
    static constexpr std::array letterTerritories{
        QLocale::UnitedStates, QLocale::Canada,     QLocale::Mexico,    QLocale::Belize,
        QLocale::Chile,        QLocale::Colombia,   QLocale::CostaRica, QLocale::ElSalvador,
        QLocale::Guatemala,    QLocale::Nicaragua,  QLocale::Panama,    QLocale::PuertoRico,
        QLocale::Venezuela,    QLocale::Philippines};
    const bool letter = std::find(letterTerritories.begin(), letterTerritories.end(),
                                  locale.territory()) != letterTerritories.end();
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

} // namespace ombrelix::report
