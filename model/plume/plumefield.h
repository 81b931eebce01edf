#pragma once

#include "model/base/modelstate.h"

#include <QDate>
#include <QPointF>
#include <optional>
#include <vector>

namespace ombrelix::model {

inline constexpr double kSquareFeetPerAcre = 43560.0;
inline constexpr double kSecondsPerDay = 86400.0;

// The time of the well's true maximum as a fraction of PeakTime: the root of tau^2 + 0.4 tau - 1,
// where d/dtau ln g(tau) vanishes.
double PeakTau();

// The centre-line shape g(tau) = exp(-(1 - tau)^2 / (0.4 tau)) / tau, tau = u t / x; g(1) = 1.
double CentreLineShape(double tau);

// One closed curve of C = level, in feet from the source (x downgradient, y across), and its
// figures.
struct Footprint {
    double time = 0;           // s after the release
    std::vector<QPointF> ring; // counter-clockwise, not closed; empty when nothing exceeds level
    double upgradientFt = 0;   // where the centre line enters the curve
    double downgradientFt = 0;
    double widthFt = 0; // greatest width across the centre line
    double widestXFt = 0;
};

// The area C >= level covers at one time or another, and where and when it is widest and longest.
struct Envelope {
    std::vector<QPointF>
        ring;             // counter-clockwise, not closed; empty when the level is never reached
    double reachFt = 0;   // farthest point downgradient
    double reachTime = 0; // s after the release at which the reach is attained
    double widthFt = 0;   // greatest width
    double widestXFt = 0;
    double widestTime = 0;
    double lastTime = 0; // s after the release when the last of the plume falls below
    double areaAcres = 0;
};

// The model's concentration extended to the plane: the instantaneous 2-D solution with both
// dispersivities proportional to the distance from the source, as at the well.
class PlumeField {
public:
    // Nothing when the record holds no usable run (distance, velocity or mass not positive).
    static std::optional<PlumeField> fromState(const ModelState& state);

    // ppb at (x, y) cm t seconds after the release, in ConcentrationAt's own order of
    // arithmetic, so that at (DistanceCm, 0) it is ConcentrationAt to the last bit; 0 upgradient
    // of the source or before the release.
    double concentrationCm(double xCm, double yCm, double t) const;
    // The same in feet.
    double concentration(double xFt, double yFt, double t) const;
    // The same on the centre line through the closed form K / x^2 g(u t / x).
    double centreLine(double xFt, double t) const;
    double atWell(double t) const { return concentrationCm(m_distanceCm, 0, t); }

    double wellDistanceFt() const;
    double velocityFtPerSecond() const;
    double peakTime() const { return m_distanceCm / m_velocity; }

    // The well's greatest concentration, at PeakTau() x PeakTime.
    double wellMaximumTime() const { return PeakTau() * peakTime(); }
    double wellMaximum() const;
    // When the well, past its maximum, falls below level; nothing when it never exceeds it.
    std::optional<double> wellBelowTime(double level) const;

    // The curve C = level at time t; points is the number of samples along each side.
    Footprint footprint(double t, double level, int points = 96) const;
    // The union of every footprint, from the closed forms of its reach and width and a root search
    // for the time of each cross-section's greatest width.
    Envelope envelope(double level, int points = 160) const;
    // Half the envelope's width at x feet (0 outside it).
    double envelopeHalfWidth(double xFt, double level) const;

private:
    PlumeField(const ModelState& state);
    double logRatioOnCentreLine(double xFt, double travelFt, double level) const;

    ModelState m_state;
    double m_distanceCm = 0;
    double m_velocity = 0; // cm/s
    double m_scaleFt2 = 0; // K in ppb ft^2: C = K / x^2 g(tau) on the centre line
};

// A model time axis tied to the calendar: anchorTime seconds after the release is the start of
// anchorDate.
struct TimeAxis {
    QDate anchorDate;
    double anchorTime = 0;
    bool recentAnchor = false;

    // Julian day (with its fraction) of a model time, for date axes.
    double julianDay(double t) const;
    // The calendar day within which the time falls.
    QDate dateAt(double t) const;
    // The model time at the start of a date.
    double timeAt(QDate date) const;
};

// The axis on which the displayed expiration was computed: the recent anchor when the run chose
// it, else the peak anchor. Nothing when the date boxes do not read as dates.
std::optional<TimeAxis> DisplayedTimeAxis(const ModelState& state, double level,
                                          const QString& highestDateText,
                                          const QString& recentDateText, const QLocale& locale);
// The peak anchor alone: PeakTime is the start of the highest result's date.
std::optional<TimeAxis> PeakTimeAxis(const ModelState& state, const QString& highestDateText,
                                     const QLocale& locale);

} // namespace ombrelix::model
