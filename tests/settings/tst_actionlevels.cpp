/*
 * Exercises ActionLevelFile, which keeps two levels as a one-line text record in Sav.txt, and the
 * two caption functions that show a level to the user. The tests go from the pure conversions
 * (recordBytes and parse) to loading with recovery, saving, plain reading, and the choice between
 * the program's folder and the user's configuration folder. Tests that touch the disk build their
 * own temporary folder, call the class, then compare returned levels, file bytes and folder
 * listings, so a stray or altered file counts as a failure. The process-wide default locale is the
 * state shared between tests, and DefaultLocale sets it back when a test leaves. Cases that depend
 * on folder permissions are skipped for root or run in a child that gives root up.
 */
#include "settings/actionlevels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace ombrelix::settings;

// Lets the data tables carry these types as columns. The macro specialises a Qt template, so it
// has to stand at global scope and before the first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(std::optional<ActionLevels>)
Q_DECLARE_METATYPE(ActionLevels)

namespace {

// The record expected for levels 70 and 100, spelled as raw bytes so that the comparison does not
// lean on recordBytes, the function under test.
const QByteArray DefaultBytes("\x37\x30\x2C\x31\x30\x30\x0D\x0A", 8);

// Gives a marker text when the file cannot be opened. None of the expected contents equals it, so
// a file that is absent fails the comparison instead of passing for an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot open>");
    return file.readAll();
}

// Creates or overwrites a fixture file. A failed check inside returns from this helper alone: the
// test is marked as failed, but its body carries on after the call.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Uses the effective user, the one the kernel checks for file access. Root passes over the mode
// bits, so a folder made read-only would still accept files and such cases would prove nothing.
bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

// Restores the default locale, which some tests change to show that the file ignores it.
struct DefaultLocale {
    // Sets the locale for the whole process, not for one object, so it also reaches code that
    // builds a plain QLocale inside the class under test.
    explicit DefaultLocale(const char* name)
    {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    // Runs on early returns too, so a failed QCOMPARE does not leave a German locale behind for
    // the next test. It sets the C locale, whatever the default was before.
    ~DefaultLocale() { QLocale::setDefault(QLocale::c()); }
};

// The two differ where it matters: German writes 12.5 as 12,5, and that comma is also the
// separator between the record's two items. Code that followed the locale would pass under the
// first and fail under the second.
const char* const Locales[] = {"en_US", "de_DE"};

// An install tree as `cmake --install` leaves it in a staging root: bin/ and the desktop entry.
QString MakeInstallTree(const QString& prefix)
{
    // The results of both mkpath calls are not looked at here; if the applications folder could
    // not be made, the WriteAll below fails and marks the test.
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    QDir().mkpath(prefix + QStringLiteral("/share/applications"));
    WriteAll(prefix + QStringLiteral("/share/applications/org.ombrelix.Ombrelix.desktop"),
             "[Desktop Entry]\n");
    // Gives the bin folder, ready to be passed as the executable's folder. The desktop entry
    // beside it is what sets this tree apart from an ordinary folder that happens to be called
    // bin.
    return prefix + QStringLiteral("/bin");
}

} // namespace

// QtTest runs the private slots in the order declared and pairs a slot with its _data slot by
// name, so renaming one of a pair means renaming the other. The class has no members: what a test
// needs is made in its own body or fetched from its table.
class TestActionLevels : public QObject {
    Q_OBJECT

private slots:
    void recordBytes_data();
    void recordBytes();
    void parse_data();
    void parse();
    void load_data();
    void load();
    void loadDoesNotWriteIntoAFolderNamedSavTxt();
    void loadGivesUpWhereNothingCanBeWritten_data();
    void loadGivesUpWhereNothingCanBeWritten();
    void saveAfterGivingUpIsReadBack();
    void saveAndReadBack_data();
    void saveAndReadBack();
    void saveWritesThroughALink();
    void saveRefusesNonFiniteLevels();
    void readHasNoRecovery_data();
    void readHasNoRecovery();
    void choosePath_data();
    void choosePath();
    void installedCopyKeepsLevelsInTheConfigFolder();
    void isInstalledCopy_data();
    void isInstalledCopy();
    void fileBesideAnInstalledCopy_data();
    void fileBesideAnInstalledCopy();
    void readOnlyFolderFileIsUsed();
    void captions_data();
    void captions();
};

