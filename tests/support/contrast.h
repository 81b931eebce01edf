#pragma once

#include <QRgb>
#include <algorithm>
#include <cmath>

// The WCAG contrast of two pixels, worked out here from the standard's formula so that the tests
// measure what is drawn independently of the program's own colour choices.
inline double PixelLuminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

inline double PixelContrast(QRgb a, QRgb b)
{
    const double la = PixelLuminance(a), lb = PixelLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
