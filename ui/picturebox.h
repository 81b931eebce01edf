#pragma once

#include <QFrame>
#include <QString>

class QSvgRenderer;

namespace ombrelix::ui {

// One of the program's pictures, scaled to the box, inside a one-pixel border; the window places
// it by twips like any other control. It never takes the focus.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(const QString& resourcePath, QWidget* parent = nullptr);

    // The picture's own size plus the border.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* m_renderer;
};

} // namespace ombrelix::ui
