// What the tool writes: file names made from ids, and files that appear whole or not at all
// through the one atomic writer.
#include "cli/filenames.h"
#include "cli/outputfile.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace ombrelix::cli;

class TestOutputs : public QObject {
    Q_OBJECT
private slots:
    void safeStems_data();
    void safeStems();
    void twoIdsNeverShareAPdf_data();
    void twoIdsNeverShareAPdf();
    void writtenWholeUnderItsName();
    void refusesATakenNameUnlessReplacing();
    void followsALinkToItsTarget();
    void failureLeavesNothing();
    void descriptorsAndDevicesInPlace();
    void namedTemporaryWhereUnnamedRefused();
};

namespace {

// The marker tells a file that cannot be opened from one that is there but empty.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Hidden entries are listed because a temporary file may start with a dot, and System brings in
// links that point nowhere; a leftover of either kind would otherwise go unseen.
QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

} // namespace

void TestOutputs::safeStems_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("stemStart");
    // True when the stem is not the id itself: stemStart then ends in the dash, and eight more
    // characters follow it.
    QTest::addColumn<bool>("hashed");
    QTest::newRow("plain") << "MW-1_a.2"
                           << "MW-1_a.2" << false;
    QTest::newRow("slash") << "a/b"
                           << "a_b-" << true;
    // The leading dot and the three slashes each become an underscore while the other dots stay,
    // so no part of the id can lead out of the folder.
    QTest::newRow("parent folder") << "../../etc/passwd"
                                   << "_._.._etc_passwd-" << true;
    QTest::newRow("dot") << "."
                         << "_-" << true;
    QTest::newRow("hidden") << ".profile"
                            << "_profile-" << true;
    QTest::newRow("blank and comma") << "Well 3, east"
                                     << "Well_3__east-" << true;
    QTest::newRow("not ASCII") << u"Caf\u00e9"_qs << "Caf_-" << true;
    QTest::newRow("control character") << "a\nb"
                                       << "a_b-" << true;
    // Cut to 100 characters, then the dash and the eight: 109 in all, well under the 255 bytes
    // that common file systems allow for a name.
    QTest::newRow("long") << QString(300, u'w') << QString(100, u'w') + u'-' << true;
}

void TestOutputs::safeStems()
{
    QFETCH(QString, id);
    QFETCH(QString, stemStart);
    QFETCH(bool, hashed);
    const QString stem = SafeFileStem(id);
    QVERIFY2(stem.startsWith(stemStart), qPrintable(stem));
    // For a/b the start a_b- has 4 characters and the whole stem 12.
    QCOMPARE(stem.size(), hashed ? stemStart.size() + 8 : stemStart.size());
    for (QChar c : stem)
        QVERIFY2(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.', qPrintable(stem));
    QVERIFY(!stem.startsWith(u'.'));
    QCOMPARE(SafeFileStem(id), stem); // the same id gives the same name in every run
}

void TestOutputs::twoIdsNeverShareAPdf_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("slash and underscore") << QStringList{"a/b", "a_b", "a:b", "a b"};
    QTest::newRow("case") << QStringList{"MW1", "mw1", "Mw1"};
    // The second id is the very stem made for the first and needs no change of its own, so the
    // namer has to remember which names it has given out.
    QTest::newRow("an id that looks like another's made name")
        << QStringList{"a/b", SafeFileStem("a/b"), SafeFileStem("a/b") + "~2"};
    // Both are cut at the same 100 characters, which leaves the part after the dash to tell them
    // apart.
    QTest::newRow("long ids alike in their first hundred characters")
        << QStringList{QString(150, u'x') + u'1', QString(150, u'x') + u'2'};
}

void TestOutputs::twoIdsNeverShareAPdf()
{
    QFETCH(QStringList, ids);
    PdfNamer namer;
    QSet<QString> names;
    for (const QString& id : ids) {
        const QString name = namer.nameFor(id);
        QVERIFY(name.endsWith(QLatin1String(".pdf")));
        // Compared without case, because on some file systems MW1.pdf and mw1.pdf are one file.
        QVERIFY2(!names.contains(name.toCaseFolded()), qPrintable(name));
        names.insert(name.toCaseFolded());
    }
}

