#include "ui/base/pagewidgets.h"

#include "ui/base/fonts.h"
#include "ui/base/theme.h"
#include "ui/base/twips.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <qdrawutil.h>

namespace ombrelix::ui {

namespace {

void ApplyStyle(QWidget* widget, const TextStyle& style)
{
    widget->setFont(SansFont(style.points, style.bold));
    if (style.colour.isValid())
        SetDesignedTextColour(widget, style.colour);
}

} // namespace

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const TextStyle& style)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Captions wrap inside their rectangle and start at its top, as the layout was drawn.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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
    // The boxes take a text of any length, also a long one pasted in.
    box->setMaxLength(std::numeric_limits<int>::max());
    if (!toolTip.isEmpty())
        box->setToolTip(toolTip);
    return box;
}

namespace {

// The property keeping a value box's own tooltip while the tooltip shows its value.
constexpr char HintProperty[] = "ombrelixHint";

} // namespace

bool ShowsWholeText(const QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    // QLineEdit keeps two pixels free on each side of its text.
    const int room = contents.width() - margins.left() - margins.right() - 4;
    return QFontMetrics(box->font()).horizontalAdvance(box->text()) <= room;
}

void ShowValue(QLineEdit* box, const QString& value)
{
    if (!box->property(HintProperty).isValid())
        box->setProperty(HintProperty, box->toolTip());
    const QString hint = box->property(HintProperty).toString();
    box->setText(value);
    box->setCursorPosition(0);
    if (ShowsWholeText(box) || value.isEmpty())
        box->setToolTip(hint);
    else
        box->setToolTip(hint.isEmpty() ? value : value + QLatin1Char('\n') + hint);
}

namespace {

// A frame whose line runs through the middle of its caption, as the pages were laid out: the
// style's own frame starts below the caption and would cross the first row of controls.
class Frame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        // The caption stands a little in from the frame's left edge, over its top line.
        QRect caption =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        caption.moveLeft(TwipsToPixels(90));
        QRect line = rect();
        if (!title().isEmpty())
            line.setTop(caption.center().y());
        painter.save();
        painter.setClipRegion(QRegion(rect()) - caption.adjusted(-2, 0, 2, 0));
        qDrawShadeRect(&painter, line, option.palette, true, 1);
        painter.restore();
        style()->drawItemText(&painter, caption, Qt::TextShowMnemonic | Qt::AlignLeft,
                              option.palette, isEnabled(), title(), QPalette::WindowText);
    }
};

} // namespace

QGroupBox* MakeFrame(QWidget* parent, const QString& name, const QString& title,
                     const TextStyle& style)
{
    auto* frame = new Frame(title, parent);
    frame->setObjectName(name);
    ApplyStyle(frame, style);
    return frame;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const TextStyle& style)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    ApplyStyle(button, style);
    return button;
}

namespace {

bool TextFits(const QLabel* label, const QFont& font)
{
    const int width = label->width();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed =
        QFontMetrics(font).boundingRect(QRect(0, 0, width, 1 << 20), flags, label->text());
    return needed.width() <= width && needed.height() <= label->height();
}

} // namespace

void FitLabelText(QLabel* label)
{
    QFont font = label->font();
    while (!TextFits(label, font) && font.pointSizeF() > 5)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    if (font != label->font())
        label->setFont(font);
}

void FitLabels(QWidget* root)
{
    for (QLabel* label : root->findChildren<QLabel*>()) {
        // A caption drawn under a box to its right would be hidden there: it ends at the box.
        QRect area = label->geometry();
        for (QObject* object : label->parent()->children()) {
            auto* sibling = qobject_cast<QWidget*>(object);
            if (!sibling || sibling == label || qobject_cast<QLabel*>(sibling))
                continue;
            const QRect other = sibling->geometry();
            // Only a real overlap counts, not a pixel of two neighbouring rows.
            const int overlap = area.intersected(other).height();
            if (other.left() > area.left() &&
                overlap * 2 >= std::min(area.height(), other.height()))
                area.setRight(other.left() - 2);
        }
        if (area.width() < label->width())
            label->resize(area.width(), label->height());
        FitLabelText(label);
    }
}

namespace {

// Runs a page's fitting once, on the first of its triggers, then goes.
class DeferredFit final : public QObject {
public:
    DeferredFit(QWidget* page, std::function<void()> then)
        : QObject(page), m_page(page), m_then(std::move(then))
    {
        page->installEventFilter(this);
        if (page->window() != page)
            page->window()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_page && event->type() == QEvent::Show)
            fit(); // before the page is drawn
        else if (watched != m_page && event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { fit(); }); // once the paint is done
        return false;
    }

private:
    void fit()
    {
        if (m_done)
            return;
        m_done = true;
        m_page->removeEventFilter(this);
        m_page->window()->removeEventFilter(this);
        FitLabels(m_page);
        if (m_then)
            m_then();
        deleteLater();
    }

    QWidget* m_page;
    std::function<void()> m_then;
    bool m_done = false;
};

} // namespace

void FitLabelsWhenShown(QWidget* page, std::function<void()> then)
{
    new DeferredFit(page, std::move(then));
}
} // namespace ombrelix::ui
