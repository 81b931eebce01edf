/*
 * Makes the labels, edit boxes and frames that pages are built from, each owned by its parent and
 * findable by its object name, and places widgets in twips. ApplyStyle gives labels and frames
 * their font and colour; boxes get the default sans font.
 */
#include "pagewidgets.h"

#include "fonts.h"
#include "twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

int PageTopTwips()
{
    return 0;
}

void PlaceOnPage(QWidget* widget, int x, int y, int width, int height)
{
    PlaceTwips(widget, x, y - PageTopTwips(), width, height);
}

namespace {

void ApplyStyle(QWidget* widget, const TextStyle& style)
{
    widget->setFont(SansFont(style.points, style.bold));
    // Without a valid colour the palette is left alone, so the widget goes on following its
    // parent's.
    if (style.colour.isValid()) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, style.colour);
        widget->setPalette(palette);
    }
}

} // namespace

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const TextStyle& style)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Captions wrap inside their rectangle and start at its top, as the layout was drawn.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Keeps QLabel from reading a caption that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    ApplyStyle(label, style);
    return label;
}

QLineEdit* MakeBox(QWidget* parent, const QString& name, const QString& text,
                   const QString& toolTip)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setFont(SansFont());
    if (!toolTip.isEmpty())
        box->setToolTip(toolTip);
    return box;
}

QGroupBox* MakeFrame(QWidget* parent, const QString& name, const QString& title,
                     const TextStyle& style)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    ApplyStyle(frame, style);
    return frame;
}
