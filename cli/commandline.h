#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QIODevice;

namespace ombrelix::cli {

// Where the tool reads and writes: standard input, output and error in the program, buffers in
// the tests.
struct Streams {
    QIODevice& in;
    QIODevice& out;
    QIODevice& err;
    bool errIsTerminal = false;
};

// What the tool takes from its surroundings unless told otherwise.
struct Defaults {
    QString actionLevelPath; // the Sav.txt the window would use
    QDate today;             // the local date
    // The Sav.txt read while the window's own does not exist (an installed copy's folder).
    QString actionLevelFallback;
};

// Exit statuses.
inline constexpr int ExitOk = 0;
inline constexpr int ExitSiteFailed = 1; // a site or row refused or unreadable, an output failed
inline constexpr int ExitUsage = 2;      // a usage error, or a batch CSV that cannot be opened

// The whole tool: args without the program's name.
int RunCommandLine(const QStringList& args, Streams& io, const Defaults& defaults);

QString UsageText();
QString VersionText();

} // namespace ombrelix::cli
