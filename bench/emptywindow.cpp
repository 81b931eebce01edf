// The yardstick of bench/startup.sh: the smallest Qt Widgets program of the same shape as
// Ombrelix's window, a main window holding a six-tab QTabWidget, timed to its first paint.
#include "ui/shell/firstpaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* tabs = new QTabWidget(&window);
    for (const char* caption : {"Intro", "Background", "Admin", "Hydro", "Well Data", "Results"})
        tabs->addTab(new QWidget, QString::fromLatin1(caption));
    window.setCentralWidget(tabs);
    window.resize(617, 433);
    window.installEventFilter(new ombrelix::ui::FirstPaintExit(&window));
    window.show();
    return app.exec();
}
