#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace ombrelix::ui {

// The sites opened or saved last, newest first, kept per user in the program's settings.
class RecentFiles {
public:
    static constexpr int MaxFiles = 8;

    // settings outlives this; the list lives under one key of it.
    explicit RecentFiles(QSettings& settings);

    QStringList files() const;
    // Puts the file first (as an absolute path), dropping an older entry of it and the oldest
    // beyond MaxFiles.
    void add(const QString& path);
    void remove(const QString& path);

private:
    void store(const QStringList& files);

    QSettings& m_settings;
};

} // namespace ombrelix::ui