void TestActionLevels::recordBytes_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("mtbe");
    QTest::addColumn<double>("tba");
    QTest::addColumn<QByteArray>("bytes");

    // The same expected bytes are used under both locales, which is the point of the table: the
    // record must not change with the user's language.
    for (const char* locale : Locales) {
        // Puts the locale in the row name so that a failure tells which of the two runs it came
        // from. It returns a pointer because newRow gives a reference to a row that cannot be
        // copied, and a lambda with a deduced return type would try to copy it.
        const auto row = [&](const char* name) {
            return &QTest::newRow(qPrintable(
                QStringLiteral("%1 %2").arg(QLatin1String(locale), QLatin1String(name))));
        };
        *row("defaults") << QString::fromLatin1(locale) << 70.0 << 100.0 << DefaultBytes;
        *row("fractions") << QString::fromLatin1(locale) << 12.5 << 0.2
                          << QByteArray("12.5,0.2\r\n");
        *row("exponent form") << QString::fromLatin1(locale) << 0.00001 << 1e15
                              << QByteArray("1E-05,1E+15\r\n");
        *row("no thousands separator") << QString::fromLatin1(locale) << 12345.0 << 1234567.25
                                       << QByteArray("12345,1234567.25\r\n");
        *row("negative and zero") << QString::fromLatin1(locale) << -3.0 << 0.0
                                  << QByteArray("-3,0\r\n");
    }
}

void TestActionLevels::recordBytes()
{
    QFETCH(QString, locale);
    QFETCH(double, mtbe);
    QFETCH(double, tba);
    QFETCH(QByteArray, bytes);

    // Has to be set before recordBytes is called and to live until the comparison is done.
    DefaultLocale pinned(qPrintable(locale));
    QCOMPARE(ActionLevelFile::recordBytes({mtbe, tba}), bytes);
}

// The rows together fix the grammar. Commas and line ends both part the items, items are taken two
// by two, and the last full pair gives the levels; a single unusable item anywhere rejects the
// whole content.
void TestActionLevels::parse_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<std::optional<ActionLevels>>("levels");

    const auto pair = [](double m, double t) { return std::optional<ActionLevels>({m, t}); };
    const std::optional<ActionLevels> none;

    QTest::newRow("default record") << DefaultBytes << pair(70, 100);
    QTest::newRow("record split over two lines") << QByteArray("70\r\n100\r\n") << pair(70, 100);
    // Four items make two pairs, (70, 100) and (50, 60), and the later one counts. So a file to
    // which records were appended still reads as its newest record.
    QTest::newRow("last record wins") << QByteArray("70,100\r\n50,60\r\n") << pair(50, 60);
    QTest::newRow("line feed only") << QByteArray("12.5,0.2\n") << pair(12.5, 0.2);
    QTest::newRow("carriage return only") << QByteArray("1\r2\r") << pair(1, 2);
    QTest::newRow("no final line end") << QByteArray("70,100") << pair(70, 100);
    QTest::newRow("blanks around items") << QByteArray("  70 ,\t100 \r\n") << pair(70, 100);
    QTest::newRow("blank lines around the record")
        << QByteArray("\r\n\r\n70,100\r\n\r\n") << pair(70, 100);
    QTest::newRow("fraction without a leading digit")
        << QByteArray(".5,-.25\r\n") << pair(0.5, -0.25);
    QTest::newRow("full stop without a fraction") << QByteArray("70.,100.\r\n") << pair(70, 100);
    QTest::newRow("signs and exponents") << QByteArray("+7E1,1e-05\r\n") << pair(70, 1e-05);
    QTest::newRow("negative and zero read unchanged") << QByteArray("-70,0\r\n") << pair(-70, 0);
    // Three items make one pair, (70, 100), and the leftover 50 is dropped. Compare the trailing
    // comma row below, where the third item is there but empty, and the content is refused.
    QTest::newRow("unpaired last item ignored") << QByteArray("70,100,50\r\n") << pair(70, 100);
    // A record typed by hand in the German manner is not recognised as 12.5: it reads as the two
    // levels 12 and 5.
    QTest::newRow("comma as decimal separator is two items")
        << QByteArray("12,5\r\n") << pair(12, 5);
    // The literal is split because a hexadecimal escape takes in all the hex digits that follow
    // it: written in one piece, the 70 would become part of the last escape.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "70,100\r\n")
                                     << pair(70, 100);

    QTest::newRow("empty") << QByteArray() << none;
    QTest::newRow("line end only") << QByteArray("\r\n") << none;
    QTest::newRow("one number") << QByteArray("70\r\n") << none;
    QTest::newRow("words") << QByteArray("seventy,hundred\r\n") << none;
    // The first line alone would give (70, 100). An unreadable item after it still voids the
    // result, so a damaged file is not half believed.
    QTest::newRow("word after a good record") << QByteArray("70,100\r\nabc\r\n") << none;
    QTest::newRow("empty item between commas") << QByteArray("70,,100\r\n") << none;
    QTest::newRow("trailing comma") << QByteArray("70,100,\r\n") << none;
    QTest::newRow("blank inside a number") << QByteArray("7 0,100\r\n") << none;
    QTest::newRow("nan") << QByteArray("nan,100\r\n") << none;
    QTest::newRow("infinity") << QByteArray("70,inf\r\n") << none;
    // Correctly written as a number, but beyond the range of a double, so it falls under the same
    // rule as nan and inf.
    QTest::newRow("overflow to infinity") << QByteArray("1e999,100\r\n") << none;
    QTest::newRow("hexadecimal") << QByteArray("0x46,100\r\n") << none;
    QTest::newRow("exponent without digits") << QByteArray("7E,100\r\n") << none;
    QTest::newRow("lone sign") << QByteArray("-,100\r\n") << none;
    QTest::newRow("lone full stop") << QByteArray(".,100\r\n") << none;
    // The length 9 is needed: without it the array would end at the NUL and hold just 70, which is
    // the one number case again and says nothing about a NUL.
    QTest::newRow("NUL inside a number") << QByteArray("70\0,100\r\n", 9) << none;
    // Starts with a zero byte, so without the explicit length this row would be a second copy of
    // the empty one.
    QTest::newRow("binary garbage") << QByteArray("\x00\x9c\xff\x01,\x7f\x80", 7) << none;
}

