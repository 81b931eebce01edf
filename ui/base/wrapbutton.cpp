/*
 * Paints a push button in two passes: the style draws the button without its caption, then the
 * caption is drawn over it, centred and word-wrapped inside the style's contents rectangle.
 */
#include "ui/base/wrapbutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace ombrelix::ui {

WrapButton::WrapButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void WrapButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Copied before the option's text is cleared; otherwise the style would draw the caption too,
    // on a single line.
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The access letter is underlined where the style underlines them, as on its other buttons.
    const int mnemonic = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)
                             ? Qt::TextShowMnemonic
                             : Qt::TextHideMnemonic;
    painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap | mnemonic, option.palette,
                         isEnabled(), caption, QPalette::ButtonText);
}

} // namespace ombrelix::ui
