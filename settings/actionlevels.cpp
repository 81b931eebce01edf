#include "settings/actionlevels.h"

#include "model/text/textnumbers.h"
#include "settings/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ombrelix::settings {

namespace {

const QString FileName = QStringLiteral("Sav.txt");
const QString AsideSuffix = QStringLiteral(".bad");
// The desktop entry an install puts beside bin/, which tells an installed copy's folder.
const QString InstalledEntry =
    QStringLiteral("../share/applications/org.ombrelix.Ombrelix.desktop");

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Sign, digits with an optional full stop and fraction (at least one digit in all), optional
// exponent; nothing else. Not finite counts as not a number.
std::optional<double> ItemNumber(const QByteArray& item)
{
    qsizetype i = 0;
    const qsizetype n = item.size();
    if (i < n && (item[i] == '+' || item[i] == '-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && IsDigit(item[i])) {
        ++i;
        ++digits;
    }
    if (i < n && item[i] == '.') {
        ++i;
        while (i < n && IsDigit(item[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (item[i] == 'e' || item[i] == 'E')) {
        ++i;
        if (i < n && (item[i] == '+' || item[i] == '-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < n && IsDigit(item[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double value = item.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

enum class ReadOutcome { Levels, CannotOpen, NoPair };

struct ReadResult {
    ReadOutcome outcome;
    ActionLevels levels;
};

// Reads only a regular file, and never waits: a FIFO, a device or a socket in Sav.txt's place
// counts as unreadable. The type is checked before opening, so no device is ever opened, and
// again on the open file, in case the name was replaced in between.
ReadResult ReadFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {ReadOutcome::CannotOpen, {}};
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {ReadOutcome::CannotOpen, {}};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {ReadOutcome::CannotOpen, {}};
    }
    // One byte more than the cap tells an oversized file from one exactly at the cap.
    QByteArray content(ActionLevelFile::MaxFileBytes + 1, Qt::Uninitialized);
    qsizetype got = 0;
    bool failed = false;
    while (got < content.size()) {
        const ssize_t n = ::read(fd, content.data() + got, std::size_t(content.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    if (failed)
        return {ReadOutcome::CannotOpen, {}};
    content.truncate(got);
    if (content.size() > ActionLevelFile::MaxFileBytes)
        return {ReadOutcome::NoPair, {}};
    if (const auto levels = ActionLevelFile::parse(content))
        return {ReadOutcome::Levels, *levels};
    return {ReadOutcome::NoPair, {}};
}

// Keeps what the user wrote: the unusable file becomes Sav.txt.bad, replacing an older one.
bool MoveAside(const QString& path)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(path).toStdString(),
                            QFile::encodeName(path + AsideSuffix).toStdString(), error);
    return !error;
}

// Writability shown by doing it: permissions bits do not tell about read-only mounts or ACLs.
bool CanWriteIn(const QString& dir)
{
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return false;
    QTemporaryFile probe(dir + QStringLiteral("/.Sav.txt.probe.XXXXXX"));
    return probe.open();
}

} // namespace

QString ActionLevelFile::choosePath(const QString& executableDir, const QString& userConfigDir)
{
    if (!isInstalledCopy(executableDir) && CanWriteIn(executableDir))
        return QDir(executableDir).filePath(FileName);
    if (!userConfigDir.isEmpty())
        QDir().mkpath(userConfigDir);
    return QDir(userConfigDir).filePath(FileName);
}

ActionLevelFile ActionLevelFile::forProgram(const QString& executableDir,
                                            const QString& userConfigDir)
{
    const QString path = choosePath(executableDir, userConfigDir);
    if (executableDir.isEmpty())
        return ActionLevelFile(path);
    const QString beside = QDir(executableDir).filePath(FileName);
    return ActionLevelFile(path, beside == path ? QString() : beside);
}

bool ActionLevelFile::isInstalledCopy(const QString& executableDir)
{
    if (executableDir.isEmpty())
        return false;
    const QFileInfo dir(executableDir);
    const QString real = dir.canonicalFilePath().isEmpty() ? QDir::cleanPath(dir.absoluteFilePath())
                                                           : dir.canonicalFilePath();
    static const QString systemFolders[] = {
        QStringLiteral("/bin"),
        QStringLiteral("/sbin"),
        QStringLiteral("/usr/bin"),
        QStringLiteral("/usr/sbin"),
        QStringLiteral("/usr/games"),
        QStringLiteral("/usr/local/bin"),
        QStringLiteral("/usr/local/sbin"),
        QStringLiteral("/usr/local/games"),
    };
    for (const QString& folder : systemFolders)
        if (real == folder)
            return true;
    for (const char* tree : {"/opt/", "/usr/lib/", "/usr/lib64/", "/usr/libexec/"})
        if (real.startsWith(QLatin1String(tree)))
            return true;
    // The install step puts the desktop entry under the same prefix as the executable.
    return QFileInfo(real).fileName() == QStringLiteral("bin") &&
           QFileInfo::exists(QDir(real).filePath(InstalledEntry));
}

ActionLevelFile::ActionLevelFile(QString path, QString fallbackPath)
    : m_path(std::move(path)), m_fallbackPath(std::move(fallbackPath))
{
}

ActionLevels ActionLevelFile::LoadActionLevels()
{
    if (m_gaveUp)
        return ActionLevels{};
    ReadResult read = ReadFile(m_path);
    if (read.outcome == ReadOutcome::Levels)
        return read.levels;

    const QFileInfo info(m_path);
    const bool present = info.exists() || info.isSymLink();
    if (!present && !m_fallbackPath.isEmpty()) {
        // Read, never moved aside nor copied: it is not the user's file.
        const ReadResult fallback = ReadFile(m_fallbackPath);
        if (fallback.outcome == ReadOutcome::Levels)
            return fallback.levels;
    }
    if (present && !info.isDir() && !MoveAside(m_path)) {
        // Writing the defaults now would destroy the user's text.
        m_gaveUp = true;
        return ActionLevels{};
    }
    if (!SaveActionLevels(ActionLevels{})) {
        m_gaveUp = true;
        return ActionLevels{};
    }
    read = ReadFile(m_path);
    if (read.outcome == ReadOutcome::Levels)
        return read.levels;
    m_gaveUp = true;
    return ActionLevels{};
}

std::optional<ActionLevels> ActionLevelFile::ReadActionLevels() const
{
    const QFileInfo info(m_path);
    const bool present = info.exists() || info.isSymLink();
    const ReadResult read = ReadFile(present || m_fallbackPath.isEmpty() ? m_path : m_fallbackPath);
    if (read.outcome == ReadOutcome::Levels)
        return read.levels;
    return std::nullopt;
}

bool ActionLevelFile::SaveActionLevels(const ActionLevels& levels)
{
    // A record that would not read back (a level not finite, or one that its text rounds
    // beyond the double range) would make the next load throw the file away.
    const QByteArray record = recordBytes(levels);
    if (!parse(record))
        return false;
    // The record is a file: a FIFO or a device in its place (or at the end of its link) is kept
    // aside as the load keeps an unreadable file, never written into.
    const OutputTarget::Kind kind = ResolveOutput(m_path).kind;
    if ((kind == OutputTarget::Kind::Stream || kind == OutputTarget::Kind::Descriptor) &&
        !MoveAside(m_path))
        return false;
    if (!WriteFileAtomically(m_path, record))
        return false;
    // The file is usable again: the next load reads what the user saved.
    m_gaveUp = false;
    return true;
}

QByteArray ActionLevelFile::recordBytes(const ActionLevels& levels)
{
    const QLocale c = QLocale::c();
    return (model::NumberText(levels.mtbe, c) + QLatin1Char(',') + model::NumberText(levels.tba, c))
               .toLatin1() +
           QByteArrayLiteral("\r\n");
}

std::optional<ActionLevels> ActionLevelFile::parse(const QByteArray& content)
{
    std::vector<double> items;
    qsizetype i = 0;
    const qsizetype n = content.size();
    // An editor's UTF-8 byte order mark is not part of the first number.
    if (content.startsWith("\xEF\xBB\xBF"))
        i = 3;
    bool afterComma = false;
    for (;;) {
        // Blanks and line ends before an item are skipped; a comma must be followed by an item.
        while (i < n && (IsBlank(content[i]) || IsLineEnd(content[i])))
            ++i;
        if (i == n && !afterComma)
            break;
        const qsizetype start = i;
        while (i < n && content[i] != ',' && !IsLineEnd(content[i]))
            ++i;
        qsizetype end = i;
        while (end > start && IsBlank(content[end - 1]))
            --end;
        const auto number = ItemNumber(content.mid(start, end - start));
        if (!number)
            return std::nullopt;
        items.push_back(*number);
        afterComma = i < n && content[i] == ',';
        if (afterComma)
            ++i;
    }
    if (items.size() < 2)
        return std::nullopt;
    const std::size_t last = items.size() / 2 * 2 - 2;
    return ActionLevels{items[last], items[last + 1]};
}

QString MtbeCaption(double level, const QLocale& locale)
{
    return QStringLiteral("MTBE (Action Level ") + model::NumberText(level, locale) +
           QStringLiteral(" ppb)");
}

QString TbaCaption(double level, const QLocale& locale)
{
    return QStringLiteral("TBA (Action Level ") + model::NumberText(level, locale) +
           QStringLiteral(" ppb)");
}

} // namespace ombrelix::settings
