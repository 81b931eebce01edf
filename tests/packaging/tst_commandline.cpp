/*
 * Checks the decisions taken from the command line before a window exists. CommandLineReply yields
 * a text for --version, --help or -h, SiteFileArgument picks out the file to open, and
 * MissingDisplayReply yields a message when neither the arguments nor the environment offer a
 * display or platform. All three return an optional, where no value means there is nothing to
 * report or open. The tests pass in argument lists and environments of their own, so the way the
 * test program itself was started plays no part.
 */
#include "ui/shell/commandline.h"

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
    void missingDisplay_data();
    void missingDisplay();
};

void TestCommandLine::reply_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("reply"); // empty: the program starts as usual

    // The macro must expand to a string literal, since it is joined to the text before it at
    // compile time.
    const QString version = QStringLiteral("Ombrelix " OMBRELIX_EXPECTED_VERSION);
    // A marker, not the expected text: reply() checks for the start of the usage line when it
    // finds this word.
    const QString help = QStringLiteral("help");
    QTest::newRow("no arguments") << QStringList{"ombrelix"} << QString();
    QTest::newRow("version") << QStringList{"ombrelix", "--version"} << version;
    QTest::newRow("help") << QStringList{"ombrelix", "--help"} << help;
    QTest::newRow("short help") << QStringList{"ombrelix", "-h"} << help;
    // Together with the row for --help before --version, this shows that position decides and
    // neither option has priority.
    QTest::newRow("short help before version")
        << QStringList{"ombrelix", "-h", "--version"} << help;
    QTest::newRow("short help with two dashes is another argument")
        << QStringList{"ombrelix", "--h"} << QString();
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
    // The first entry is skipped even if it looks like an option.
    QTest::newRow("the program's own name is no argument") << QStringList{"--version"} << QString();
    // With no program name to skip, the function must cope with a list of length zero.
    QTest::newRow("empty command line") << QStringList{} << QString();
}

void TestCommandLine::reply()
{
    QFETCH(QStringList, args);
    QFETCH(QString, reply);

    const std::optional<QString> actual = CommandLineReply(args);
    QCOMPARE(actual.has_value(), !reply.isEmpty());
    // Without a reply there is nothing to dereference below, and the line above has already
    // confirmed that none was expected.
    if (!actual)
        return;
    QVERIFY2(!actual->contains(QLatin1Char('\n')), qPrintable(*actual));
    // Just the beginning of the help is fixed, so the rest of its wording can change without
    // breaking the test.
    if (reply == QLatin1String("help"))
        QVERIFY2(actual->startsWith(QLatin1String("Usage: ombrelix")), qPrintable(*actual));
    else
        QCOMPARE(*actual, reply);
}

void TestCommandLine::replyFromMainArguments()
{
    const char* const argv[] = {"/usr/bin/ombrelix", "--version", nullptr};
    QCOMPARE(CommandLineReply(2, argv), CommandLineReply(QStringList{"ombrelix", "--version"}));
    // The same array with a count of 1: --version is still there at index 1 but must not be read,
    // so the count sets the limit and not the closing null pointer.
    QCOMPARE(CommandLineReply(1, argv), std::nullopt);
}

void TestCommandLine::siteFile_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file"); // empty: none
    QTest::newRow("none") << QStringList{"ombrelix"} << QString();
    // A space inside a path does not split it, since the shell has already separated the
    // arguments.
    QTest::newRow("one file") << QStringList{"ombrelix", "/tmp/well 3.ombrelix"}
                              << "/tmp/well 3.ombrelix";
    QTest::newRow("options before it")
        << QStringList{"ombrelix", "-x", "--y", "a.ombrelix"} << "a.ombrelix";
    QTest::newRow("the first of two")
        << QStringList{"ombrelix", "a.ombrelix", "b.ombrelix"} << "a.ombrelix";
    // After -- a leading dash no longer marks an option, and -- itself is not taken for the file.
    QTest::newRow("a name that starts with a dash, after --")
        << QStringList{"ombrelix", "--", "-odd.ombrelix"} << "-odd.ombrelix";
    QTest::newRow("nothing after --") << QStringList{"ombrelix", "--"} << QString();
    QTest::newRow("the program's own name is no file") << QStringList{"site.ombrelix"} << QString();
}

void TestCommandLine::siteFile()
{
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    // Having no file and having an empty file name look the same here, which suits the data, where
    // an empty cell stands for none.
    QCOMPARE(SiteFileArgument(args).value_or(QString()), file);
}

void TestCommandLine::missingDisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<bool>("refused");

    const QStringList plain{"ombrelix"};
    QTest::newRow("nothing at all") << plain << QStringList{} << true;
    // A variable that is set but empty counts as missing, so testing for its presence alone would
    // not be enough.
    QTest::newRow("empty displays count as none")
        << plain << QStringList{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="} << true;
    // XDG_SESSION_TYPE names a kind of session but gives no display to connect to, so it does not
    // prevent the refusal.
    QTest::newRow("other variables")
        << plain << QStringList{"HOME=/root", "XDG_SESSION_TYPE=x11"} << true;
    QTest::newRow("a site file is no platform")
        << QStringList{"ombrelix", "site.ombrelix"} << QStringList{} << true;
    QTest::newRow("X display") << plain << QStringList{"DISPLAY=:0"} << false;
    QTest::newRow("Wayland display") << plain << QStringList{"WAYLAND_DISPLAY=wayland-0"} << false;
    QTest::newRow("platform variable")
        << plain << QStringList{"QT_QPA_PLATFORM=offscreen"} << false;
    // A platform chosen by hand, here offscreen, may need no display, so the start is not refused.
    QTest::newRow("platform argument")
        << QStringList{"ombrelix", "-platform", "offscreen"} << QStringList{} << false;
    QTest::newRow("platform argument, two dashes")
        << QStringList{"ombrelix", "--platform", "offscreen"} << QStringList{} << false;
    QTest::newRow("the program's own name is no argument")
        << QStringList{"-platform"} << QStringList{} << true;
}

void TestCommandLine::missingDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, environment);
    QFETCH(bool, refused);

    // Starts out empty instead of copying the system environment, so a DISPLAY set on the test
    // machine cannot change the result.
    QProcessEnvironment env;
    for (const QString& pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    const std::optional<QString> reply = MissingDisplayReply(args, env);
    QCOMPARE(reply.has_value(), refused);
    if (reply) {
        QVERIFY2(!reply->contains(QLatin1Char('\n')), qPrintable(*reply));
        QVERIFY2(reply->contains(QLatin1String("graphical display")), qPrintable(*reply));
    }
}

// Runs without a GUI application, so these tests also work on a machine that has no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