void TestActionLevels::parse()
{
    QFETCH(QByteArray, content);
    QFETCH(std::optional<ActionLevels>, levels);

    // Both locales are tried within one row, and the locale's name is the failure message of the
    // check on has_value.
    for (const char* locale : Locales) {
        DefaultLocale pinned(locale);
        const std::optional<ActionLevels> parsed = ActionLevelFile::parse(content);
        QVERIFY2(parsed.has_value() == levels.has_value(), locale);
        // Rows that expect no levels end here. For the others, has_value has just been checked, so
        // reading through parsed is allowed.
        if (levels) {
            QCOMPARE(parsed->mtbe, levels->mtbe);
            QCOMPARE(parsed->tba, levels->tba);
        }
    }
}

// An empty optional means that the file does not exist, which is not the same as an empty file.
// The two part ways in the result: a missing Sav.txt leaves no aside file, while an empty one is
// moved aside as an empty Sav.txt.bad.
void TestActionLevels::load_data()
{
    QTest::addColumn<std::optional<QByteArray>>("content");
    QTest::addColumn<std::optional<QByteArray>>("olderAside");
    QTest::addColumn<double>("mtbe");
    QTest::addColumn<double>("tba");
    QTest::addColumn<QByteArray>("fileAfter");
    QTest::addColumn<std::optional<QByteArray>>("asideAfter");

    const std::optional<QByteArray> none;
    // Carries its length, as it begins with a zero byte. The same eight bytes are expected in the
    // aside file, so the move must not convert or cut them.
    const QByteArray garbage("\x00\x9c\xff\x01\r\n\x7f\x80", 8);
    const QByteArray good("12.5,0.2\r\n");
    // A file of exactly the size limit is read; one byte more counts as unreadable.
    QByteArray atLimit = QByteArray(ActionLevelFile::MaxFileBytes - good.size(), ' ') + good;
    // The record in good is 10 bytes long, so atLimit holds MaxFileBytes - 10 blanks before it.
    // The extra blank here leaves a record that would parse; size is the one reason to refuse it,
    // and the whole oversized file must still turn up aside.
    QByteArray overLimit = QByteArray(" ") + atLimit;

    QTest::newRow("missing") << none << none << 70.0 << 100.0 << DefaultBytes << none;
    QTest::newRow("readable file kept")
        << std::optional(good) << none << 12.5 << 0.2 << good << none;
    QTest::newRow("empty") << std::optional(QByteArray()) << none << 70.0 << 100.0 << DefaultBytes
                           << std::optional(QByteArray());
    QTest::newRow("one number") << std::optional(QByteArray("70\r\n")) << none << 70.0 << 100.0
                                << DefaultBytes << std::optional(QByteArray("70\r\n"));
    QTest::newRow("words") << std::optional(QByteArray("high,low\r\n")) << none << 70.0 << 100.0
                           << DefaultBytes << std::optional(QByteArray("high,low\r\n"));
    QTest::newRow("binary garbage") << std::optional(garbage) << none << 70.0 << 100.0
                                    << DefaultBytes << std::optional(garbage);
    // There is one aside name, so the newer unusable content takes the place of the older instead
    // of getting a numbered name.
    QTest::newRow("older aside file replaced")
        << std::optional(QByteArray("oops\r\n")) << std::optional(QByteArray("older\r\n")) << 70.0
        << 100.0 << DefaultBytes << std::optional(QByteArray("oops\r\n"));
    QTest::newRow("at the size limit")
        << std::optional(atLimit) << none << 12.5 << 0.2 << atLimit << none;
    QTest::newRow("over the size limit") << std::optional(overLimit) << none << 70.0 << 100.0
                                         << DefaultBytes << std::optional(overLimit);
}

