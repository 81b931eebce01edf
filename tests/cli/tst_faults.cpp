// What the tool writes, each fault with the command that showed it, through the real program:
// a full disk (a small tmpfs in a private mount namespace), device nodes, FIFOs, sockets and
// folders as outputs, standard streams by name, links, outputs over inputs or over each other,
// and kills while it renders or writes.
#include "cli/quietqt.h"
#include "model/files/sitefile.h"
#include "tests/report/pdfreader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace model = ombrelix::model;

namespace {

const QString NoSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));

struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

QProcessEnvironment ToolEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    // A good run is quiet even where the session has no runtime folder.
    env.remove("XDG_RUNTIME_DIR");
    return env;
}

// The program with a fixed date and levels, so that no Sav.txt is read.
Outcome Run(QStringList args, const QString& stdinFile = {}, const QString& folder = {})
{
    args << "--today"
         << "2000-01-01"
         << "--action-levels"
         << "70,100";
    QProcess program;
    program.setProcessEnvironment(ToolEnvironment());
    if (!folder.isEmpty())
        program.setWorkingDirectory(folder);
    if (!stdinFile.isEmpty())
        program.setStandardInputFile(stdinFile);
    program.start(OMBRELIX_CLI_PROGRAM, args);
    program.waitForFinished(60000);
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            program.readAllStandardOutput(), program.readAllStandardError()};
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

mode_t KindOf(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// The worked example, placed on the map so that every output can be asked of it.
QByteArray ExampleSiteBytes()
{
    model::SiteDocument d;
    d.siteName = QStringLiteral("Example station");
    d.option = 1;
    d.velocity = model::NumberEntry::of(0.0000352);
    d.velocityUnit = QStringLiteral("cm/sec");
    d.distanceFt = model::NumberEntry::of(80);
    d.highestPpb = model::NumberEntry::of(5000);
    d.highestDate = model::DateEntry::of(QDate(1995, 1, 15));
    d.recentPpb = model::NumberEntry::of(1000);
    d.recentDate = model::DateEntry::of(QDate(1997, 6, 15));
    d.latitudeDegrees = QStringLiteral("40");
    d.latitudeMinutes = QStringLiteral("13");
    d.latitudeSeconds = QStringLiteral("5");
    d.longitudeDegrees = QStringLiteral("74");
    d.longitudeMinutes = QStringLiteral("45");
    d.longitudeSeconds = QStringLiteral("30");
    d.plume.flowAzimuthDeg = 90;
    return model::SiteFileBytes(d);
}

QByteArray Wells(const QStringList& ids)
{
    QByteArray csv = "id,option,velocity,velocity_unit,distance_ft,highest_ppb,highest_date,"
                     "recent_ppb,recent_date\n";
    for (const QString& id : ids)
        csv += id.toUtf8() + ",1,0.0000352,cm/sec,80,5000,1995-01-15,1000,1997-06-15\n";
    return csv;
}

// Whether this machine lets a test mount a tmpfs of its own: in a private mount namespace,
// as root or in a user namespace of its own.
QString SmallDiskUnavailable()
{
    static const QString reason = [] {
        QProcess probe;
        probe.start("unshare", {"-rm", "sh", "-c", "mount -t tmpfs -o size=48k tmpfs /mnt"});
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit)
            return QStringLiteral("unshare is not installed or hung");
        if (probe.exitCode() != 0)
            return QStringLiteral("this machine allows no private mount namespace with a tmpfs "
                                  "(unshare -rm: %1)")
                .arg(QString::fromLocal8Bit(probe.readAllStandardError()).trimmed());
        return QString();
    }();
    return reason;
}

// Runs the tool with args in a private mount namespace where full is a 48 KiB tmpfs; what it
// printed, its status, and the files the folder held afterwards ("name whole" for a PDF that
// ends as a PDF does, "name torn" for any other).
struct FullDiskOutcome {
    Outcome tool;
    QStringList entries;
};

