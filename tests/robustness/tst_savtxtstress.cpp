// Sav.txt against crashes and hostile start-up files: a save killed at any instant leaves the
// old record or the new one, and every file the program may find at start-up gives usable
// levels while whatever the user wrote is kept aside.
#include "settings/actionlevels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ombrelix::settings;

namespace {

const ActionLevels kDefaults{70, 100};
const QByteArray kDefaultBytes("70,100\r\n");
// Two records of different lengths, so a torn write cannot pass for either.
const ActionLevels kOld{12.5, 0.2};
const ActionLevels kNew{0.000123456789012345, 98765.4321};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot open>");
    return file.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

bool Usable(const ActionLevels& levels)
{
    return std::isfinite(levels.mtbe) && std::isfinite(levels.tba) && levels.mtbe > 0 &&
           levels.tba > 0;
}

// Runs fn in a forked child and gives its exit status; the child never returns into QtTest.
int InChild(const std::function<int()>& fn)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(fn());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

enum class StartFile {
    Missing,
    Empty,
    OneNumber,
    Words,
    Garbage,
    Folder,
    SymlinkToRecord,
    DanglingSymlink,
    SymlinkToWords,
    Huge,
};

} // namespace

Q_DECLARE_METATYPE(StartFile)
Q_DECLARE_METATYPE(ActionLevels)

char* toString(const ActionLevels& levels)
{
    return QTest::toString(QString::fromLatin1(ActionLevelFile::recordBytes(levels).trimmed()));
}

class TestSavTxtStress : public QObject {
    Q_OBJECT
private slots:
    void killedWhileSaving();
    void startUpFile_data();
    void startUpFile();
    void unreadableFile();
    void fifoNeverBlocks_data();
    void fifoNeverBlocks();
    void saveWritesThroughSymlink();
    void savedLevelsReadBack_data();
    void savedLevelsReadBack();
};

// A child saves two records in turn without pause; it is killed at random instants. Whatever
// the instant, the file holds one of the two records whole.
void TestSavTxtStress::killedWhileSaving()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Sav.txt"));
    const QByteArray oldBytes = ActionLevelFile::recordBytes(kOld);
    const QByteArray newBytes = ActionLevelFile::recordBytes(kNew);
    QVERIFY(oldBytes.size() != newBytes.size());

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int sawOld = 0;
    int sawNew = 0;
    const int rounds = 300;
    for (int round = 0; round < rounds; ++round) {
        QVERIFY(ActionLevelFile(path).SaveActionLevels(round % 2 ? kNew : kOld));
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            ActionLevelFile file(path);
            for (unsigned i = 0;; ++i)
                file.SaveActionLevels(i % 2 ? kOld : kNew);
        }
        ::usleep(random.bounded(200, 5000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        QVERIFY(WIFSIGNALED(status));

        const QByteArray content = ReadAll(path);
        if (content == oldBytes)
            ++sawOld;
        else if (content == newBytes)
            ++sawNew;
        else
            QFAIL(qPrintable(QStringLiteral("round %1 (seed %2) left %3")
                                 .arg(round)
                                 .arg(seed)
                                 .arg(QString::fromLatin1(content.toPercentEncoding()))));
        // The next start reads the surviving record.
        const ActionLevels loaded = ActionLevelFile(path).LoadActionLevels();
        QCOMPARE(ActionLevelFile::recordBytes(loaded), content);
    }
    // Both records turn up, so the kills did land while saves were going on.
    QVERIFY2(
        sawOld > 0 && sawNew > 0,
        qPrintable(QStringLiteral("old %1, new %2, seed %3").arg(sawOld).arg(sawNew).arg(seed)));
}

void TestSavTxtStress::startUpFile_data()
{
    QTest::addColumn<StartFile>("kind");
    QTest::addColumn<ActionLevels>("expected");

    QTest::newRow("missing") << StartFile::Missing << kDefaults;
    QTest::newRow("empty") << StartFile::Empty << kDefaults;
    QTest::newRow("one number") << StartFile::OneNumber << kDefaults;
    QTest::newRow("words") << StartFile::Words << kDefaults;
    QTest::newRow("binary garbage") << StartFile::Garbage << kDefaults;
    QTest::newRow("folder named Sav.txt") << StartFile::Folder << kDefaults;
    QTest::newRow("symlink to a record") << StartFile::SymlinkToRecord << ActionLevels{5, 6};
    QTest::newRow("dangling symlink") << StartFile::DanglingSymlink << kDefaults;
    QTest::newRow("symlink to words") << StartFile::SymlinkToWords << kDefaults;
    QTest::newRow("one gigabyte") << StartFile::Huge << kDefaults;
}

