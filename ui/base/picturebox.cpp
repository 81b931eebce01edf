#include "ui/base/picturebox.h"

#include "ui/pictures/pictures.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace ombrelix::ui {

namespace {

// A picture to a screen reader: a graphic named by its accessible name and described by the
// text it shows.
class PictureAccessible : public QAccessibleWidget {
public:
    explicit PictureAccessible(PictureBox* box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return static_cast<PictureBox*>(widget())->spokenText();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* PictureAccessibleFactory(const QString&, QObject* object)
{
    if (auto* box = qobject_cast<PictureBox*>(object))
        return new PictureAccessible(box);
    return nullptr;
}

} // namespace

PictureBox::PictureBox(QString resourcePath, QWidget* parent)
    : QFrame(parent), m_path(std::move(resourcePath))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(PictureAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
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

void PictureBox::drawInBackground(const QImage& drawnAhead)
{
    const QSize size = contentsRect().size();
    const qreal ratio = screen() ? screen()->devicePixelRatio() : 1.0;
    // The build's drawing, when it is of this size, is shown as it is: nothing to draw or wait for.
    if (ratio == 1.0 && !drawnAhead.isNull() && drawnAhead.size() == size &&
        drawnAhead.devicePixelRatio() == 1.0) {
        m_drawn = drawnAhead;
        return;
    }
    const QString path = m_path;
    m_drawing = std::async(std::launch::async, [path, size, ratio] {
        QSvgRenderer renderer(path);
        return Pictures::DrawPicture(renderer, size, ratio);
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

QString PictureBox::spokenText() const
{
    if (!m_spokenTextRead) {
        m_spokenText = Pictures::SpokenText(m_path);
        m_spokenTextRead = true;
    }
    return m_spokenText;
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(area.size()) * ratio).toSize();
    if (m_drawing.valid())
        m_drawn = m_drawing.get();
    if (m_drawn.size() != pixels || m_drawn.devicePixelRatio() != ratio)
        m_drawn = Pictures::DrawPicture(renderer(), area.size(), ratio);
    {
        QPainter painter(this);
        painter.drawImage(area.topLeft(), m_drawn);
    }
    // The border goes on top, so the picture never covers it.
    QFrame::paintEvent(event);
}

} // namespace ombrelix::ui
