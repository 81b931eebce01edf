/*
 * Keeps a list of file paths in QSettings. Nothing is cached: add and remove read the list through
 * files(), change it and write it back whole through store().
 */
#include "ui/shell/recentfiles.h"

#include <QFileInfo>
#include <QSettings>

namespace ombrelix::ui {

namespace {

const QString Key = QStringLiteral("recentFiles");

QString Absolute(const QString& path)
{
    // The file need not exist; a relative path is taken from the current directory.
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

RecentFiles::RecentFiles(QSettings& settings) : m_settings(settings) {}

QStringList RecentFiles::files() const
{
    QStringList files;
    // Whatever another version or a hand edit left there: texts only, no repeats, at most eight.
    for (const QString& file : m_settings.value(Key).toStringList()) {
        if (!file.isEmpty() && !files.contains(file) && files.size() < MaxFiles)
            files << file;
    }
    return files;
}

void RecentFiles::add(const QString& path)
{
    QStringList list = files();
    const QString file = Absolute(path);
    // Taken out first, so a known path moves up: adding B to A, B gives B, A.
    list.removeAll(file);
    list.prepend(file);
    while (list.size() > MaxFiles)
        list.removeLast();
    store(list);
}

void RecentFiles::remove(const QString& path)
{
    QStringList list = files();
    list.removeAll(Absolute(path));
    store(list);
}

void RecentFiles::store(const QStringList& files)
{
    m_settings.setValue(Key, files);
    m_settings.sync();
}

} // namespace ombrelix::ui
