#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

namespace ombrelix::model {

// The units the program shows lengths, areas and concentrations in beyond the Results page and
// the one-page report, which keep feet as the regulations they serve write them.
enum class UnitSystem { UsCustomary, Metric };

inline constexpr double kMetresPerFoot = 0.3048;          // exact, by definition
inline constexpr double kHectaresPerAcre = 0.40468564224; // 43,560 ft² at 0.3048 m/ft
inline constexpr double kSquareMetresPerHectare = 10000.0;

// "us" and "metric", as the command line and the settings file write them.
QString UnitSystemName(UnitSystem system);
std::optional<UnitSystem> UnitSystemFromName(QStringView name);

// A program's reported whole feet in metres to one decimal, as the metric columns give them:
// 708 ft is 215.8 m, 283 ft is 86.3 m.
double ReportedMetres(int feet);

// Lengths, areas and concentrations in one unit system, as numbers and as texts in a locale.
// The program computes in feet, acres and ppb; this converts and names them for showing.
class Measures {
public:
    explicit Measures(UnitSystem system = UnitSystem::UsCustomary,
                      const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates));

    UnitSystem system() const { return m_system; }
    bool metric() const { return m_system == UnitSystem::Metric; }
    const QLocale& locale() const { return m_locale; }

    // A length in feet, an area in acres, in this system's unit (feet or metres, acres or
    // hectares); a concentration in ppb is the same number of µg/L in water.
    double length(double feet) const;
    double area(double acres) const;
    double concentration(double ppb) const { return ppb; }

    QString lengthUnit() const;        // "ft" or "m"
    QString areaUnit() const;          // "acres" or "ha"
    QString concentrationUnit() const; // "ppb" or "µg/L"

    // "710.7 ft" or "216.6 m": feet with usDecimals decimals, metres with at least one, so a
    // whole number of feet keeps its precision in metres.
    QString lengthText(double feet, int usDecimals = 1) const;
    // "708 x 283 ft" or "215.8 x 86.3 m".
    QString sizeText(double lengthFeet, double widthFeet, int usDecimals = 0) const;
    // "3.64 acres" or "1.47 ha".
    QString areaText(double acres, int decimals = 2) const;
    // "5,000 ppb" or "5,000 µg/L": whole numbers from 10 up, two decimals below.
    QString concentrationText(double ppb) const;

private:
    UnitSystem m_system;
    QLocale m_locale;
};

} // namespace ombrelix::model
