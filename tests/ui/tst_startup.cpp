#include "tests/support/fakemessageboxes.h"
#include "ui/pictures/pictures.h"
#include "ui/shell/mainwindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstdio>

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

// The font requests Qt matches against the font database while it is on, as it logs them.
struct FontMatches {
    FontMatches()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.text.font.match.debug=true"));
        s_previous = qInstallMessageHandler(&FontMatches::handle);
        s_on = true;
    }
    ~FontMatches() { stop(); }
    void stop()
    {
        if (!s_on)
            return;
        s_on = false;
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (qstrcmp(context.category, "qt.text.font.match") == 0) {
            if (text.startsWith(QLatin1String("QFontDatabasePrivate::match")))
                s_requests << text;
        } else if (s_previous) {
            s_previous(type, context, text);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
        }
    }
    static inline QStringList s_requests;
    static inline QtMessageHandler s_previous = nullptr;
    static inline bool s_on = false;
};

} // namespace

// The window as the program builds it, up to its first paint, in a process of its own: nothing
// else has matched a font or read an image here yet.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void firstPaintDoesNoNeedlessWork();
};

// Built and drawn as it first paints (not shown, so that it builds nothing more), the window
// loads no image plugin and matches no font request twice: a font substitution added once the
// window's font had been matched would send it through the font database again. The menu bar's
// overflow button has its icon all the same, and images read afterwards find their plugins.
void TestStartup::firstPaintDoesNoNeedlessWork()
{
    QVERIFY2(LoadedImagePlugins().isEmpty(), qPrintable(LoadedImagePlugins().join(u' ')));
    const QStringList folders = QCoreApplication::libraryPaths();

    FontMatches matches;
    QTemporaryDir dir;
    FakeMessageBoxes messages;
    MainWindow window(
        messages, [] { return QDate(2024, 3, 5); },
        ombrelix::settings::ActionLevelFile(dir.filePath(QStringLiteral("Sav.txt"))), QLocale::c(),
        nullptr, MainWindow::Pages::AfterFirstPaint);
    QVERIFY2(LoadedImagePlugins().isEmpty(), qPrintable(LoadedImagePlugins().join(u' ')));
    QCOMPARE(QCoreApplication::libraryPaths(), folders);
    const QImage drawn = window.grab().toImage();
    matches.stop();
    QVERIFY(!drawn.isNull());
    QVERIFY2(LoadedImagePlugins().isEmpty(), qPrintable(LoadedImagePlugins().join(u' ')));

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

    if (FontMatches::s_requests.isEmpty())
        QSKIP("this Qt does not log its font matching");
    QStringList seen;
    for (const QString& request : std::as_const(FontMatches::s_requests)) {
        QVERIFY2(!seen.contains(request), qPrintable(request));
        seen << request;
    }
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
