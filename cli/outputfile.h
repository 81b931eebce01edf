#pragma once

#include "settings/atomicfile.h"

#include <QString>
#include <optional>

namespace ombrelix::cli {

// A file the tool writes, through the program's one atomic writer: a regular file appears whole
// under its name or not at all, a symbolic link is followed to its target, a descriptor, a
// character device or a FIFO is written in place, and a folder, a block device or a socket is
// refused. The errors name the file and give the system's words.
class OutputFile {
public:
    enum class Existing { Replace, Refuse };
    OutputFile(QString path, Existing existing);

    // False (and the reason in error()) when it cannot be written, or when the name is taken
    // and replacing is refused.
    bool open();
    QIODevice& device() { return m_file.device(); }
    // Writes out, syncs and renames; after a failure nothing is left behind.
    bool commit();
    const QString& error() const { return m_error; }
    // The output is of a kind never written (a usage error).
    bool refused() const { return m_file.refused(); }

private:
    void describeFailure();

    QString m_path;
    settings::AtomicFile m_file;
    QString m_error;
};

// Writes bytes as a whole file, replacing an older one (refused: as OutputFile::refused).
std::optional<QString> WriteWholeFile(const QString& path, const QByteArray& bytes,
                                      bool replace = true, bool* refused = nullptr);

} // namespace ombrelix::cli
