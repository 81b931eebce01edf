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
    // What the picture says, read from it when a screen reader first asks; its accessible
    // description unless one is set.
    QString spokenText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* m_renderer;
    QString m_resource;
    mutable QString m_spokenText;
    mutable bool m_spokenTextRead = false;
};

} // namespace ombrelix::ui
