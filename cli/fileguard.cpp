/*
 * Tells whether an output would land on a file already registered, by comparing what the names
 * lead to instead of their spelling. addInput only records; addOutput does the checking, against
 * the inputs and outputs held at that moment, so inputs have to be registered before the outputs
 * they must be protected from. Both go through IdentityOf, which asks the file system and leaves
 * the identity unknown when there is nothing to compare. Inputs are scanned with operator==,
 * outputs are found through the hash of KeyOf strings.
 */
#include "cli/fileguard.h"

#include "settings/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace ombrelix::cli {

namespace {

QString Shown(const QString& path, bool input)
{
    if (path == QLatin1String("-"))
        return input ? QStringLiteral("standard input") : QStringLiteral("standard output");
    return path;
}

} // namespace

bool FileGuard::Identity::operator==(const Identity& other) const
{
    // An unknown identity equals nothing, not even another unknown one, so two streams to a
    // terminal do not clash.
    if (!known || !other.known || exists != other.exists)
        return false;
    // Inode numbers repeat across file systems, so the device has to match too.
    return exists ? device == other.device && inode == other.inode : canonical == other.canonical;
}

FileGuard::Identity FileGuard::IdentityOf(const QString& path, int descriptor)
{
    Identity identity;
    struct stat st;
    const bool standard = path == QLatin1String("-");
    if (standard && descriptor < 0)
        return identity;
    // stat follows links, so a link and its target give the same device and inode.
    const int found =
        standard ? ::fstat(descriptor, &st) : ::stat(QFile::encodeName(path).constData(), &st);
    if (found == 0) {
        if (S_ISCHR(st.st_mode))
            return identity;
        identity.known = true;
        identity.exists = true;
        identity.device = st.st_dev;
        identity.inode = st.st_ino;
        return identity;
    }
    // Not there yet (or behind a dangling link): where the writer would create it.
    const settings::OutputTarget target = settings::ResolveOutput(path);
    if (target.kind != settings::OutputTarget::Kind::File || target.exists)
        return identity;
    const QFileInfo info(target.path);
    // canonicalFilePath gives an empty string for a missing file, so only the folder is resolved
    // and the name is appended: with /tmp/l linking to /data, /tmp/l/a.pdf becomes /data/a.pdf.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return identity;
    identity.known = true;
    identity.canonical = QDir(folder).filePath(info.fileName());
    return identity;
}

QString FileGuard::KeyOf(const Identity& identity)
{
    if (!identity.known)
        return {};
    if (identity.exists)
        return QStringLiteral("%1:%2").arg(quint64(identity.device)).arg(quint64(identity.inode));
    // The leading slash keeps the two kinds of key apart: "2049:77" starts with a digit,
    // "//data/a.pdf" never does.
    return u'/' + identity.canonical;
}

void FileGuard::addInput(const QString& path, int stdinDescriptor)
{
    m_inputs.push_back({Shown(path, true), {}, IdentityOf(path, stdinDescriptor)});
}

std::optional<QString> FileGuard::addOutput(const QString& path, const QString& option,
                                            int stdoutDescriptor)
{
    Entry entry{Shown(path, false), option, IdentityOf(path, stdoutDescriptor)};
    const QString named =
        option.isEmpty() ? entry.shown : QStringLiteral("%1 %2").arg(option, entry.shown);
    if (path != QLatin1String("-")) {
        const settings::OutputTarget target = settings::ResolveOutput(path);
        if (target.kind == settings::OutputTarget::Kind::Refused)
            return QStringLiteral("%1 is not a file to write: %2").arg(named, target.reason);
    }
    for (const Entry& input : m_inputs) {
        if (input.identity == entry.identity)
            return input.shown == entry.shown
                       ? QStringLiteral("%1 is the input; not writing over it").arg(named)
                       : QStringLiteral("%1 is the input %2; not writing over it")
                             .arg(named, input.shown);
    }
    // Looked up by key: a batch registers one report per row.
    const QString key = KeyOf(entry.identity);
    // An unknown identity has an empty key and is not recorded, so /dev/null can be given for
    // several outputs.
    if (!key.isEmpty()) {
        if (const auto found = m_outputKeys.constFind(key); found != m_outputKeys.constEnd()) {
            const Entry& output = m_outputs[*found];
            const QString other = output.option.isEmpty()
                                      ? output.shown
                                      : QStringLiteral("%1 %2").arg(output.option, output.shown);
            return QStringLiteral("%1 is the same file as %2; one file cannot hold both")
                .arg(named, other);
        }
        // The size before the push is the index the new entry gets. Refused outputs have returned
        // by now and leave no trace.
        m_outputKeys.insert(key, m_outputs.size());
        m_outputs.push_back(std::move(entry));
    }
    return std::nullopt;
}

} // namespace ombrelix::cli