void TestActionLevels::load()
{
    QFETCH(std::optional<QByteArray>, content);
    QFETCH(std::optional<QByteArray>, olderAside);
    QFETCH(double, mtbe);
    QFETCH(double, tba);
    QFETCH(QByteArray, fileAfter);
    QFETCH(std::optional<QByteArray>, asideAfter);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Sav.txt"));
    const QString aside = path + QStringLiteral(".bad");
    if (content)
        WriteAll(path, *content);
    if (olderAside)
        WriteAll(aside, *olderAside);

    ActionLevelFile file(path);
    const ActionLevels levels = file.LoadActionLevels();
    QCOMPARE(levels.mtbe, mtbe);
    QCOMPARE(levels.tba, tba);
    // Falling back to the defaults is not giving up: as long as the default record could be
    // written, gaveUp stays false.
    QVERIFY(!file.gaveUp());
    QCOMPARE(ReadAll(path), fileAfter);
    QCOMPARE(QFileInfo::exists(aside), asideAfter.has_value());
    if (asideAfter)
        QCOMPARE(ReadAll(aside), *asideAfter);
    // Nothing else is left behind in the folder.
    QStringList expected{QStringLiteral("Sav.txt")};
    if (asideAfter)
        expected << QStringLiteral("Sav.txt.bad");
    // Hidden entries are listed as well, so a temporary file with a leading dot would show up. The
    // listing is sorted by name, which puts Sav.txt before Sav.txt.bad as in the expected list.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             expected);

    // A second start reads the file the first one made sure of and changes nothing.
    const ActionLevels again = file.LoadActionLevels();
    QCOMPARE(again, levels);
    QCOMPARE(ReadAll(path), fileAfter);
}

// A folder in the file's place can be neither read as a record nor replaced by one. Unlike an
// unusable file it is not moved aside: loading falls back to the defaults in memory and sets
// gaveUp, and the folder with its content stays.
void TestActionLevels::loadDoesNotWriteIntoAFolderNamedSavTxt()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Sav.txt"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Sav.txt")));
    WriteAll(path + QStringLiteral("/notes"), "mine");

    ActionLevelFile file(path);
    QCOMPARE(file.LoadActionLevels(), ActionLevels{});
    QVERIFY(file.gaveUp());
    // Loading again after giving up must give the same levels and not fail, since the program goes
    // on asking for them.
    QCOMPARE(file.LoadActionLevels(), ActionLevels{});
    QVERIFY(!file.SaveActionLevels({12.5, 0.2}));
    QVERIFY(!file.ReadActionLevels());
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(ReadAll(path + QStringLiteral("/notes")), QByteArray("mine"));
    // Shows that neither an aside entry nor a temporary file was left by the load, the save or the
    // read above.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Sav.txt")});
}

void TestActionLevels::loadGivesUpWhereNothingCanBeWritten_data()
{
    QTest::addColumn<QString>("folder"); // relative to a fresh temporary folder
    QTest::addColumn<bool>("readOnly");

    // The two rows after this one need no permission bits, so they hold for root as well: a path
    // below a regular file cannot exist, and nothing in the test creates the absent folder.
    QTest::newRow("read-only folder") << QString() << true;
    QTest::newRow("folder under a regular file") << QStringLiteral("plain/sub") << false;
    QTest::newRow("folder that does not exist") << QStringLiteral("absent") << false;
}

void TestActionLevels::loadGivesUpWhereNothingCanBeWritten()
{
    QFETCH(QString, folder);
    QFETCH(bool, readOnly);
    if (readOnly && RunningAsRoot())
        QSKIP("root writes into read-only folders; the other rows cover this as root");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Must come before the folder loses its write permission, or this fixture could not be created
    // in the read-only row.
    WriteAll(dir.filePath(QStringLiteral("plain")), "a regular file");
    const QString target = folder.isEmpty() ? dir.path() : dir.filePath(folder);
    const QString path = target + QStringLiteral("/Sav.txt");
    if (readOnly)
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    // Load returns the defaults although they could not be stored, and gaveUp is how a caller
    // learns of it. A save from the same object then reports failure by its return value.
    ActionLevelFile file(path);
    QCOMPARE(file.LoadActionLevels(), ActionLevels{});
    QVERIFY(file.gaveUp());
    QCOMPARE(file.LoadActionLevels(), ActionLevels{});
    QVERIFY(!file.SaveActionLevels({12.5, 0.2}));
    QVERIFY(!QFileInfo::exists(path));

    // Gives the write permission back so that QTemporaryDir can remove the folder's content when
    // it goes out of scope.
    if (readOnly)
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
}

