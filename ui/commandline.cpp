/*
 * Answers what can be settled from the arguments alone: a text to print for an option, or the site
 * file to open. The argv form decodes each argument from the local 8-bit encoding and hands the
 * list to the other form. Scans start at index 1 because index 0 holds the program's name.
 */
#include "ui/commandline.h"

#include "ombrelix/version.h"

namespace ombrelix::ui {

std::optional<QString> CommandLineReply(const QStringList& args)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--version"))
            return QStringLiteral("Ombrelix " OMBRELIX_VERSION);
        if (args[i] == QLatin1String("--help"))
            return QStringLiteral("Usage: ombrelix [FILE.ombrelix] [--version | --help]; without "
                                  "the options it opens the MTBE and TBA plume calculator's "
                                  "window, with the site FILE when one is named");
    }
    return std::nullopt;
}

std::optional<QString> SiteFileArgument(const QStringList& args)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        // What follows "--" is taken as it stands, so "-- -a.ombrelix" names the file
        // "-a.ombrelix".
        if (args[i] == QLatin1String("--"))
            return i + 1 < args.size() ? std::optional<QString>(args[i + 1]) : std::nullopt;
        if (!args[i].isEmpty() && !args[i].startsWith(QLatin1Char('-')))
            return args[i];
    }
    return std::nullopt;
}

std::optional<QString> CommandLineReply(int argc, const char* const* argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return CommandLineReply(args);
}

} // namespace ombrelix::ui