FullDiskOutcome RunOnFullDisk(const QString& full, const QStringList& args, const QString& in)
{
    // The shell quotes nothing it is given: every argument goes through its positional ones.
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=48k tmpfs \"$0\" || exit 99\n"
                       "\"$@\" < \"$IN\" > \"$OUT\" 2> \"$ERR\"; echo $? > \"$STATUS\"\n"
                       "find \"$0\" -mindepth 1 -type f | while read -r f; do\n"
                       "  if tail -c 32 \"$f\" | grep -q '%%EOF'; then echo \"${f#$0/} whole\";\n"
                       "  else echo \"${f#$0/} torn\"; fi\n"
                       "done > \"$LIST\"\n");
    QTemporaryDir record;
    QProcessEnvironment env = ToolEnvironment();
    env.insert("IN", in);
    env.insert("OUT", record.filePath("out"));
    env.insert("ERR", record.filePath("err"));
    env.insert("STATUS", record.filePath("status"));
    env.insert("LIST", record.filePath("list"));
    QProcess shell;
    shell.setProcessEnvironment(env);
    QStringList command{"-rm", "sh", "-c", script, full, OMBRELIX_CLI_PROGRAM};
    command << args << "--today"
            << "2000-01-01"
            << "--action-levels"
            << "70,100";
    shell.start("unshare", command);
    shell.waitForFinished(60000);
    FullDiskOutcome o;
    o.tool.status = Read(record.filePath("status")).trimmed().toInt();
    o.tool.out = Read(record.filePath("out"));
    o.tool.err = Read(record.filePath("err"));
    o.entries = QString::fromUtf8(Read(record.filePath("list"))).split('\n', Qt::SkipEmptyParts);
    if (shell.exitCode() == 99)
        o.tool.status = -99;
    return o;
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void fullDisk_data();
    void fullDisk();
    void streamsAndDevicesAsOutputs_data();
    void streamsAndDevicesAsOutputs();
    void kindsNeverWritten_data();
    void kindsNeverWritten();
    void pdfFolderThatCannotBe_data();
    void pdfFolderThatCannotBe();
    void linksAreFollowed();
    void outputsNeverInputsNorEachOther_data();
    void outputsNeverInputsNorEachOther();
    void killedWritesLeaveNothing();
    void killedRunsLeaveNoRuntimeFolders();
    void aGoodRunIsQuiet();
    void onlyNamedQtMessagesDropped_data();
    void onlyNamedQtMessagesDropped();
};

void TestFaults::fullDisk_data()
{
    QTest::addColumn<QStringList>("args"); // FULL: the small disk's folder
    QTest::addColumn<bool>("batch");
    QTest::newRow("run --pdf --charts")
        << QStringList{"run", "SITE", "--pdf", "FULL/r.pdf", "--charts"} << false;
    QTest::newRow("run --curves-csv")
        << QStringList{"run", "SITE", "--curves-csv", "FULL/curves.csv"} << false;
    QTest::newRow("batch --pdf-dir")
        << QStringList{"batch", "WELLS", "--pdf-dir", "FULL/pdfs", "--format", "json"} << true;
}

