// Every named input of the core opened the one way: a FIFO, a device or a folder refused at
// once, never waited on, a regular file read whole; and a stream read to its end within a cap.
#include "model/files/historyfile.h"
#include "model/files/inputfile.h"
#include "model/files/sitefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace ombrelix::model;

namespace {

// A blocked open or read ends the test by the alarm's signal instead of hanging it.
struct NoWaitingBeyond {
    // A process has one alarm, so a second guard alive at the same time would replace the first
    // one's time.
    explicit NoWaitingBeyond(unsigned seconds) { ::alarm(seconds); }
    // Cancels the alarm on every way out of the scope, including the early returns of QVERIFY and
    // QSKIP, so that it cannot end a later test.
    ~NoWaitingBeyond() { ::alarm(0); }
};

// A stream that hands out its bytes a few at a time, with an empty read between pieces as a
// device that does not block gives while more is on its way.
class PiecesDevice : public QIODevice {
public:
    // Opened without Qt's buffer, so that the small pieces and the empty reads reach the caller as
    // they are instead of being evened out by reading ahead.
    PiecesDevice(QByteArray bytes, qint64 step) : m_bytes(std::move(bytes)), m_step(step)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // A sequential device has no usable size or position, so the reader has to find the end by
    // reading.
    bool isSequential() const override { return true; }
    // Tells a gap from the end: after an empty read, true means that more bytes are coming and
    // false that the stream is finished.
    bool waitForReadyRead(int) override { return m_pos < m_bytes.size(); }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        // The flag flips before it is tested, so the very first read is already empty. A reader
        // that takes an empty read for the end would return nothing at all.
        m_gap = !m_gap;
        if (m_gap)
            return 0;
        // At the end the remainder is 0, so the copy is empty and the read returns 0. The cast
        // gives the three values one type, which the list form of std::min needs.
        const qint64 n = std::min({max, m_step, qint64(m_bytes.size()) - m_pos});
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_step;
    qint64 m_pos = 0;
    bool m_gap = false;
};

} // namespace

class TestInputFile : public QObject {
    Q_OBJECT
private slots:
    void namedInputsThatAreNoRegularFile_data();
    void namedInputsThatAreNoRegularFile();
    void regularFileReadWhole();
    void streamReadToItsEndWithinTheCap_data();
    void streamReadToItsEndWithinTheCap();
};

void TestInputFile::namedInputsThatAreNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("sentence");
    // Three ways in times four kinds give twelve rows. The sentence does not depend on the reader,
    // which shows that each passes on the same refusal.
    for (const char* reader : {"open", "site file", "history CSV"}) {
        QTest::addRow("FIFO, %s", reader) << "fifo" << reader << "It is not a regular file.";
        QTest::addRow("device, %s", reader) << "device" << reader << "It is not a regular file.";
        QTest::addRow("folder, %s", reader) << "folder" << reader << "It is a folder, not a file.";
        QTest::addRow("missing, %s", reader) << "missing" << reader << "The file does not exist.";
    }
}

void TestInputFile::namedInputsThatAreNoRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reader);
    QFETCH(QString, sentence);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input"));
    // The POSIX calls below take the name as bytes in the file system's encoding.
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
        // does so here.
        QVERIFY(::mkfifo(native.constData(), 0600) == 0);
    } else if (kind == QLatin1String("device")) {
        // A character device like /dev/null, made here: reading one would never end.
        if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP(qPrintable(QStringLiteral("cannot make a device node here (%1): it needs the "
                                            "right to make devices")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    }
    // The guard needs a name: an unnamed temporary would be destroyed at the end of this line and
    // cancel the alarm at once.
    const NoWaitingBeyond guard(10);
    if (reader == QLatin1String("open")) {
        const InputFile input = OpenInputFile(path);
        QVERIFY(!input.file);
        QCOMPARE(input.sentence, sentence);
    } else if (reader == QLatin1String("site file")) {
        const SiteFileResult read = ReadSiteFile(path);
        const auto* error = std::get_if<SiteFileError>(&read);
        // The pointer is null when the result holds a site instead of an error, so this comes
        // before it is used.
        QVERIFY(error);
        QCOMPARE(error->problem, sentence);
        QCOMPARE(error->kind, SiteFileError::Kind::Unreadable);
    } else {
        const HistoryCsvResult read = ReadHistoryCsvFile(path);
        QCOMPARE(read.fatal, HistoryCsvResult::Fatal::Unreadable);
        QCOMPARE(read.fatalText, sentence);
    }
}

void TestInputFile::regularFileReadWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input"));
    // The different last three bytes show that the tail arrives, and not just the right number of
    // equal bytes.
    const QByteArray bytes = QByteArray(200000, 'x') + "end";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    InputFile input = OpenInputFile(path);
    QVERIFY(input.file);
    QCOMPARE(input.size, qint64(bytes.size()));
    QCOMPARE(input.file->readAll(), bytes);
}

void TestInputFile::streamReadToItsEndWithinTheCap_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<qint64>("step");
    QTest::newRow("a byte a read") << qint64(300) << qint64(1000) << qint64(1);
    QTest::newRow("pieces larger than a read") << qint64(200000) << qint64(300000) << qint64(70000);
    QTest::newRow("exactly the cap") << qint64(1000) << qint64(1000) << qint64(7);
    // 1001 bytes come back for a cap of 1000. The extra byte is how a caller tells a stream over
    // the cap from one that fills it exactly.
    QTest::newRow("a byte over the cap") << qint64(1001) << qint64(1000) << qint64(7);
    QTest::newRow("far over the cap, stops at cap + 1")
        << qint64(100000) << qint64(1000) << qint64(64);
    QTest::newRow("empty") << qint64(0) << qint64(1000) << qint64(7);
}

void TestInputFile::streamReadToItsEndWithinTheCap()
{
    QFETCH(qint64, size);
    QFETCH(qint64, cap);
    QFETCH(qint64, step);
    QByteArray bytes(size, Qt::Uninitialized);
    // The letters run in a cycle of 26, so a piece lost or read twice shifts the pattern and shows
    // in the comparison.
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    PiecesDevice in(bytes, step);
    const StreamRead read = ReadToCap(in, cap);
    QVERIFY(read.error.isEmpty());
    // For a stream within the cap, left() returns all the bytes, so one comparison serves both
    // cases; of 100000 bytes with a cap of 1000 it keeps 1001.
    QCOMPARE(read.bytes, bytes.left(cap + 1));
}

QTEST_MAIN(TestInputFile)
#include "tst_inputfile.moc"
