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
    // The file beside the executable when that folder can be written, otherwise in the user's
    // configuration folder; chosen once at start-up and used by every operation after.
    static QString choosePath(const QString& executableDir, const QString& userConfigDir);

    explicit ActionLevelFile(QString path);
    const QString& path() const { return m_path; }

    // The window's load: reads the file and, when it cannot be read (or yields no pair of
    // numbers, after moving it aside to Sav.txt.bad), writes the defaults and reads again.
    // Always gives usable levels (70 and 100 when nothing else works); never loops.
    ActionLevels LoadActionLevels();
    // The dialog's read: the last complete pair of the file, nothing when there is none.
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
    bool m_gaveUp = false; // neither folder could be written: work with the defaults
};

// "MTBE (Action Level 70 ppb)" and "TBA (Action Level 100 ppb)" in the locale's number form.
QString MtbeCaption(double level, const QLocale& locale);
QString TbaCaption(double level, const QLocale& locale);

} // namespace ombrelix::settings