// Giving up is not final. The folder turns up after the failed load, and the same object must then
// save, clear gaveUp and load the saved levels instead of staying with the defaults.
void TestActionLevels::saveAfterGivingUpIsReadBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("later"));
    ActionLevelFile file(folder + QStringLiteral("/Sav.txt"));
    QCOMPARE(file.LoadActionLevels(), ActionLevels{});
    QVERIFY(file.gaveUp());

    QVERIFY(QDir().mkpath(folder));
    QVERIFY(file.SaveActionLevels({12.5, 0.2}));
    QVERIFY(!file.gaveUp());
    // The extra parentheses are for the preprocessor: a comma inside bare braces would split the
    // macro's argument in two.
    QCOMPARE(file.LoadActionLevels(), (ActionLevels{12.5, 0.2}));
}

void TestActionLevels::saveAndReadBack_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("mtbe");
    QTest::addColumn<double>("tba");

    for (const char* locale : Locales) {
        const QString name = QString::fromLatin1(locale);
        QTest::newRow(qPrintable(name + QStringLiteral(" fractions"))) << name << 12.5 << 0.2;
        QTest::newRow(qPrintable(name + QStringLiteral(" exponent form")))
            << name << 1e-05 << 2.5e20;
        // Fifteen significant digits survive a trip from decimal text to double and back, so a
        // writer that kept fewer digits would show here.
        QTest::newRow(qPrintable(name + QStringLiteral(" fifteen digits")))
            << name << 0.123456789012345 << 98765.4321;
    }
}

void TestActionLevels::saveAndReadBack()
{
    QFETCH(QString, locale);
    QFETCH(double, mtbe);
    QFETCH(double, tba);

    DefaultLocale pinned(qPrintable(locale));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Sav.txt"));
    // Starts from three records, 15 bytes, to catch a save that does not replace the whole file.
    // If the 10 bytes of 12.5,0.2 were written over the start, the last 5 bytes would remain as
    // the record 5,6 and the next load would take that one.
    WriteAll(path, "1,2\r\n3,4\r\n5,6\r\n");

    ActionLevelFile file(path);
    QVERIFY(file.SaveActionLevels({mtbe, tba}));
    // The old content is gone: one record, nothing else in the folder.
    QCOMPARE(ReadAll(path), ActionLevelFile::recordBytes({mtbe, tba}));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Sav.txt")});
    // Reading goes through parse under the same pinned locale, so this is the full round trip.
    // QCOMPARE on doubles allows a tiny relative difference.
    const std::optional<ActionLevels> read = file.ReadActionLevels();
    QVERIFY(read);
    QCOMPARE(read->mtbe, mtbe);
    QCOMPARE(read->tba, tba);
    // A new object has nothing but the file to go by, so this shows that the levels came from the
    // disk and that Load and Read agree on them.
    QCOMPARE(ActionLevelFile(path).LoadActionLevels(), *read);
}

// A Sav.txt that is a link to a shared record: the record is written, the link stays a link,
// and the record keeps its mode.
void TestActionLevels::saveWritesThroughALink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    const QString path = dir.filePath(QStringLiteral("Sav.txt"));
    // The target holds no valid record, so the save must work without being able to read what was
    // there before.
    WriteAll(target, "not yours");
    // Set explicitly because a newly created file usually lets the group and others read;
    // replacing the target with a new file would then change its mode and be noticed below.
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(QFile::link(target, path));

    ActionLevelFile file(path);
    QVERIFY(file.SaveActionLevels({12.5, 0.2}));
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(ReadAll(target), QByteArray("12.5,0.2\r\n"));
    // Its mode is kept: the owner's alone, nothing for the group or others.
    QCOMPARE(QFileInfo(target).permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // On Unix, QDir::System adds links that point nowhere and special files to the listing.
    // Ignoring case puts elsewhere before Sav.txt; by character code the capital S would come
    // first.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                            QDir::Name | QDir::IgnoreCase),
             (QStringList{"elsewhere", "Sav.txt"}));
}

// One bad value is tried in each member. The refusal has to come before the file is touched,
// because parse rejects nan and inf and such a record would cost the user the old levels at the
// next load.
void TestActionLevels::saveRefusesNonFiniteLevels()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Sav.txt"));
    WriteAll(path, DefaultBytes);

    ActionLevelFile file(path);
    QVERIFY(!file.SaveActionLevels({std::numeric_limits<double>::quiet_NaN(), 100}));
    QVERIFY(!file.SaveActionLevels({70, std::numeric_limits<double>::infinity()}));
    QCOMPARE(ReadAll(path), DefaultBytes);
}

// Content that LoadActionLevels would repair. ReadActionLevels must report that there are no
// levels and leave the folder as it found it.
void TestActionLevels::readHasNoRecovery_data()
{
    QTest::addColumn<std::optional<QByteArray>>("content");

    QTest::newRow("missing") << std::optional<QByteArray>();
    QTest::newRow("one number") << std::optional(QByteArray("70\r\n"));
    QTest::newRow("words") << std::optional(QByteArray("high,low\r\n"));
}

