/*
 * Converts between twips and pixels with the primary screen's logical DPI and centres windows with
 * that arithmetic. At 96 DPI a pixel is 15 twips.
 */
#include "ui/base/twips.h"

#include "model/text/textnumbers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace ombrelix::ui {

namespace {

constexpr double TwipsPerInch = 1440.0;

// Falls back to 96 without a screen or with an unusable DPI, so callers never divide by zero.
double LogicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

double PixelsToTwipsExact(int pixels)
{
    return pixels * TwipsPerInch / LogicalDpi();
}

} // namespace

int TwipsToPixels(int twips)
{
    return static_cast<int>(std::lround(twips * LogicalDpi() / TwipsPerInch));
}

int PixelsToTwips(int pixels)
{
    return static_cast<int>(std::lround(PixelsToTwipsExact(pixels)));
}

QRect TwipsRect(int x, int y, int width, int height)
{
    // Each value is rounded by itself, so edges can differ by a pixel from a converted sum: at 96
    // DPI, 7 twips give 0 pixels but 14 give 1.
    return QRect(TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(width), TwipsToPixels(height));
}

void PlaceTwips(QWidget* widget, int x, int y, int width, int height)
{
    widget->setGeometry(TwipsRect(x, y, width, height));
}

// A screen of 28800 twips and a window of 12015 differ by 16785, which gives 8392. A window larger
// than the screen gets a negative offset.
int CentredOffsetTwips(double screenTwips, double windowTwips)
{
    // Rounded first, then halved with the remainder dropped (truncation toward zero).
    const std::int64_t difference = model::RoundHalfEven(screenTwips - windowTwips).value_or(0);
    return static_cast<int>(difference / 2);
}

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // A window manager's frame is known only once the window is shown; before that the frame
    // geometry is the window's own size.
    const QSize outer = window->frameGeometry().size();
    const int left =
        CentredOffsetTwips(PixelsToTwipsExact(area.width()), PixelsToTwipsExact(outer.width()));
    const int top =
        CentredOffsetTwips(PixelsToTwipsExact(area.height()), PixelsToTwipsExact(outer.height()));
    // The screen's own origin is added because it is not (0, 0) on every monitor of a desktop.
    window->move(area.x() + TwipsToPixels(left), area.y() + TwipsToPixels(top));
}

} // namespace ombrelix::ui
