#include "ui/picturebox.h"

#include "ui/pictures/pictures.h"

#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace {

QImage Draw(QSvgRenderer& renderer, QSize size, qreal ratio)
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

} // namespace

namespace ombrelix::ui {

PictureBox::PictureBox(QString resourcePath, QWidget* parent)
    : QFrame(parent), m_path(std::move(resourcePath))
{
    Pictures::InstallFontFallbacks();
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::NoFocus);
}

PictureBox::~PictureBox()
{
    if (m_drawing.valid())
        m_drawing.wait();
}

void PictureBox::drawInBackground()
{
    const QSize size = contentsRect().size();
    const qreal ratio = screen() ? screen()->devicePixelRatio() : 1.0;
    const QString path = m_path;
    m_drawing = std::async(std::launch::async, [path, size, ratio] {
        QSvgRenderer renderer(path);
        return Draw(renderer, size, ratio);
    });
}

QSvgRenderer& PictureBox::renderer() const
{
    // Most pictures are on pages or behind choices not shown at start: they are read when first
    // drawn or measured, not all at once while the window is built.
    if (!m_renderer)
        m_renderer = std::make_unique<QSvgRenderer>(m_path);
    return *m_renderer;
}

QSize PictureBox::sizeHint() const
{
    const int border = 2 * frameWidth();
    return renderer().defaultSize() + QSize(border, border);
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(area.size()) * ratio).toSize();
    if (m_drawing.valid())
        m_drawn = m_drawing.get();
    if (m_drawn.size() != pixels || m_drawn.devicePixelRatio() != ratio)
        m_drawn = Draw(renderer(), area.size(), ratio);
    {
        QPainter painter(this);
        painter.drawImage(area.topLeft(), m_drawn);
    }
    // The border goes on top, so the picture never covers it.
    QFrame::paintEvent(event);
}

} // namespace ombrelix::ui
