/*
 * Works out from the arguments and the environment what the program has to say or open, without
 * printing or opening anything itself. The argument scans start at index 1 because the first entry
 * is the program's name. An empty optional means no reply or no site file. The argc/argv forms
 * need no QGuiApplication object, so they can run before one exists.
 */
#include "ui/shell/commandline.h"

#include "ombrelix/version.h"

namespace ombrelix::ui {

namespace {

QStringList ArgumentList(int argc, const char* const* argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

} // namespace

std::optional<QString> CommandLineReply(const QStringList& args)
{
    // The first option found decides: --version --help answers with the version.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--version"))
            return QStringLiteral("Ombrelix " OMBRELIX_VERSION);
        if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h"))
            return QStringLiteral("Usage: ombrelix [FILE.ombrelix] [-h | --help | --version]; "
                                  "without the options it opens the MTBE and TBA plume "
                                  "calculator's window, with the site FILE when one is named");
    }
    return std::nullopt;
}

std::optional<QString> SiteFileArgument(const QStringList& args)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        // The argument after -- is taken even when it begins with a dash; a -- at the end names no
        // file.
        if (args[i] == QLatin1String("--"))
            return i + 1 < args.size() ? std::optional<QString>(args[i + 1]) : std::nullopt;
        // An option's separate value has no dash: with -platform offscreen still in the list this
        // returns offscreen, so Qt's own options have to be removed beforehand.
        if (!args[i].isEmpty() && !args[i].startsWith(QLatin1Char('-')))
            return args[i];
    }
    return std::nullopt;
}

std::optional<QString> CommandLineReply(int argc, const char* const* argv)
{
    return CommandLineReply(ArgumentList(argc, argv));
}

std::optional<QString> MissingDisplayReply(const QStringList& args, const QProcessEnvironment& env)
{
    // Qt takes its own options with one dash or two; a platform named there is Qt's to judge.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-platform") || args[i] == QLatin1String("--platform"))
            return std::nullopt;
    }
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        // A variable that is set but empty counts as unset.
        if (!env.value(QString::fromLatin1(name)).isEmpty())
            return std::nullopt;
    }
    return QStringLiteral("ombrelix: needs a graphical display, and neither DISPLAY nor "
                          "WAYLAND_DISPLAY is set (start it in a desktop session or under "
                          "xvfb-run)");
}

std::optional<QString> MissingDisplayReply(int argc, const char* const* argv)
{
    return MissingDisplayReply(ArgumentList(argc, argv), QProcessEnvironment::systemEnvironment());
}

} // namespace ombrelix::ui