// A full disk: the tool says so in the system's words and exits 1; a file is whole or absent,
// never truncated under its name, and no temporary file is left. A batch row whose PDF could not
// be written keeps its results and gets the reason among its messages.
void TestFaults::fullDisk()
{
    if (const QString reason = SmallDiskUnavailable(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    QFETCH(QStringList, args);
    QFETCH(bool, batch);
    QTemporaryDir dir;
    const QString full = dir.filePath("full");
    QVERIFY(QDir().mkpath(full));
    const QString site = dir.filePath("site.ombrelix");
    const QString wells = dir.filePath("wells.csv");
    Write(site, ExampleSiteBytes());
    Write(wells, Wells({"W1", "W2", "W3", "W4", "W5", "W6"}));
    for (QString& arg : args)
        arg.replace("FULL", full).replace("SITE", site).replace("WELLS", wells);

    const FullDiskOutcome o = RunOnFullDisk(full, args, batch ? wells : site);
    QVERIFY2(o.tool.status != -99, "the tmpfs could not be mounted");
    QCOMPARE(o.tool.status, 1);
    QVERIFY2(QString::fromUtf8(o.tool.err).contains(NoSpace), o.tool.err.constData());
    for (const QString& entry : o.entries) {
        QVERIFY2(!entry.section('/', -1).startsWith('.'), qPrintable("left behind: " + entry));
        QVERIFY2(entry.endsWith(" whole"), qPrintable("a torn file: " + entry));
    }
    if (batch) {
        // Every row has its figures; those whose PDF failed say why.
        const QList<QByteArray> lines = o.tool.out.split('\n');
        int failed = 0, rows = 0;
        for (const QByteArray& line : lines) {
            if (line.isEmpty())
                continue;
            ++rows;
            QVERIFY2(line.contains("\"status\":\"ok\"") && line.contains("\"length_ft\":708"),
                     line.constData());
            failed += QString::fromUtf8(line).contains(NoSpace);
        }
        QCOMPARE(rows, 6);
        QVERIFY(failed > 0);
    }
}

void TestFaults::streamsAndDevicesAsOutputs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("batch -o a character device (made here)") << "character device";
    QTest::newRow("run --pdf a character device --force") << "character device pdf";
    QTest::newRow("batch -o a FIFO") << "fifo";
    QTest::newRow("batch -o /dev/stdout") << "stdout";
    QTest::newRow("batch -o /dev/fd/3") << "fd 3";
}

// A device stays a device, a FIFO a FIFO: each is written in place, without --force; a
// standard stream or a descriptor by name gets the output itself.
void TestFaults::streamsAndDevicesAsOutputs()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString wells = dir.filePath("wells.csv");
    Write(wells, Wells({"W1", "W2"}));
    const QString site = dir.filePath("site.ombrelix");
    Write(site, ExampleSiteBytes());
    const QString node = dir.filePath("node");

    if (kind.startsWith("character device")) {
        // A twin of /dev/null, made in the test's own folder.
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP(qPrintable("no device node can be made here: " +
                             QString::fromLocal8Bit(std::strerror(errno)) + " (needs root)"));
        const Outcome o = kind.endsWith("pdf") ? Run({"run", site, "--pdf", node, "--force"})
                                               : Run({"batch", wells, "-o", node});
        QVERIFY2(o.status == 0, o.err.constData());
        QCOMPARE(KindOf(node), mode_t(S_IFCHR));
        QCOMPARE(Entries(dir.path()), (QStringList{"node", "site.ombrelix", "wells.csv"}));
    } else if (kind == "fifo") {
        QVERIFY(::mkfifo(QFile::encodeName(node).constData(), 0600) == 0);
        QProcess reader;
        reader.start("cat", {node});
        QVERIFY(reader.waitForStarted());
        const Outcome o = Run({"batch", wells, "-o", node});
        QVERIFY(reader.waitForFinished(30000));
        QVERIFY2(o.status == 0, o.err.constData());
        QVERIFY(reader.readAllStandardOutput().startsWith("id,status,"));
        QCOMPARE(KindOf(node), mode_t(S_IFIFO));
    } else if (kind == "stdout") {
        const Outcome o = Run({"batch", wells, "-o", "/dev/stdout"});
        QCOMPARE(o.status, 0);
        QVERIFY(o.out.startsWith("id,status,"));
        QCOMPARE(o.out.count('\n'), 3);
    } else {
        QProcess shell;
        shell.setProcessEnvironment(ToolEnvironment());
        shell.start("sh", {"-c",
                           "exec 3> \"$0\"; \"$1\" batch \"$2\" -o /dev/fd/3 --today "
                           "2000-01-01 --action-levels 70,100",
                           dir.filePath("three.csv"), OMBRELIX_CLI_PROGRAM, wells});
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitCode(), 0);
        QVERIFY(Read(dir.filePath("three.csv")).startsWith("id,status,"));
        QVERIFY(shell.readAllStandardOutput().isEmpty());
    }
}

void TestFaults::kindsNeverWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("command");
    for (const char* kind : {"folder", "block device", "socket"}) {
        QTest::addRow("batch -o a %s", kind) << kind << "batch";
        QTest::addRow("run --pdf a %s --force", kind) << kind << "run";
    }
}

