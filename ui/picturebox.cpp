#include "ui/picturebox.h"

#include "ui/pictures/pictures.h"

#include <QPainter>
#include <QSvgRenderer>

namespace ombrelix::ui {

PictureBox::PictureBox(const QString& resourcePath, QWidget* parent)
    : QFrame(parent), m_renderer(new QSvgRenderer(resourcePath, this))
{
    Pictures::InstallFontFallbacks();
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::NoFocus);
}

QSize PictureBox::sizeHint() const
{
    const int border = 2 * frameWidth();
    return m_renderer->defaultSize() + QSize(border, border);
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_renderer->render(&painter, QRectF(contentsRect()));
    }
    // The border goes on top, so the picture never covers it.
    QFrame::paintEvent(event);
}

} // namespace ombrelix::ui