void TestActionLevels::readHasNoRecovery()
{
    QFETCH(std::optional<QByteArray>, content);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Sav.txt"));
    if (content)
        WriteAll(path, *content);

    // Being const, the object can be asked to read but not to load or save here. No default file
    // appears for the missing row, and nothing is moved to Sav.txt.bad for the others.
    const ActionLevelFile file(path);
    QVERIFY(!file.ReadActionLevels());
    QCOMPARE(QFileInfo::exists(path), content.has_value());
    if (content)
        QCOMPARE(ReadAll(path), *content);
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bad")));
}

void TestActionLevels::choosePath_data()
{
    QTest::addColumn<QString>("executableDir"); // relative to a fresh temporary folder
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("besideExecutable");

    QTest::newRow("writable program folder") << QStringLiteral("bin") << false << true;
    QTest::newRow("read-only program folder") << QStringLiteral("bin") << true << false;
    QTest::newRow("program folder under a regular file")
        << QStringLiteral("plain/bin") << false << false;
    QTest::newRow("no program folder") << QString() << false << false;
}

void TestActionLevels::choosePath()
{
    QFETCH(QString, executableDir);
    QFETCH(bool, readOnly);
    QFETCH(bool, besideExecutable);
    if (readOnly && RunningAsRoot())
        QSKIP("root writes into read-only folders; the regular-file row covers this as root");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WriteAll(dir.filePath(QStringLiteral("plain")), "a regular file");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bin")));
    const QString bin = executableDir.isEmpty() ? QString() : dir.filePath(executableDir);
    // Two levels deep and not created here, so choosing this folder means that choosePath has to
    // make the whole path.
    const QString config = dir.filePath(QStringLiteral("home/.config/Ombrelix"));
    if (readOnly)
        QVERIFY(QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    const QString path = ActionLevelFile::choosePath(bin, config);
    // The configuration folder is created when it is the one chosen, and not otherwise: a program
    // that can keep Sav.txt beside itself leaves no empty folder in the user's home.
    if (besideExecutable) {
        QCOMPARE(path, bin + QStringLiteral("/Sav.txt"));
        QVERIFY(!QFileInfo::exists(config));
    } else {
        QCOMPARE(path, config + QStringLiteral("/Sav.txt"));
        QVERIFY(QFileInfo(config).isDir());
    }
    // The writability probe leaves nothing behind.
    if (!bin.isEmpty() && QFileInfo(bin).isDir())
        QVERIFY(QDir(bin).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // Without write permission on it, a folder could not take or lose entries; the normal owner
    // rights are put back before the temporary folder is removed.
    if (readOnly)
        QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
}

// An installed copy cannot write beside its executable: the recovery, the dialog's save and the
// next start all use the user's configuration folder.
void TestActionLevels::installedCopyKeepsLevelsInTheConfigFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder under a regular file cannot be written even by root.
    WriteAll(dir.filePath(QStringLiteral("usr")), "a regular file");
    const QString bin = dir.filePath(QStringLiteral("usr/bin"));
    const QString config = dir.filePath(QStringLiteral("home/.config/Ombrelix"));

    {
        // Goes through the plain constructor with a chosen path, so this object knows nothing of a
        // file beside the program. The block ends its life before the second start, which has to
        // find the levels on the disk.
        ActionLevelFile file(ActionLevelFile::choosePath(bin, config));
        QCOMPARE(file.LoadActionLevels(), ActionLevels{});
        QVERIFY(!file.gaveUp());
        QCOMPARE(ReadAll(config + QStringLiteral("/Sav.txt")), DefaultBytes);
        QVERIFY(file.SaveActionLevels({12.5, 0.2}));
    }
    ActionLevelFile secondStart(ActionLevelFile::choosePath(bin, config));
    QCOMPARE(secondStart.path(), config + QStringLiteral("/Sav.txt"));
    QCOMPARE(secondStart.LoadActionLevels(), (ActionLevels{12.5, 0.2}));
    QCOMPARE(ReadAll(secondStart.path()), QByteArray("12.5,0.2\r\n"));
}

void TestActionLevels::isInstalledCopy_data()
{
    QTest::addColumn<QString>("executableDir"); // absolute, or relative to a temporary folder
    QTest::addColumn<bool>("installed");

    QTest::newRow("build folder") << QStringLiteral("build/ui") << false;
    // Being named bin is not enough. This folder differs from the staged tree in the next row by
    // the desktop entry, which MakeInstallTree writes there and the test does not write here.
    QTest::newRow("build folder named bin") << QStringLiteral("build/bin") << false;
    QTest::newRow("staged install tree") << QStringLiteral("stage/usr/bin") << true;
    QTest::newRow("home prefix") << QStringLiteral("home/.local/bin") << true;
    // The absolute rows are judged as they stand; the test creates nothing in those places.
    QTest::newRow("system programs") << QStringLiteral("/usr/bin") << true;
    QTest::newRow("local programs") << QStringLiteral("/usr/local/bin") << true;
    QTest::newRow("add-on package") << QStringLiteral("/opt/ombrelix/bin") << true;
    QTest::newRow("sources under /usr/local")
        << QStringLiteral("/usr/local/src/ombrelix/build") << false;
    QTest::newRow("no folder") << QString() << false;
}

void TestActionLevels::isInstalledCopy()
{
    QFETCH(QString, executableDir);
    QFETCH(bool, installed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MakeInstallTree(dir.filePath(QStringLiteral("stage/usr")));
    MakeInstallTree(dir.filePath(QStringLiteral("home/.local")));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("build/ui"))));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("build/bin"))));
    // An empty name has to stay empty: joined to the temporary folder it would name a real place
    // and no longer stand for having no folder.
    const QString folder = executableDir.isEmpty() || executableDir.startsWith(u'/')
                               ? executableDir
                               : dir.filePath(executableDir);
    QCOMPARE(ActionLevelFile::isInstalledCopy(folder), installed);
}