// A folder, a block device or a socket is never an output: a usage error, exit 2, and the thing
// is left as it was.
void TestFaults::kindsNeverWritten()
{
    QFETCH(QString, kind);
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString wells = dir.filePath("wells.csv");
    Write(wells, Wells({"W1"}));
    const QString site = dir.filePath("site.ombrelix");
    Write(site, ExampleSiteBytes());
    const QString target = dir.filePath("target");
    int socket = -1;
    const auto closeSocket = qScopeGuard([&] {
        if (socket >= 0)
            ::close(socket);
    });
    mode_t expected = 0;
    if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("target"));
        expected = S_IFDIR;
    } else if (kind == "block device") {
        if (::mknod(QFile::encodeName(target).constData(), S_IFBLK | 0600, makedev(7, 200)) != 0)
            QSKIP(qPrintable("no device node can be made here: " +
                             QString::fromLocal8Bit(std::strerror(errno)) + " (needs root)"));
        expected = S_IFBLK;
    } else {
        socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(target);
        QVERIFY(socket >= 0 && size_t(name.size()) < sizeof(address.sun_path));
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        QVERIFY(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
        expected = S_IFSOCK;
    }
    const Outcome o = command == "batch" ? Run({"batch", wells, "-o", target})
                                         : Run({"run", site, "--pdf", target, "--force"});
    QCOMPARE(o.status, 2);
    QVERIFY2(o.err.contains("not a file to write"), o.err.constData());
    QCOMPARE(KindOf(target), expected);
    QVERIFY(o.out.isEmpty());
}

void TestFaults::pdfFolderThatCannotBe_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("a file") << "taken";
    QTest::newRow("under a file") << "taken/pdfs";
}

// A --pdf-dir that cannot be a folder is a usage error with the system's reason, and the file in
// its way is left as it was.
void TestFaults::pdfFolderThatCannotBe()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    const QString wells = dir.filePath("wells.csv");
    Write(wells, Wells({"W1"}));
    Write(dir.filePath("taken"), "kept");
    const Outcome o = Run({"batch", wells, "--pdf-dir", dir.filePath(folder)});
    QCOMPARE(o.status, 2);
    QVERIFY2(o.err.contains("cannot make the folder") && o.err.contains(std::strerror(ENOTDIR)),
             o.err.constData());
    QCOMPARE(Read(dir.filePath("taken")), QByteArray("kept"));
    QVERIFY(o.out.isEmpty());
}

// Every output follows its links to the final target, whose mode it keeps; a dangling link
// creates its target.
void TestFaults::linksAreFollowed()
{
    QTemporaryDir dir;
    const QString site = dir.filePath("site.ombrelix");
    Write(site, ExampleSiteBytes());
    QVERIFY(QDir(dir.path()).mkdir("shared"));
    const QString report = dir.filePath("shared/report.pdf");
    Write(report, "%PDF- old");
    QVERIFY(QFile::setPermissions(report, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup));
    QVERIFY(QFile::link("shared/report.pdf", dir.filePath("r.pdf")));
    QVERIFY(QFile::link(dir.filePath("shared/map.geojson"), dir.filePath("m.geojson")));

    const Outcome o =
        Run({"run", "site.ombrelix", "--pdf", "r.pdf", "--force", "--geojson", "m.geojson"}, {},
            dir.path());
    QVERIFY2(o.status == 0, o.err.constData());
    QVERIFY(QFileInfo(dir.filePath("r.pdf")).isSymLink());
    QCOMPARE(ReadPdfWords(report).count, 1);
    QCOMPARE(QFileInfo(report).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::ReadGroup);
    QVERIFY(QFileInfo(dir.filePath("m.geojson")).isSymLink());
    QVERIFY(Read(dir.filePath("shared/map.geojson")).contains("FeatureCollection"));
    QCOMPARE(Entries(dir.filePath("shared")), (QStringList{"map.geojson", "report.pdf"}));
}

void TestFaults::outputsNeverInputsNorEachOther_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("stdinFile");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("batch - -o in.csv < in.csv")
        << QStringList{"batch", "-", "-o", "in.csv"} << "in.csv" << 2 << "is the input";
    QTest::newRow("batch in.csv -o link to in.csv")
        << QStringList{"batch", "in.csv", "-o", "alias.csv"} << QString() << 2 << "is the input";
    QTest::newRow("run - --geojson in.ombrelix --force < in.ombrelix")
        << QStringList{"run", "-", "--geojson", "in.ombrelix", "--force"} << "in.ombrelix" << 2
        << "is the input";
    QTest::newRow("run --curves-csv over the site")
        << QStringList{"run", "in.ombrelix", "--curves-csv", "in.ombrelix"} << QString() << 2
        << "is the input";
    QTest::newRow("run --pdf X --geojson X")
        << QStringList{"run", "in.ombrelix", "--pdf", "x", "--geojson", "x"} << QString() << 2
        << "is the same file";
    QTest::newRow("run --pdf new X --curves-csv ./X, not yet there")
        << QStringList{"run", "in.ombrelix", "--pdf", "new", "--curves-csv", "./sub/../new"}
        << QString() << 2 << "is the same file";
    QTest::newRow("run --pdf /dev/stdout with results to the same file")
        << QStringList{"run", "in.ombrelix", "--pdf", "/dev/stdout"} << QString() << 2
        << "is the same file";
    QTest::newRow("batch d/W1.pdf --pdf-dir d --force")
        << QStringList{"batch", "d/W1.pdf", "--pdf-dir", "d", "--force"} << QString() << 1
        << "is the input";
}

