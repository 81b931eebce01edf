#include "tests/support/fakemessageboxes.h"
#include "ui/mainwindow.h"
#include "ui/pictures/pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace ombrelix::ui;

namespace {

// The image plugins mapped into this process, as the kernel lists them.
QStringList LoadedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.contains("/imageformats/")) {
            const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
            if (!plugins.contains(path))
                plugins << path;
        }
    }
    return plugins;
}

} // namespace

// What the window does before its first paint, in a process of its own: nothing else has read
// an image here yet.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void windowIsBuiltWithoutImagePlugins();
};

// The window is built as the program builds it, and no image plugin is loaded for it; the
// menu bar's overflow button has its icon all the same, and images read afterwards find their
// plugins as before.
void TestStartup::windowIsBuiltWithoutImagePlugins()
{
    QVERIFY2(LoadedImagePlugins().isEmpty(), qPrintable(LoadedImagePlugins().join(u' ')));
    const QStringList folders = QCoreApplication::libraryPaths();

    QTemporaryDir dir;
    FakeMessageBoxes messages;
    MainWindow window(
        messages, [] { return QDate(2024, 3, 5); },
        ombrelix::settings::ActionLevelFile(dir.filePath(QStringLiteral("Sav.txt"))), QLocale::c(),
        nullptr, MainWindow::Pages::AfterFirstPaint);
    QVERIFY2(LoadedImagePlugins().isEmpty(), qPrintable(LoadedImagePlugins().join(u' ')));
    QCOMPARE(QCoreApplication::libraryPaths(), folders);

    auto* bar = window.findChild<QMenuBar*>();
    QVERIFY(bar);
    auto* overflow = bar->findChild<QToolButton*>();
    QVERIFY(overflow);
    QVERIFY(!overflow->icon().isNull());
    QVERIFY(!overflow->icon().pixmap(16).isNull());

    // SVG files are read as images by a plugin only.
    const QImage svg(Pictures::PorosityChart(), "svg");
    QCOMPARE(svg.size(), QSize(201, 99));
    QVERIFY(!LoadedImagePlugins().isEmpty());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