// Each file starts the program with usable levels; a file that yields none is moved aside to
// Sav.txt.bad unchanged and the defaults take its place; nothing outside Sav.txt is written.
void TestSavTxtStress::startUpFile()
{
    QFETCH(StartFile, kind);
    QFETCH(ActionLevels, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Sav.txt"));
    const QString aside = path + QStringLiteral(".bad");
    const QString target = dir.filePath(QStringLiteral("elsewhere.txt"));
    QRandomGenerator random(7);
    QByteArray userBytes; // what the user had in the file, to be found in Sav.txt.bad
    bool expectAside = true;
    bool expectDefaultsWritten = true;

    switch (kind) {
    case StartFile::Missing:
        expectAside = false;
        break;
    case StartFile::Empty:
        QVERIFY(WriteAll(path, userBytes));
        break;
    case StartFile::OneNumber:
        userBytes = "70\r\n";
        QVERIFY(WriteAll(path, userBytes));
        break;
    case StartFile::Words:
        userBytes = "seventy,one hundred\r\n";
        QVERIFY(WriteAll(path, userBytes));
        break;
    case StartFile::Garbage:
        for (int i = 0; i < 4096; ++i)
            userBytes.append(static_cast<char>(random.bounded(256)));
        userBytes[100] = '\0';
        QVERIFY(WriteAll(path, userBytes));
        break;
    case StartFile::Folder:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Sav.txt")));
        QVERIFY(WriteAll(path + QStringLiteral("/inside.txt"), "keep me"));
        expectAside = false;
        expectDefaultsWritten = false;
        break;
    case StartFile::SymlinkToRecord:
        QVERIFY(WriteAll(target, "5,6\r\n"));
        QVERIFY(QFile::link(target, path));
        expectAside = false;
        expectDefaultsWritten = false;
        break;
    case StartFile::DanglingSymlink:
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere.txt")), path));
        break;
    case StartFile::SymlinkToWords:
        userBytes = "not a level\r\n";
        QVERIFY(WriteAll(target, userBytes));
        QVERIFY(QFile::link(target, path));
        break;
    case StartFile::Huge: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("70,100\r\n") == 8);
        QVERIFY(file.resize(qint64(1) << 30)); // sparse: costs no disk
        break;
    }
    }

    ActionLevelFile file(path);
    const ActionLevels levels = file.LoadActionLevels();
    QVERIFY(Usable(levels));
    QCOMPARE(levels, expected);
    // The dialog's read agrees with the window's load wherever there is a file to read.
    if (expectDefaultsWritten || kind == StartFile::SymlinkToRecord) {
        const auto again = file.ReadActionLevels();
        QVERIFY(again.has_value());
        QCOMPARE(*again, expected);
    }

    if (expectDefaultsWritten) {
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(ReadAll(path), kDefaultBytes);
    }
    if (!expectAside) {
        QVERIFY(!QFileInfo::exists(aside) && !QFileInfo(aside).isSymLink());
    } else if (kind == StartFile::DanglingSymlink) {
        QCOMPARE(QFileInfo(aside).symLinkTarget(), dir.filePath(QStringLiteral("nowhere.txt")));
    } else if (kind == StartFile::Huge) {
        QCOMPARE(QFileInfo(aside).size(), qint64(1) << 30);
    } else {
        QCOMPARE(ReadAll(aside), userBytes);
    }

    switch (kind) {
    case StartFile::Folder:
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(ReadAll(path + QStringLiteral("/inside.txt")), QByteArray("keep me"));
        break;
    case StartFile::SymlinkToRecord:
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(ReadAll(target), QByteArray("5,6\r\n"));
        break;
    case StartFile::SymlinkToWords:
        // The link went aside; what it pointed at is untouched.
        QVERIFY(QFileInfo(aside).isSymLink());
        QCOMPARE(ReadAll(target), userBytes);
        break;
    default:
        break;
    }
}

// A file the user cannot read. Root reads everything, so the load then runs in a child that
// has dropped to an unprivileged user.
void TestSavTxtStress::unreadableFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Sav.txt"));
    const QByteArray userBytes("33,44\r\n");
    QVERIFY(WriteAll(path, userBytes));
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    const bool root = ::geteuid() == 0;
    if (root) {
        // The folder must let the unprivileged child rename and create files in it.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
        QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    }

    const int status = InChild([&] {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 10;
        if (QFile(path).open(QIODevice::ReadOnly))
            return 11; // the file is readable after all: the case is not set up
        const ActionLevels levels = ActionLevelFile(path).LoadActionLevels();
        if (levels != kDefaults)
            return 12;
        return 0;
    });
    QCOMPARE(status, 0);
    // The user's file is kept aside with its bytes; a fresh default file replaces it.
    QCOMPARE(ReadAll(path), kDefaultBytes);
    QCOMPARE(ReadAll(path + QStringLiteral(".bad")), userBytes);
}

// A FIFO in Sav.txt's place, at start-up, before a RUN's load, before the dialog's read or
// save, or beside an installed copy: opening it to read would wait for a writer forever. Each
// call runs in a child with an alarm, so a hang fails the test instead of stopping it.
void TestSavTxtStress::fifoNeverBlocks_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("start-up") << "load";
    QTest::newRow("RUN after a save") << "save then load";
    QTest::newRow("dialog read") << "read";
    QTest::newRow("dialog save") << "save";
    QTest::newRow("beside an installed copy") << "installed";
}