// An output is never written over an input, and two outputs are never one file: refused before
// anything is written (exit 2), or, for a batch row's PDF, that row an error (exit 1).
void TestFaults::outputsNeverInputsNorEachOther()
{
    QFETCH(QStringList, args);
    QFETCH(QString, stdinFile);
    QFETCH(int, status);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("d") && QDir(dir.path()).mkpath("sub"));
    const QByteArray csv = Wells({"W0", "W1", "W2"});
    Write(dir.filePath("in.csv"), csv);
    Write(dir.filePath("d/W1.pdf"), csv);
    QVERIFY(QFile::link("in.csv", dir.filePath("alias.csv")));
    const QByteArray site = ExampleSiteBytes();
    Write(dir.filePath("in.ombrelix"), site);

    // Standard output to a file, for the clash of a named /dev/stdout with the results.
    QProcess program;
    program.setProcessEnvironment(ToolEnvironment());
    program.setWorkingDirectory(dir.path());
    if (!stdinFile.isEmpty())
        program.setStandardInputFile(dir.filePath(stdinFile));
    program.setStandardOutputFile(dir.filePath("sub/stdout"));
    args << "--today"
         << "2000-01-01"
         << "--action-levels"
         << "70,100";
    program.start(OMBRELIX_CLI_PROGRAM, args);
    QVERIFY(program.waitForFinished(60000));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitCode(), status);
    QVERIFY2(err.contains(said), qPrintable(err));
    QCOMPARE(Read(dir.filePath("in.csv")), csv);
    QCOMPARE(Read(dir.filePath("d/W1.pdf")), csv);
    QCOMPARE(Read(dir.filePath("in.ombrelix")), site);
    QVERIFY(QFileInfo(dir.filePath("alias.csv")).isSymLink());
    if (status == 2) {
        QVERIFY(!QFileInfo::exists(dir.filePath("x")));
        QVERIFY(!QFileInfo::exists(dir.filePath("new")));
    } else {
        // The other rows' reports are written; the clashing row is an error in the results.
        QCOMPARE(ReadPdfWords(dir.filePath("d/W0.pdf")).count, 1);
        QCOMPARE(ReadPdfWords(dir.filePath("d/W2.pdf")).count, 1);
        QVERIFY(Read(dir.filePath("sub/stdout")).contains("W1,error,"));
    }
}