void TestOutputs::writtenWholeUnderItsName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    OutputFile file(path, OutputFile::Existing::Replace);
    QVERIFY(file.open());
    file.device().write("a,b\r\n");
    // Nothing under the name until it is complete, and where the file system has unnamed files,
    // nothing under any name: a kill now leaves nothing behind.
    QVERIFY(!QFile::exists(path));
    const int probe = ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (probe >= 0) {
        ::close(probe);
        QCOMPARE(Entries(dir.path()), QStringList());
    }
    QVERIFY(file.commit());
    QCOMPARE(Contents(path), QByteArray("a,b\r\n"));
    QCOMPARE(Entries(dir.path()), QStringList{"out.csv"});
    QVERIFY(QFileInfo(path).permissions() & QFileDevice::ReadOther);
}

void TestOutputs::refusesATakenNameUnlessReplacing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.pdf");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    // Refuse is checked twice: in open(), before work is spent on the content, and again in
    // commit(), for a name taken in the meantime.
    OutputFile refused(path, OutputFile::Existing::Refuse);
    QVERIFY(!refused.open());
    QVERIFY2(refused.error().contains("--force"), qPrintable(refused.error()));

    // Taken between the check and the rename: still refused.
    OutputFile late(dir.filePath("late.pdf"), OutputFile::Existing::Refuse);
    QVERIFY(late.open());
    late.device().write("new");
    QFile other(dir.filePath("late.pdf"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("theirs");
    other.close();
    QVERIFY(!late.commit());
    QCOMPARE(Contents(dir.filePath("late.pdf")), QByteArray("theirs"));

    OutputFile replaced(path, OutputFile::Existing::Replace);
    QVERIFY(replaced.open());
    replaced.device().write("new");
    QVERIFY(replaced.commit());
    QCOMPARE(Contents(path), QByteArray("new"));
    // The refused files left nothing behind, although their OutputFile objects still exist at this
    // point.
    QCOMPARE(Entries(dir.path()), (QStringList{"late.pdf", "r.pdf"}));
}

// A link is followed to its final target, which gets the file and keeps its mode; the links
// stay links, and a dangling link creates its target.
void TestOutputs::followsALinkToItsTarget()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("elsewhere"));
    const QString target = dir.filePath("elsewhere/target.csv");
    QFile t(target);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("old");
    t.close();
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // A chain of two links, the first one relative.
    QVERIFY(QFile::link(target, dir.filePath("second.csv")));
    QVERIFY(QFile::link("second.csv", dir.filePath("link.csv")));

    OutputFile file(dir.filePath("link.csv"), OutputFile::Existing::Replace);
    QVERIFY(file.open());
    file.device().write("new");
    QVERIFY(file.commit());
    QCOMPARE(Contents(target), QByteArray("new"));
    QVERIFY(QFileInfo(dir.filePath("link.csv")).isSymLink());
    QVERIFY(QFileInfo(dir.filePath("second.csv")).isSymLink());
    // Its mode is kept: the owner's alone, nothing for the group or others.
    QCOMPARE(QFileInfo(target).permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The temporary file was made beside the target, and is gone.
    QCOMPARE(Entries(dir.filePath("elsewhere")), QStringList{"target.csv"});
    QCOMPARE(Entries(dir.path()), (QStringList{"elsewhere", "link.csv", "second.csv"}));

    // A link to a taken name is refused without --force.
    OutputFile refused(dir.filePath("link.csv"), OutputFile::Existing::Refuse);
    QVERIFY(!refused.open());
    QVERIFY2(refused.error().contains("--force"), qPrintable(refused.error()));

    const QString dangling = dir.filePath("dangling.pdf");
    QVERIFY(QFile::link(dir.filePath("elsewhere/made.pdf"), dangling));
    OutputFile made(dangling, OutputFile::Existing::Refuse);
    QVERIFY(made.open());
    made.device().write("%PDF-");
    QVERIFY(made.commit());
    QCOMPARE(Contents(dir.filePath("elsewhere/made.pdf")), QByteArray("%PDF-"));
    QVERIFY(QFileInfo(dangling).isSymLink());
}

