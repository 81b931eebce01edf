#pragma once

#include <QString>
#include <QTemporaryFile>
#include <memory>

namespace ombrelix::cli {

// A file the tool writes: made aside in the same folder and renamed to its name only once it is
// complete, so that a failure or an interruption never leaves half a file under the name. The
// rename replaces a symbolic link itself rather than writing through it.
class OutputFile {
public:
    enum class Existing { Replace, Refuse };
    OutputFile(QString path, Existing existing);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the file aside; false (and the reason in error()) when it cannot be made, or when
    // the name is taken and replacing is refused.
    bool open();
    QIODevice& device();
    // Where the file is being written, for writers that open it by name.
    QString temporaryPath() const;
    // Flushes, syncs and renames; after a failure nothing is left behind.
    bool commit();
    const QString& error() const { return m_error; }

private:
    QString m_path;
    Existing m_existing;
    std::unique_ptr<QTemporaryFile> m_file;
    QString m_error;
};

// Whether two paths name the same existing file (through links too).
bool SameFile(const QString& a, const QString& b);
// Whether something (a file, a folder, a dangling link) already has this name.
bool NameTaken(const QString& path);

} // namespace ombrelix::cli
