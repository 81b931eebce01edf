#pragma once

#include <QColor>
#include <QString>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ombrelix::ui {

// Builders for the pages' controls: each gets its name, text, font and twips rectangle at once.

struct TextStyle {
    TextStyle(double pointSize = 8.25, bool isBold = false, QColor textColour = {})
        : points(pointSize), bold(isBold), colour(textColour)
    {
    }
    double points;
    bool bold;
    QColor colour; // invalid: the palette's text colour; else the designed one, kept readable
};

// The navy caption at the top of a data page.
inline const TextStyle PageTitleStyle{18, false, QColor(0, 0, 128)};

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text,
                  const TextStyle& style = {});
QLineEdit* MakeBox(QWidget* parent, const QString& name, const QString& text,
                   const QString& toolTip = {});
// Shows a value in a read-only box: its start, never a scrolled tail, and, when the box is too
// narrow for all of it, the whole value in the tooltip above the box's own hint.
void ShowValue(QLineEdit* box, const QString& value);
// Whether the box shows the whole of its text.
bool ShowsWholeText(const QLineEdit* box);
QGroupBox* MakeFrame(QWidget* parent, const QString& name, const QString& title,
                     const TextStyle& style);
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const TextStyle& style = {8.25, true});

// The substituted face is wider than the one the layout was drawn for: a caption that does not
// fit its label's rectangle (wrapped, where the label wraps) gets a smaller size until it does,
// down to 5 points.
void FitLabelText(QLabel* label);
// FitLabelText for every label under the widget.
void FitLabels(QWidget* root);
// FitLabels for a page, then `then`, put off until the page is first shown or its window has
// painted for the first time, whichever comes first: fitting measures every caption in every
// size it tries, which need not delay the window's appearance for pages not in front.
void FitLabelsWhenShown(QWidget* page, std::function<void()> then = {});

} // namespace ombrelix::ui