// An installed copy never writes beside itself, even when it could (as root). The user's file
// comes first; until it exists, a readable Sav.txt beside the program gives the levels without
// being copied; else the defaults are created in the user's folder. Saves go there.
void TestActionLevels::fileBesideAnInstalledCopy_data()
{
    QTest::addColumn<QByteArray>("beside"); // empty: none
    QTest::addColumn<QByteArray>("user");   // empty: none
    QTest::addColumn<ActionLevels>("levels");
    QTest::addColumn<QByteArray>("userAfter"); // empty: still none

    QTest::newRow("beside only") << QByteArray("12.5,0.2\r\n") << QByteArray()
                                 << ActionLevels{12.5, 0.2} << QByteArray();
    QTest::newRow("user's file first") << QByteArray("12.5,0.2\r\n") << QByteArray("5,6\r\n")
                                       << ActionLevels{5, 6} << QByteArray("5,6\r\n");
    // The unusable file beside the program is neither repaired nor moved aside, as it would be in
    // the user's own folder. The defaults go to the user's file, and the listing at the end of the
    // test would show a Sav.txt.bad in bin.
    QTest::newRow("beside unusable")
        << QByteArray("high,low\r\n") << QByteArray() << ActionLevels{} << DefaultBytes;
    QTest::newRow("neither") << QByteArray() << QByteArray() << ActionLevels{} << DefaultBytes;
}

void TestActionLevels::fileBesideAnInstalledCopy()
{
    QFETCH(QByteArray, beside);
    QFETCH(QByteArray, user);
    QFETCH(ActionLevels, levels);
    QFETCH(QByteArray, userAfter);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bin = MakeInstallTree(dir.filePath(QStringLiteral("stage/usr")));
    const QString config = dir.filePath(QStringLiteral("home/.config/Ombrelix"));
    const QString besidePath = bin + QStringLiteral("/Sav.txt");
    const QString userPath = config + QStringLiteral("/Sav.txt");
    if (!beside.isEmpty())
        WriteAll(besidePath, beside);
    if (!user.isEmpty()) {
        QVERIFY(QDir().mkpath(config));
        WriteAll(userPath, user);
    }

    // forProgram ties both places together: path() names the user's file from the start, even
    // while the levels still come from the one beside the program.
    ActionLevelFile file = ActionLevelFile::forProgram(bin, config);
    QCOMPARE(file.path(), userPath);
    QCOMPARE(file.LoadActionLevels(), levels);
    // The plain read has to look in the same places as the load, or the dialog would show other
    // levels than the ones in use.
    QCOMPARE(file.ReadActionLevels(), std::optional<ActionLevels>(levels));
    if (userAfter.isEmpty())
        QVERIFY(!QFileInfo::exists(userPath));
    else
        QCOMPARE(ReadAll(userPath), userAfter);

    // The dialog's OK writes the user's file, which the next start and RUN read.
    QVERIFY(file.SaveActionLevels({20, 0.2}));
    QCOMPARE(ReadAll(userPath), QByteArray("20,0.2\r\n"));
    QCOMPARE(ActionLevelFile::forProgram(bin, config).LoadActionLevels(), (ActionLevels{20, 0.2}));
    // Nothing beside the program changed, nothing was added there.
    const QStringList expected =
        beside.isEmpty() ? QStringList() : QStringList{QStringLiteral("Sav.txt")};
    QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), expected);
    if (!beside.isEmpty())
        QCOMPARE(ReadAll(besidePath), beside);
}

