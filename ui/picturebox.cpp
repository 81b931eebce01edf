/*
 * Draws an SVG resource scaled into a bordered box and makes the words in it available to screen
 * readers. The first box installs an accessibility factory that wraps each PictureBox; when a
 * description is asked for and none is set, the wrapper gets it from spokenText.
 */
#include "ui/picturebox.h"

#include "ui/pictures/pictures.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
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
    // A null result tells Qt that this factory does not handle the object.
    return nullptr;
}

} // namespace

PictureBox::PictureBox(const QString& resourcePath, QWidget* parent)
    : QFrame(parent), m_renderer(new QSvgRenderer(resourcePath, this)), m_resource(resourcePath)
{
    // The static's initialiser runs once, with the first box, so further boxes do not install the
    // factory again.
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

QSize PictureBox::sizeHint() const
{
    const int border = 2 * frameWidth();
    return m_renderer->defaultSize() + QSize(border, border);
}

QString PictureBox::spokenText() const
{
    // The separate flag lets an empty text count as read, so it is not looked up again.
    if (!m_spokenTextRead) {
        m_spokenText = Pictures::SpokenText(m_resource);
        m_spokenTextRead = true;
    }
    return m_spokenText;
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QFrame opens its own; a widget can have only
        // one active painter at a time.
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
