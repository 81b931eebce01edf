#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

class QIODevice;

// Named input files and input streams, read the same way by every reader (site files, tables of
// wells, histories): a name is opened without ever waiting and read only when it is a regular
// file; a stream is read to its end, never further than a cap.

namespace ombrelix::model {

struct InputFile {
    enum class Problem { None, Missing, NotRegular, Folder, Unreadable };
    // The open file, positioned at its start; null when there is a problem.
    std::unique_ptr<QFile> file;
    Problem problem = Problem::None;
    // One sentence on the problem: "It is not a regular file.", "The file does not exist."...
    QString sentence;
    qint64 size = 0; // the file's size when it was opened
};

// Opens a named input without blocking (a FIFO or a device put under that name would hold the
// open, or never end) and checks the open file itself, so no name swapped in between is read.
InputFile OpenInputFile(const QString& path);

struct StreamRead {
    QByteArray bytes; // at most cap + 1: more than cap means the input is larger
    QString error;    // the system's words when reading failed
};

// Reads a stream (standard input, a pipe) to its end, however it hands its bytes over, and
// stops after cap + 1 bytes so that an endless or huge input is told apart without reading it.
StreamRead ReadToCap(QIODevice& in, qint64 cap);

} // namespace ombrelix::model