// A program folder the user cannot write, holding a readable Sav.txt: its levels are used.
// Root writes everywhere, so as root the case runs in a child that has dropped to nobody.
void TestActionLevels::readOnlyFolderFileIsUsed()
{
    // There is no desktop entry in this tree, so the configuration folder has to be chosen because
    // the program's folder refuses writing, not because the copy looks installed.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("program"));
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString config = home + QStringLiteral("/.config/Ombrelix");
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QDir().mkpath(home));
    WriteAll(bin + QStringLiteral("/Sav.txt"), "12.5,0.2\r\n");
    // QTemporaryDir makes a folder that its owner alone can enter. The child may run as another
    // user, so it needs read and search rights on the way to bin; leaving out the owner's write
    // bit makes bin read-only for an ordinary user too.
    const auto everyoneReads = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                               QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                               QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(dir.path(), everyoneReads));
    QVERIFY(QFile::setPermissions(bin, everyoneReads));
    const bool root = RunningAsRoot();
    // The child has to create .config/Ombrelix inside home, so home must belong to the user it
    // switches to.
    if (root)
        QVERIFY(::chown(QFile::encodeName(home).constData(), 65534, 65534) == 0);

    // The child reports by exit code, each step having its own, and leaves through _exit. A
    // QVERIFY there would return into a second copy of the test run, and a normal return would let
    // the child's QTemporaryDir delete the folder the parent still needs.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first: once the user id is no longer root's, the process may not change
        // its group.
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(10);
        // Created after the change of user, so that the choice of folder is made with the rights
        // of the unprivileged user.
        ActionLevelFile file = ActionLevelFile::forProgram(bin, config);
        if (file.path() != config + QStringLiteral("/Sav.txt"))
            ::_exit(11);
        if (file.LoadActionLevels() != ActionLevels{12.5, 0.2})
            ::_exit(12);
        if (QFileInfo::exists(file.path()))
            ::_exit(13); // nothing is created while the program's file serves
        if (!file.SaveActionLevels({20, 0.2}) || file.LoadActionLevels() != ActionLevels{20, 0.2})
            ::_exit(14);
        ::_exit(0);
    }
    int status = 0;
    // Waiting comes before the file checks below, as the child's save has to be finished by then.
    // A code such as 12 in the comparison after it tells that the levels beside the program were
    // not the ones loaded.
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(ReadAll(bin + QStringLiteral("/Sav.txt")), QByteArray("12.5,0.2\r\n"));
    QCOMPARE(ReadAll(config + QStringLiteral("/Sav.txt")), QByteArray("20,0.2\r\n"));
    // Restores the owner's write permission on both folders so that their entries can be removed
    // at the end.
    QFile::setPermissions(bin, everyoneReads | QFileDevice::WriteOwner);
    QFile::setPermissions(dir.path(), everyoneReads | QFileDevice::WriteOwner);
}

// Captions are for people and follow the locale, unlike the record: 12.5 is shown as 12,5 in
// German, while the file keeps 12.5 in both. Small values switch to the same exponent form as in
// the record, 1E-05.
void TestActionLevels::captions_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("level");
    QTest::addColumn<QString>("mtbe");
    QTest::addColumn<QString>("tba");

    QTest::newRow("en_US defaults")
        << QStringLiteral("en_US") << 70.0 << QStringLiteral("MTBE (Action Level 70 ppb)")
        << QStringLiteral("TBA (Action Level 70 ppb)");
    QTest::newRow("en_US fraction")
        << QStringLiteral("en_US") << 12.5 << QStringLiteral("MTBE (Action Level 12.5 ppb)")
        << QStringLiteral("TBA (Action Level 12.5 ppb)");
    QTest::newRow("de_DE fraction")
        << QStringLiteral("de_DE") << 12.5 << QStringLiteral("MTBE (Action Level 12,5 ppb)")
        << QStringLiteral("TBA (Action Level 12,5 ppb)");
    QTest::newRow("de_DE exponent form")
        << QStringLiteral("de_DE") << 0.00001 << QStringLiteral("MTBE (Action Level 1E-05 ppb)")
        << QStringLiteral("TBA (Action Level 1E-05 ppb)");
    QTest::newRow("en_US zero") << QStringLiteral("en_US") << 0.0
                                << QStringLiteral("MTBE (Action Level 0 ppb)")
                                << QStringLiteral("TBA (Action Level 0 ppb)");
}

void TestActionLevels::captions()
{
    QFETCH(QString, locale);
    QFETCH(double, level);
    QFETCH(QString, mtbe);
    QFETCH(QString, tba);

    // The locale is handed over as an argument, so no DefaultLocale is needed here. One level
    // serves both functions, which differ in the substance they name.
    QCOMPARE(MtbeCaption(level, QLocale(locale)), mtbe);
    QCOMPARE(TbaCaption(level, QLocale(locale)), tba);
}

// Runs the tests with a core application and no display, which is enough as no widget is used. The
// include after it brings in the generated meta-object code, needed because the Q_OBJECT class is
// defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestActionLevels)
#include "tst_actionlevels.moc"
