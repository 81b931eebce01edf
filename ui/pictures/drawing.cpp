#include "ui/pictures/drawing.h"

#include <QFont>
#include <QPainter>
#include <QSvgRenderer>
#include <mutex>

namespace ombrelix::ui::Pictures {

QImage DrawPicture(QSvgRenderer& renderer, QSize size, qreal ratio)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void InstallFontFallbacks()
{
    // Once only: a picture may be drawing on another thread, which reads the table.
    static std::once_flag installed;
    std::call_once(installed, [] {
        // The picture format takes one family name, so the fallback lives here instead.
        QFont::insertSubstitutions(QStringLiteral("Liberation Serif"),
                                   {QStringLiteral("Times New Roman"), QStringLiteral("serif")});
        QFont::insertSubstitutions(QStringLiteral("Liberation Sans"),
                                   {QStringLiteral("Arial"), QStringLiteral("sans-serif")});
    });
}

} // namespace ombrelix::ui::Pictures
