#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace ombrelix::ui {

// The one line `ombrelix --version` or `ombrelix --help` (also `-h`) prints before it exits;
// nothing for any other command line, with which the program starts as usual and ignores the
// arguments. args is the whole command line, the program's name first.
std::optional<QString> CommandLineReply(const QStringList& args);
// The site file to open at start-up: the first argument that is no option ("-" first), or the
// one after "--"; nothing when there is none. The other arguments are ignored.
std::optional<QString> SiteFileArgument(const QStringList& args);
// The same for main()'s own arguments, so it can answer before any window system is opened.
std::optional<QString> CommandLineReply(int argc, const char* const* argv);

// The one line the program prints instead of Qt's abort when it has no window system to open:
// no platform named by `-platform` or QT_QPA_PLATFORM, and neither an X nor a Wayland display.
std::optional<QString> MissingDisplayReply(const QStringList& args, const QProcessEnvironment& env);
std::optional<QString> MissingDisplayReply(int argc, const char* const* argv);

} // namespace ombrelix::ui
