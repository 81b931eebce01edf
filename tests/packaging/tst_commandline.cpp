#include "ui/commandline.h"

#include <QTest>
#include <optional>

using namespace ombrelix::ui;

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void reply_data();
    void reply();
    void replyFromMainArguments();
    void siteFile_data();
    void siteFile();
};

void TestCommandLine::reply_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("reply"); // empty: the program starts as usual

    const QString version = QStringLiteral("Ombrelix " OMBRELIX_EXPECTED_VERSION);
    const QString help = QStringLiteral("help");
    QTest::newRow("no arguments") << QStringList{"ombrelix"} << QString();
    QTest::newRow("version") << QStringList{"ombrelix", "--version"} << version;
    QTest::newRow("help") << QStringList{"ombrelix", "--help"} << help;
    QTest::newRow("other arguments ignored")
        << QStringList{"ombrelix", "site.txt", "-x"} << QString();
    QTest::newRow("Qt's own arguments ignored")
        << QStringList{"ombrelix", "-platform", "offscreen"} << QString();
    QTest::newRow("version after another argument")
        << QStringList{"ombrelix", "site.txt", "--version"} << version;
    QTest::newRow("the first of the two wins")
        << QStringList{"ombrelix", "--help", "--version"} << help;
    QTest::newRow("single dash is another argument")
        << QStringList{"ombrelix", "-version"} << QString();
    QTest::newRow("with a value is another argument")
        << QStringList{"ombrelix", "--version=2"} << QString();
    QTest::newRow("case matters") << QStringList{"ombrelix", "--HELP"} << QString();
    QTest::newRow("the program's own name is no argument") << QStringList{"--version"} << QString();
    QTest::newRow("empty command line") << QStringList{} << QString();
}

void TestCommandLine::reply()
{
    QFETCH(QStringList, args);
    QFETCH(QString, reply);

    const std::optional<QString> actual = CommandLineReply(args);
    QCOMPARE(actual.has_value(), !reply.isEmpty());
    if (!actual)
        return;
    QVERIFY2(!actual->contains(QLatin1Char('\n')), qPrintable(*actual));
    if (reply == QLatin1String("help"))
        QVERIFY2(actual->startsWith(QLatin1String("Usage: ombrelix")), qPrintable(*actual));
    else
        QCOMPARE(*actual, reply);
}

void TestCommandLine::replyFromMainArguments()
{
    const char* const argv[] = {"/usr/bin/ombrelix", "--version", nullptr};
    QCOMPARE(CommandLineReply(2, argv), CommandLineReply(QStringList{"ombrelix", "--version"}));
    QCOMPARE(CommandLineReply(1, argv), std::nullopt);
}

void TestCommandLine::siteFile_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file"); // empty: none
    QTest::newRow("none") << QStringList{"ombrelix"} << QString();
    QTest::newRow("one file") << QStringList{"ombrelix", "/tmp/well 3.ombrelix"}
                              << "/tmp/well 3.ombrelix";
    QTest::newRow("options before it")
        << QStringList{"ombrelix", "-x", "--y", "a.ombrelix"} << "a.ombrelix";
    QTest::newRow("the first of two")
        << QStringList{"ombrelix", "a.ombrelix", "b.ombrelix"} << "a.ombrelix";
    QTest::newRow("a name that starts with a dash, after --")
        << QStringList{"ombrelix", "--", "-odd.ombrelix"} << "-odd.ombrelix";
    QTest::newRow("nothing after --") << QStringList{"ombrelix", "--"} << QString();
    QTest::newRow("the program's own name is no file") << QStringList{"site.ombrelix"} << QString();
}

void TestCommandLine::siteFile()
{
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QCOMPARE(SiteFileArgument(args).value_or(QString()), file);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