void TestSavTxtStress::fifoNeverBlocks()
{
    QFETCH(QString, step);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const bool installed = step == QLatin1String("installed");
    const QString bin = installed ? dir.filePath(QStringLiteral("usr/bin")) : dir.path();
    const QString config = dir.filePath(QStringLiteral("config"));
    if (installed) {
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("usr/share/applications"))));
        QVERIFY(WriteAll(
            dir.filePath(QStringLiteral("usr/share/applications/org.ombrelix.Ombrelix.desktop")),
            "[Desktop Entry]\n"));
    }
    const QString fifo = bin + QStringLiteral("/Sav.txt");
    const QString path = installed ? config + QStringLiteral("/Sav.txt") : fifo;

    const int status = InChild([&] {
        ::alarm(10);
        ActionLevelFile file = ActionLevelFile::forProgram(bin, config);
        if (file.path() != path)
            return 20;
        if (step == QLatin1String("save then load") && !file.SaveActionLevels(kOld))
            return 21;
        if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0 &&
            (::unlink(QFile::encodeName(fifo).constData()) != 0 ||
             ::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0))
            return 22;
        if (step == QLatin1String("read"))
            return file.ReadActionLevels() ? 23 : 0;
        if (step == QLatin1String("save"))
            return file.SaveActionLevels(kOld) && file.LoadActionLevels() == kOld ? 0 : 24;
        return file.LoadActionLevels() == kDefaults ? 0 : 25;
    });
    QVERIFY2(status != 128 + SIGALRM, "Sav.txt as a FIFO blocked the program");
    QCOMPARE(status, 0);
    const QFileInfo aside(fifo + QStringLiteral(".bad"));
    struct stat info {};
    if (step == QLatin1String("read")) {
        // The dialog's read has no recovery: the FIFO stays as it is.
        QVERIFY(::lstat(QFile::encodeName(fifo).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
    } else if (step == QLatin1String("save")) {
        QCOMPARE(ReadAll(path), ActionLevelFile::recordBytes(kOld));
    } else if (installed) {
        // Beside the program it is not the user's file: left alone, the defaults made per user.
        QVERIFY(::lstat(QFile::encodeName(fifo).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
        QCOMPARE(ReadAll(path), kDefaultBytes);
    } else {
        // Kept aside as it is, the defaults in its place.
        QVERIFY(::lstat(QFile::encodeName(aside.filePath()).constData(), &info) == 0 &&
                S_ISFIFO(info.st_mode));
        QCOMPARE(ReadAll(path), kDefaultBytes);
    }
}

// Saving over a symbolic link writes the file it points at; the link stays a link.
void TestSavTxtStress::saveWritesThroughSymlink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Sav.txt"));
    const QString target = dir.filePath(QStringLiteral("shared-levels.txt"));
    QVERIFY(WriteAll(target, "5,6\r\n"));
    QVERIFY(QFile::link(target, path));

    ActionLevelFile file(path);
    QCOMPARE(file.LoadActionLevels(), (ActionLevels{5, 6}));
    QVERIFY(file.SaveActionLevels(kOld));
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(ReadAll(target), ActionLevelFile::recordBytes(kOld));
    QCOMPARE(file.LoadActionLevels(), kOld);
}

void TestSavTxtStress::savedLevelsReadBack_data()
{
    QTest::addColumn<double>("level");
    const double largest = std::numeric_limits<double>::max();
    QTest::newRow("largest double") << largest;
    QTest::newRow("largest double, negative") << -largest;
    QTest::newRow("next to the largest") << std::nextafter(largest, 0.0);
    QTest::newRow("1E+308") << 1e308;
    QTest::newRow("subnormal") << 1e-320;
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
}

// A save either writes a record that the next load reads back, or refuses and leaves the file
// as it was: never a file that the next start would throw away for the defaults.
void TestSavTxtStress::savedLevelsReadBack()
{
    QFETCH(double, level);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Sav.txt"));
    ActionLevelFile file(path);
    QVERIFY(file.SaveActionLevels(kOld));

    if (!file.SaveActionLevels({level, 100})) {
        QCOMPARE(ReadAll(path), ActionLevelFile::recordBytes(kOld));
        return;
    }
    const auto read = file.ReadActionLevels();
    QVERIFY2(read.has_value(), ReadAll(path).constData());
    QCOMPARE(read->tba, 100.0);
    QVERIFY(std::fabs(read->mtbe - level) <= 1e-14 * std::fabs(level) ||
            std::fabs(level) < std::numeric_limits<double>::min());
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bad")));
}

QTEST_GUILESS_MAIN(TestSavTxtStress)
#include "tst_savtxtstress.moc"
