#pragma once

#include <QWidget>

namespace ombrelix::ui {

// Tab 0: the title picture.
class IntroPage : public QWidget {
    Q_OBJECT
public:
    explicit IntroPage(QWidget* parent = nullptr);
};

} // namespace ombrelix::ui