// Killed at any moment while it renders or writes, the tool leaves the old file or the new one
// whole, and never a temporary file.
void TestFaults::killedWritesLeaveNothing()
{
    QTemporaryDir dir;
    const QString site = dir.filePath("site.ombrelix");
    Write(site, ExampleSiteBytes());
    QByteArray csv = Wells({});
    for (int i = 0; i < 3000; ++i)
        csv += "w" + QByteArray::number(i) +
               ",1,0.0000352,cm/sec,80,5000,1995-01-15,1000,"
               "1997-06-15\n";
    const QString wells = dir.filePath("wells.csv");
    Write(wells, csv);
    QVERIFY(QDir(dir.path()).mkdir("out"));
    const QString out = dir.filePath("out");
    Write(out + "/r.pdf", "%PDF- old");
    Write(out + "/results.csv", "old");
    QRandomGenerator random(19);
    for (int round = 0; round < 24; ++round) {
        QProcess program;
        program.setProcessEnvironment(ToolEnvironment());
        const QStringList args =
            round % 2 ? QStringList{"run",      site,      "--pdf",        out + "/r.pdf",
                                    "--charts", "--force", "--curves-csv", out + "/c.csv"}
                      : QStringList{"batch", wells, "-o", out + "/results.csv"};
        program.start(OMBRELIX_CLI_PROGRAM, args);
        QVERIFY(program.waitForStarted());
        QTest::qWait(int(random.bounded(20, 400)));
        // Never kill(0): a process that already ended has no id, and 0 is the whole group.
        if (program.state() == QProcess::Running && program.processId() > 0)
            ::kill(pid_t(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished(30000) || program.state() == QProcess::NotRunning);
        for (const QString& entry : Entries(out))
            QVERIFY2(!entry.startsWith('.'), qPrintable("left behind: " + entry));
        const QByteArray pdf = Read(out + "/r.pdf");
        QVERIFY(pdf == "%PDF- old" || pdf.trimmed().endsWith("%%EOF"));
        const QByteArray results = Read(out + "/results.csv");
        QVERIFY(results == "old" || results.count('\n') == 3001);
    }
}

// The runtime folder the tool gives Qt outlives a killed run, so it is one per user, reused: a
// kill while it waits for its standard input leaves nothing more in the temporary folder.
void TestFaults::killedRunsLeaveNoRuntimeFolders()
{
    QTemporaryDir temporary;
    QProcessEnvironment env = ToolEnvironment();
    env.insert("TMPDIR", temporary.path());
    for (int round = 0; round < 3; ++round) {
        QProcess program;
        program.setProcessEnvironment(env);
        // Standard input stays open and empty, so the tool waits there until it is killed.
        program.start(OMBRELIX_CLI_PROGRAM, {"run", "-"});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!Entries(temporary.path()).isEmpty(), 10000);
        QTest::qWait(50);
        if (program.state() == QProcess::Running && program.processId() > 0)
            ::kill(pid_t(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished(10000) || program.state() == QProcess::NotRunning);
    }
    const QStringList left = Entries(temporary.path());
    QCOMPARE(left.size(), 1);
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(temporary.filePath(left[0])).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_mode & 07777, mode_t(0700));
}

// A good run says nothing on standard error, even without a runtime folder in the session.
void TestFaults::aGoodRunIsQuiet()
{
    QTemporaryDir dir;
    const QString site = dir.filePath("site.ombrelix");
    Write(site, ExampleSiteBytes());
    const Outcome o = Run({"run", site, "--pdf", dir.filePath("r.pdf"), "--charts", "--geojson",
                           dir.filePath("m.geojson"), "--format", "json"});
    QCOMPARE(o.status, 0);
    QCOMPARE(o.err, QByteArray());
    QVERIFY(o.out.contains("\"status\":\"ok\""));
}

void TestFaults::onlyNamedQtMessagesDropped_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no runtime folder")
        << int(QtWarningMsg)
        << "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'" << false;
    QTest::newRow("runtime folder's permissions")
        << int(QtWarningMsg)
        << "QStandardPaths: wrong permissions on runtime directory /tmp, 01777 instead of 0700"
        << false;
    QTest::newRow("missing font family")
        << int(QtWarningMsg)
        << "Populating font family aliases took 120 ms. Replace uses of missing font family "
           "\"Times New Roman\" with one that exists to avoid this cost."
        << false;
    QTest::newRow("a painter's warning")
        << int(QtWarningMsg)
        << "QPainter::begin: A paint device can only be painted by one "
           "painter at a time."
        << true;
    QTest::newRow("another QStandardPaths warning")
        << int(QtWarningMsg) << "QStandardPaths: the config folder cannot be written" << true;
    QTest::newRow("a critical message naming the runtime folder")
        << int(QtCriticalMsg) << "QStandardPaths: XDG_RUNTIME_DIR is broken" << true;
}

// The tool's filter drops only the messages it names; every other one reaches the handler that
// was there before it, as stderr would.
void TestFaults::onlyNamedQtMessagesDropped()
{
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(bool, shown);
    static QStringList seen;
    seen.clear();
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { seen << text; });
    ombrelix::cli::InstallQtMessageFilter();
    const QMessageLogContext context;
    qt_message_output(QtMsgType(type), context, message);
    qInstallMessageHandler(before);
    QCOMPARE(seen, shown ? QStringList{message} : QStringList());
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
