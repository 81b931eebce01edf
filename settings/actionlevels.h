#pragma once

#include <QString>
#include <optional>

class QLocale;

namespace ombrelix::settings {

// The MTBE and TBA action levels in ppb.
struct ActionLevels {
    double mtbe = 70;
    double tba = 100;
    bool operator==(const ActionLevels&) const = default;
};

// The action-level file Sav.txt: one record "MTBE,TBA" with a full stop as decimal separator
// and CR LF. Every operation opens, uses and closes the file within the call.
class ActionLevelFile {
public:
    // The file beside the executable when that folder can be written and is no installed
    // copy's, otherwise in the user's configuration folder; chosen once at start-up and used by
    // every operation after.
    static QString choosePath(const QString& executableDir, const QString& userConfigDir);
    // The program's file as choosePath places it. Where that is the user's file, a readable
    // Sav.txt beside the executable gives the levels until the user's file exists, so levels
    // put there by whoever installed the program hold and are never copied or moved.
    static ActionLevelFile forProgram(const QString& executableDir, const QString& userConfigDir);
    // Whether the executable's folder belongs to an installed copy, which never writes into its
    // own folder, not even as root: a system folder for programs (/usr/bin, /usr/local/bin,
    // anything under /opt), or a bin folder whose prefix holds the program's installed desktop
    // entry (share/applications), as an install into any prefix or staging root leaves it.
    static bool isInstalledCopy(const QString& executableDir);

    explicit ActionLevelFile(QString path, QString fallbackPath = QString());
    const QString& path() const { return m_path; }
    // The file read while path() does not exist; empty when there is none.
    const QString& fallbackPath() const { return m_fallbackPath; }

    // The window's load: reads the file (or, while it does not exist, the fallback) and, when
    // it cannot be read (or yields no pair of numbers, after moving it aside to Sav.txt.bad),
    // writes the defaults and reads again. Only regular files are read, without ever waiting.
    // Always gives usable levels (70 and 100 when nothing else works); never loops.
    ActionLevels LoadActionLevels();
    // The dialog's read: the last complete pair of the file (or the fallback while the file does
    // not exist), nothing when there is none.
    std::optional<ActionLevels> ReadActionLevels() const;
    // Replaces the file atomically by one record; false when it could not be written.
    bool SaveActionLevels(const ActionLevels& levels);

    // The file's bytes for a record: "70,100\r\n" for the defaults.
    static QByteArray recordBytes(const ActionLevels& levels);
    // Every complete pair of the text, last pair wins; nothing when there is no pair.
    static std::optional<ActionLevels> parse(const QByteArray& content);

    // A larger file counts as unreadable, so that no file can slow the start-up down.
    static constexpr qsizetype MaxFileBytes = 64 * 1024;
    // Neither the file nor its recovery worked: the load gives 70 and 100 without touching the
    // file until a save succeeds.
    bool gaveUp() const { return m_gaveUp; }

private:
    QString m_path;
    QString m_fallbackPath;
    bool m_gaveUp = false; // neither folder could be written: work with the defaults
};

// "MTBE (Action Level 70 ppb)" and "TBA (Action Level 100 ppb)" in the locale's number form.
QString MtbeCaption(double level, const QLocale& locale);
QString TbaCaption(double level, const QLocale& locale);

} // namespace ombrelix::settings
