#pragma once

#include <QFrame>
#include <QImage>
#include <QString>
#include <future>
#include <memory>

class QSvgRenderer;

namespace ombrelix::ui {

// One of the program's pictures, scaled to the box, inside a one-pixel border; the window places
// it by twips like any other control. It never takes the focus. The picture is read when it is
// first needed and drawn once per size: repaints show the drawing kept.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QString resourcePath, QWidget* parent = nullptr);
    ~PictureBox() override;

    // The picture's own size plus the border.
    QSize sizeHint() const override;
    // Starts drawing the picture at the box's present size on another thread, for a picture
    // shown as soon as the window appears: the window is built meanwhile. drawnAhead is the
    // picture already drawn by the build (at pixel ratio 1), if there is one: shown as it is
    // when it has the box's size, with no drawing at all.
    void drawInBackground(const QImage& drawnAhead = {});
    // What the picture says, read from it when a screen reader first asks; its accessible
    // description unless one is set.
    QString spokenText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer& renderer() const;

    QString m_path;
    mutable std::unique_ptr<QSvgRenderer> m_renderer;
    QImage m_drawn; // the picture as last drawn, at the box's size and pixel ratio
    std::future<QImage> m_drawing;
    mutable QString m_spokenText;
    mutable bool m_spokenTextRead = false;
};

} // namespace ombrelix::ui
