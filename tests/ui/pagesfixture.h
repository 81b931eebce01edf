/*
 * Lets a test operate a real MainWindow through simulated mouse and key events and then look at
 * the outcome. The constructor prepares what lies at the Sav.txt path, builds the window on it and
 * waits for activation, because later key presses depend on keyboard focus. The input helpers look
 * controls up by object name, and results can be read from the controls, the model state or the
 * bytes on disk.
 */
#pragma once

#include "model/base/modelstate.h"
#include "tests/support/fakemessageboxes.h"
#include "ui/dialogs/customizedialog.h"
#include "ui/shell/commands.h"
#include "ui/shell/mainwindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace ombrelix::model;
using namespace ombrelix::ui;

// A fresh main window on a folder of its own, with recorded message boxes, the en_US locale
// (unless told otherwise) and a fixed clock, driven by keys and clicks as a user would.
struct PagesFixture {
    // With savIsFolder the content is ignored and a folder takes the file's name, so the path
    // cannot be opened as a file. With neither argument nothing exists there.
    explicit PagesFixture(const QByteArray& savContent = {}, bool savIsFolder = false,
                          const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates),
                          QDate today = QDate(2000, 1, 1))
    {
        path = dir.filePath("Sav.txt");
        if (savIsFolder)
            QDir(dir.path()).mkdir("Sav.txt");
        else if (!savContent.isEmpty()) {
            // The file closes at the end of this block, so its content is on disk before the
            // window is built.
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(savContent);
        }
        window = std::make_unique<MainWindow>(
            messages, [today] { return today; }, path, locale);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the window did not become active");
    }

    // Both name and type must match: a QComboBox looked up as QLineEdit gives null, like a missing
    // name.
    template <class T = QWidget> T* find(const QString& name) const
    {
        T* control = window->findChild<T*>(name);
        if (!control)
            qWarning("no control %s", qPrintable(name));
        return control;
    }
    ModelState& state() { return window->state(); }
    int currentTab() const { return window->tabs()->currentIndex(); }

    void clickTab(int index)
    {
        QTabBar* bar = window->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // Clicks into a box, selects its text with Ctrl+A and types over it.
    void typeInto(const QString& name, const QString& text)
    {
        auto* box = find<QLineEdit>(name);
        QTest::mouseClick(box, Qt::LeftButton);
        // The first typed key replaces the selection; an empty text sends no keys, hence the
        // separate Delete.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }
    // Types into a box and leaves it with Tab.
    void enter(const QString& name, const QString& text)
    {
        typeInto(name, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    void pressTab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    void click(const QString& name)
    {
        auto* button = find<QAbstractButton>(name);
        // A radio button reacts only on its circle and caption. In one 200 pixels wide the centre,
        // x = 100, may miss both, while x = 8 is near the left edge, where the circle is drawn.
        if (qobject_cast<QRadioButton*>(button))
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        else
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // Opens a list's popup and clicks one of its entries.
    void choose(const QString& listName, int index)
    {
        auto* list = find<QComboBox>(listName);
        QTest::mouseClick(list, Qt::LeftButton);
        // Clicking the middle of an editable list lands in its text field and opens nothing.
        if (!list->view()->isVisible())
            list->showPopup();
        QAbstractItemView* view = list->view();
        // visualRect is in viewport coordinates, so the click goes to the viewport.
        const QRect item = view->visualRect(list->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    }
    // Clicks into a list's text field and types over its text.
    void typeIntoList(const QString& listName, const QString& text)
    {
        auto* list = find<QComboBox>(listName);
        // Only an editable list has a line edit; for others this is null.
        QLineEdit* edit = list->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
    QString text(const QString& name) const { return find<QLineEdit>(name)->text(); }
    // A missing or unreadable file gives the same empty result as an empty one.
    QByteArray savBytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString path;
    FakeMessageBoxes messages;
    // Declared last, so the window is destroyed before the message boxes and the folder.
    std::unique_ptr<MainWindow> window;
};
