#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace ombrelix::cli {

// The files one invocation reads and writes, so that no output is written over an input and no
// two outputs are one file. A file that exists is known by its device and inode (through links,
// and standard input and output by their descriptors); a name not taken yet by its canonical
// folder and its name, after its links. Character devices (a terminal, /dev/null) take any number
// of streams and are never a clash.
class FileGuard {
public:
    // A file read: a name, or "-" with the descriptor of standard input (-1 when it is none).
    void addInput(const QString& path, int stdinDescriptor = -1);
    // An output about to be written, by its name as given ("-" with the descriptor of standard
    // output), and the option that names it, for the message. The reason it must not be
    // written (an input, another output, or a folder, block device or socket), or nothing; an
    // accepted output is kept, so later outputs are checked against it. Every writer of the tool
    // registers its files here, map sidecar files included.
    std::optional<QString> addOutput(const QString& path, const QString& option = {},
                                     int stdoutDescriptor = -1);

private:
    struct Identity {
        bool known = false; // false: nothing to compare (a device, or a name that cannot be seen)
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        QString canonical; // a new file's canonical path
        bool operator==(const Identity& other) const;
    };
    struct Entry {
        QString shown;
        QString option;
        Identity identity;
    };
    static Identity IdentityOf(const QString& path, int descriptor);
    // A file that exists as "device:inode", a new one as "/" and its canonical path; empty for
    // nothing to compare.
    static QString KeyOf(const Identity& identity);

    QList<Entry> m_inputs;
    QList<Entry> m_outputs;
    QHash<QString, qsizetype> m_outputKeys;
};

} // namespace ombrelix::cli
