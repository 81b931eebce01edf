/*
 * Keeps coloured text legible on whatever ground the palette gives. Setting a widget's text colour
 * attaches a small helper object to the widget; the helper works out a readable colour from the
 * contrast ratio, writes it into the widget's palette, and does so again at each palette change.
 */
#include "ui/base/theme.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ombrelix::ui {

namespace {

// Undoes the sRGB encoding of a channel from 0 to 1, since luminance adds up light and not encoded
// values: 0.5 becomes about 0.21.
double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Follows the widget's palette and keeps its text colour readable on it.
class DesignedColour : public QObject {
    Q_OBJECT
public:
    DesignedColour(QWidget* widget, const QColor& designed)
        : QObject(widget), m_widget(widget), m_designed(designed)
    {
        widget->installEventFilter(this);
        apply();
    }

    void setDesigned(const QColor& designed)
    {
        m_designed = designed;
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::PaletteChange)
            apply();
        return false;
    }

private:
    void apply()
    {
        QPalette palette = m_widget->palette();
        bool changed = false;
        // The disabled group is left out, so dimmed text keeps the palette's colour.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor ground = palette.color(group, m_widget->backgroundRole());
            const QColor text = ReadableColour(m_designed, ground);
            if (palette.color(group, m_widget->foregroundRole()) != text) {
                palette.setColor(group, m_widget->foregroundRole(), text);
                changed = true;
            }
        }
        // Setting the palette sends another change, which then finds nothing to do.
        if (changed)
            m_widget->setPalette(palette);
    }

    QWidget* m_widget;
    // Each adaptation starts from this colour and not from the one in the palette, so repeated
    // theme changes do not drift away from it.
    QColor m_designed;
};

} // namespace

double RelativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableColour(const QColor& designed, const QColor& ground, double target)
{
    if (ContrastRatio(designed, ground) >= TextContrast)
        return designed;
    // Away from the ground: lighter on a dark one, darker on a light one, whichever end (white or
    // black) stands out more.
    const bool lighter = ContrastRatio(Qt::white, ground) >= ContrastRatio(Qt::black, ground);
    const QColor hsl = designed.toHsl();
    const int hue = hsl.hslHue(), saturation = hsl.hslSaturation();
    int lightness = hsl.lightness();
    // Moves one lightness step at a time and ends at the latest past 0 or 255. On a mid-grey
    // ground of luminance 0.2, black reaches 5.0 and white 4.2; black is the better end, but a
    // target of 7 is out of reach, so the walk runs out and plain black is returned.
    for (;;) {
        lightness += lighter ? 1 : -1;
        if (lightness < 0 || lightness > 255)
            return lighter ? QColor(Qt::white) : QColor(Qt::black);
        const QColor candidate = QColor::fromHsl(hue, saturation, lightness).toRgb();
        if (ContrastRatio(candidate, ground) >= target)
            return candidate;
    }
}

void SetDesignedTextColour(QWidget* widget, const QColor& designed)
{
    // The helper is a child of its widget, which owns it. Looking at direct children only avoids
    // finding the helper of a nested widget, and reusing it leaves one helper per widget.
    if (auto* existing = widget->findChild<DesignedColour*>(QString(), Qt::FindDirectChildrenOnly))
        existing->setDesigned(designed);
    else
        new DesignedColour(widget, designed);
}

} // namespace ombrelix::ui

#include "theme.moc"