void TestOutputs::failureLeavesNothing()
{
    QTemporaryDir dir;
    {
        // The inner block ends the object's life without a commit, and its destructor must take
        // the half-written file away.
        OutputFile abandoned(dir.filePath("half.csv"), OutputFile::Existing::Replace);
        QVERIFY(abandoned.open());
        abandoned.device().write("half");
    }
    QCOMPARE(Entries(dir.path()), QStringList());

    OutputFile nowhere(dir.filePath("no/such/folder/x.csv"), OutputFile::Existing::Replace);
    QVERIFY(!nowhere.open());
    QVERIFY(!nowhere.error().isEmpty());
    // Replace covers files, not folders: a folder's path is refused at open().
    OutputFile folder(dir.path(), OutputFile::Existing::Replace);
    QVERIFY(!folder.open());
}

// A descriptor by name is written itself, a character device in place with its own error in the
// system's words; a folder is refused and left alone.
void TestOutputs::descriptorsAndDevicesInPlace()
{
    QTemporaryDir dir;
    QFile open(dir.filePath("open.txt"));
    QVERIFY(open.open(QIODevice::WriteOnly));
    QString reason;
    QVERIFY2(
        ombrelix::settings::WriteFileAtomically(QStringLiteral("/dev/fd/%1").arg(open.handle()),
                                                "through the descriptor", &reason),
        qPrintable(reason));
    open.close();
    QCOMPARE(Contents(dir.filePath("open.txt")), QByteArray("through the descriptor"));
    QCOMPARE(Entries(dir.path()), QStringList{"open.txt"});

    if (QFileInfo::exists("/dev/full")) {
        bool refused = true;
        QVERIFY(!ombrelix::settings::WriteFileAtomically(
            "/dev/full", QByteArray(100000, 'x'), &reason,
            ombrelix::settings::AtomicFile::Existing::Replace, &refused));
        QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QVERIFY(!refused);
        QVERIFY(!QFileInfo("/dev/full").isFile());
    }

    bool refused = false;
    QVERIFY(!ombrelix::settings::WriteFileAtomically(
        dir.path(), "x", &reason, ombrelix::settings::AtomicFile::Existing::Replace, &refused));
    QVERIFY(refused);
    QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(EISDIR)));
    QCOMPARE(Entries(dir.path()), QStringList{"open.txt"});
}

// On a file system without unnamed files the temporary file has a hidden name beside the
// target while it is written, and it is gone once the file is committed or abandoned.
void TestOutputs::namedTemporaryWhereUnnamedRefused()
{
    ombrelix::settings::RefuseUnnamedTemporariesForTesting(true);
    const auto restore =
        qScopeGuard([] { ombrelix::settings::RefuseUnnamedTemporariesForTesting(false); });
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    {
        OutputFile abandoned(path, OutputFile::Existing::Replace);
        QVERIFY(abandoned.open());
        abandoned.device().write("half");
        const QStringList during = Entries(dir.path());
        QCOMPARE(during.size(), 1);
        QVERIFY2(during.first().startsWith(".out.csv."), qPrintable(during.first()));
    }
    QCOMPARE(Entries(dir.path()), QStringList());
    OutputFile file(path, OutputFile::Existing::Replace);
    QVERIFY(file.open());
    file.device().write("a,b\r\n");
    QVERIFY(file.commit());
    QCOMPARE(Contents(path), QByteArray("a,b\r\n"));
    QCOMPARE(Entries(dir.path()), QStringList{"out.csv"});
}

QTEST_GUILESS_MAIN(TestOutputs)
#include "tst_outputs.moc"
