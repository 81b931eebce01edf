#pragma once

#include <QWidget>

// Tab 0: the title picture.
class IntroPage : public QWidget {
    Q_OBJECT
public:
    explicit IntroPage(QWidget* parent = nullptr);
};
