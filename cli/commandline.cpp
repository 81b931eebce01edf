/*
 * Turns an argument list into one of four commands, run, batch, trend or validate, carries it out
 * and returns the exit status. ParseArguments fills an Options or gives a usage error,
 * CheckOptions then refuses what the command does not take, and only after both does a command
 * function start, so each can count on the number of files it needs. Results go to io.out, or to
 * batch's -o file, and remarks to io.err, which keeps piped results readable by other programs.
 * Run and Batch tell a FileGuard what they read and write before they write it. Batch alone
 * spreads its work over threads, and still reads and writes its rows in order on the calling
 * thread.
 */
#include "cli/commandline.h"

#include "cli/batchcolumns.h"
#include "cli/fileguard.h"
#include "cli/filenames.h"
#include "cli/idset.h"
#include "cli/outputfile.h"
#include "cli/siterun.h"
#include "cli/trendcommand.h"
#include "cli/uncertaintyrun.h"
#include "geo/crs.h"
#include "geo/shapefile.h"
#include "model/files/csvreader.h"
#include "model/files/inputfile.h"
#include "model/history/historycsv.h"
#include "ombrelix/version.h"
#include "settings/actionlevels.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <variant>

namespace ombrelix::cli {

using settings::ActionLevelFile;
using settings::ActionLevels;

namespace {

// The default differs by command (text for run and trend, csv for batch), so Options keeps the
// format optional and each command fills in its own.
enum class Format { Text, Json, Csv };

// The command line as typed, before any default is applied. An empty string or an empty optional
// means the option was not given, and CheckOptions needs that difference to refuse an option a
// command does not take even when its value equals the default.
struct Options {
    QString command;
    QStringList files;
    std::optional<Format> format;
    QString pdf;
    bool charts = false;
    bool filing = false;
    QString geojson;
    QString curvesCsv;
    QString shapefile;
    QString kml;
    // Held in the form geo::NormalisedCrsChoice gives, not as typed.
    std::optional<QString> crs;
    std::optional<model::CeaBoundary> boundary;
    bool allShapes = false;
    QString pdfDir;
    QString output;
    std::optional<QDate> today;
    // Levels given here win over the saved ones, and SettingsFor then leaves the levels file
    // unread.
    std::optional<ActionLevels> levels;
    bool force = false;
    bool spreadsheetSafe = false;
    std::optional<model::UnitSystem> units;
    bool help = false;
    // trend's own
    std::optional<QString> well;
    std::optional<model::Contaminant> contaminant;
    bool uncertainty = false;
    // From 1 to model::MaxDraws once parsed; empty leaves the choice to the uncertainty run.
    std::optional<int> draws;
    std::optional<std::uint64_t> seed;
    // From 1 to 1024 once parsed; empty means DefaultJobs().
    std::optional<int> jobs;
};

// The text of a mistake in the command line. The checks return it in an optional, where nothing
// means no objection, and RunCommandLine turns it into a message and ExitUsage.
struct UsageError {
    QString text;
};

void Write(QIODevice& device, const QString& text)
{
    device.write(text.toUtf8());
}

// Adds the program's name and the line end, so callers pass a bare sentence. It writes to io.err,
// never among the results.
void Diagnose(Streams& io, const QString& text)
{
    Write(io.err, QStringLiteral("ombrelix-cli: ") + text + u'\n');
}

// Matches lower-case names exactly; anything else, "JSON" included, gives nothing, which the
// caller reports with the text as typed.
std::optional<Format> FormatNamed(const QString& name)
{
    if (name == QLatin1String("text"))
        return Format::Text;
    if (name == QLatin1String("json"))
        return Format::Json;
    if (name == QLatin1String("csv"))
        return Format::Csv;
    return std::nullopt;
}

// Options as "--name value" or "--name=value"; "--" ends them, and "-" is a file (standard
// input or output).
std::variant<Options, UsageError> ParseArguments(const QStringList& args)
{
    Options options;
    // Set by "--" and not cleared again: from there on an argument is a file even if it starts
    // with a dash, as in "run -- -odd.ombrelix".
    bool onlyFiles = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // A lone "-" has to be tested before the dash rule, or it would be looked up as an option
        // and refused.
        if (onlyFiles || arg == QLatin1String("-") || !arg.startsWith(u'-')) {
            // The first bare word is the command and the later ones are files. After "--" even the
            // first word is a file, so "-- run" leaves the command empty and ends as "no command
            // given".
            if (options.command.isEmpty() && !onlyFiles)
                options.command = arg;
            else
                options.files << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            onlyFiles = true;
            continue;
        }
        QString name = arg;
        std::optional<QString> inlineValue;
        // Splits at the first "=" only, so "--pdf=a=b.pdf" has the value "a=b.pdf". Short options
        // are not split: "-o=x" stays whole and is reported as unknown.
        if (const qsizetype eq = arg.indexOf(u'='); arg.startsWith(QLatin1String("--")) && eq > 0) {
            name = arg.left(eq);
            inlineValue = arg.mid(eq + 1);
        }
        // Gives the inline value if there was one, else moves the loop's own index on to the next
        // argument, so it may be called only once per option. The next argument is taken whatever
        // it starts with, which is what lets "-o -" name standard output.
        auto value = [&]() -> std::optional<QString> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        // For options that are just on or off: "--force=yes" is an error, since ignoring the value
        // would make "--force=no" switch it on.
        auto flag = [&](bool& target) -> std::optional<UsageError> {
            if (inlineValue)
                return UsageError{QStringLiteral("%1 takes no value").arg(name)};
            target = true;
            return std::nullopt;
        };
        // An empty value counts as missing, so "--pdf=" is refused. It has to be, because an empty
        // string in Options stands for an option that was not given. The target is left alone on
        // an error.
        auto needValue = [&](QString& target) -> std::optional<UsageError> {
            const std::optional<QString> v = value();
            if (!v || v->isEmpty())
                return UsageError{QStringLiteral("%1 needs a value").arg(name)};
            target = *v;
            return std::nullopt;
        };
        std::optional<UsageError> error;
        QString text;
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            error = flag(options.help);
        } else if (name == QLatin1String("--version")) {
            // Stored as if it were the command, replacing one already read. RunCommandLine answers
            // it before the options are checked, so no files are needed.
            options.command = QStringLiteral("--version");
        } else if (name == QLatin1String("--force")) {
            error = flag(options.force);
        } else if (name == QLatin1String("--spreadsheet-safe")) {
            error = flag(options.spreadsheetSafe);
        } else if (name == QLatin1String("--units")) {
            // The assignment inside the test keeps the error and asks about it at once: the value
            // is interpreted only when there is one. The options below that take a value follow
            // the same pattern.
            if (!(error = needValue(text))) {
                options.units = model::UnitSystemFromName(text);
                if (!options.units)
                    error = UsageError{
                        QStringLiteral("--units takes us or metric, not \"%1\"").arg(text)};
            }
        } else if (name == QLatin1String("--format")) {
            if (!(error = needValue(text))) {
                options.format = FormatNamed(text);
                if (!options.format)
                    error = UsageError{
                        QStringLiteral("--format takes text, json or csv, not \"%1\"").arg(text)};
            }
        } else if (name == QLatin1String("--uncertainty")) {
            error = flag(options.uncertainty);
        } else if (name == QLatin1String("--draws") || name == QLatin1String("--jobs")) {
            // Both options take a whole number from 1 up and differ only in the upper bound and in
            // the field they fill. With --jobs, 0 and 1025 are refused while 1 and 1024 pass.
            const bool draws = name == QLatin1String("--draws");
            if (!(error = needValue(text))) {
                bool ok = false;
                const int n = text.toInt(&ok);
                const int most = draws ? model::MaxDraws : 1024;
                if (!ok || n < 1 || n > most)
                    error = UsageError{QStringLiteral("%1 takes a whole number from 1 to %2, not "
                                                      "\"%3\"")
                                           .arg(name)
                                           .arg(most)
                                           .arg(text)};
                (draws ? options.draws : options.jobs) = n;
            }
        } else if (name == QLatin1String("--seed")) {
            if (!(error = needValue(text))) {
                bool ok = false;
                options.seed = text.toULongLong(&ok);
                // The conversion alone would skip leading spaces, so the first character must be a
                // digit as well. Reading text[0] relies on needValue having refused an empty
                // value, and the seed can be dereferenced because the line above has just filled
                // it.
                if (!ok || !text[0].isDigit() || *options.seed > model::MaxUncertaintySeed)
                    error = UsageError{
                        QStringLiteral("--seed takes a whole number from 0 to %1, not \"%2\"")
                            .arg(model::MaxUncertaintySeed)
                            .arg(text)};
            }
        } else if (name == QLatin1String("--pdf")) {
            error = needValue(options.pdf);
        } else if (name == QLatin1String("--charts")) {
            error = flag(options.charts);
        } else if (name == QLatin1String("--filing")) {
            error = flag(options.filing);
        } else if (name == QLatin1String("--geojson")) {
            error = needValue(options.geojson);
        } else if (name == QLatin1String("--curves-csv")) {
            error = needValue(options.curvesCsv);
        } else if (name == QLatin1String("--shapefile")) {
            if (!(error = needValue(options.shapefile))) {
                // Checked while parsing, so that an unusable name ends as a usage error before any
                // site is read.
                if (const auto problem = geo::ShapefileNameProblem(options.shapefile))
                    error = UsageError{QStringLiteral("--shapefile: %1").arg(*problem)};
            }
        } else if (name == QLatin1String("--kml")) {
            error = needValue(options.kml);
        } else if (name == QLatin1String("--crs")) {
            if (!(error = needValue(text))) {
                // The reason is worked out by the geo code and quoted after the general rule, so
                // the user sees both what is taken and what was wrong with this value.
                if (const auto problem = geo::CrsChoiceProblem(text))
                    error = UsageError{QStringLiteral("--crs takes EPSG:N (a two-dimensional "
                                                      "projected or geographic system) or utm: %1")
                                           .arg(*problem)};
                options.crs = geo::NormalisedCrsChoice(text);
            }
        } else if (name == QLatin1String("--boundary")) {
            if (!(error = needValue(text))) {
                options.boundary = model::ShapeKindNamed(text);
                if (!options.boundary)
                    error = UsageError{
                        QStringLiteral("--boundary takes cea, envelope or reported, not \"%1\"")
                            .arg(text)};
            }
        } else if (name == QLatin1String("--all-shapes")) {
            error = flag(options.allShapes);
        } else if (name == QLatin1String("--pdf-dir")) {
            error = needValue(options.pdfDir);
        } else if (name == QLatin1String("-o") || name == QLatin1String("--output")) {
            error = needValue(options.output);
        } else if (name == QLatin1String("--today")) {
            if (!(error = needValue(text))) {
                // A date that fits the pattern but is not in the calendar, such as 2023-02-30,
                // also comes back invalid and is refused.
                const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
                if (!date.isValid())
                    error = UsageError{
                        QStringLiteral("--today takes a date as YYYY-MM-DD, not \"%1\"").arg(text)};
                options.today = date;
            }
        } else if (name == QLatin1String("--well")) {
            if (!(error = needValue(text)))
                options.well = text.trimmed();
        } else if (name == QLatin1String("--contaminant")) {
            if (!(error = needValue(text))) {
                // Matched in any case, unlike the values of --format: "mtbe" and "MTBE" are the
                // same.
                if (text.compare(QLatin1String("MTBE"), Qt::CaseInsensitive) == 0)
                    options.contaminant = model::Contaminant::Mtbe;
                else if (text.compare(QLatin1String("TBA"), Qt::CaseInsensitive) == 0)
                    options.contaminant = model::Contaminant::Tba;
                else
                    error = UsageError{
                        QStringLiteral("--contaminant takes MTBE or TBA, not \"%1\"").arg(text)};
            }
        } else if (name == QLatin1String("--action-levels")) {
            if (!(error = needValue(text))) {
                // The same grammar as the settings file, one pair only.
                options.levels = ActionLevelFile::parse(text.toUtf8());
                if (!options.levels || text.count(u',') != 1)
                    error = UsageError{QStringLiteral("--action-levels takes MTBE,TBA in ppb, "
                                                      "such as 70,100, not \"%1\"")
                                           .arg(text)};
            }
        } else {
            error = UsageError{QStringLiteral("unknown option %1").arg(name)};
        }
        // Stops at the first mistake. An option may already have been filled from the refused
        // text, but only the error is returned, so that value goes no further.
        if (error)
            return *error;
    }
    return options;
}

// The first map-file option given (only run writes map files), or nothing.
QByteArray MapOptionGiven(const Options& o)
{
    // The order of these tests decides which option is named when several were given: "--kml"
    // before "--all-shapes", whatever their order on the command line.
    if (!o.shapefile.isEmpty())
        return "--shapefile";
    if (!o.kml.isEmpty())
        return "--kml";
    if (o.crs)
        return "--crs";
    if (o.boundary)
        return "--boundary";
    if (o.allShapes)
        return "--all-shapes";
    return {};
}

// Takes its turn after CheckOptions has dealt with --draws and --seed, and its answer is final:
// none of the later checks there run for trend.
std::optional<UsageError> CheckTrendOptions(const Options& o)
{
    const std::pair<bool, const char*> others[] = {
        {!o.pdf.isEmpty(), "--pdf"},
        {o.charts, "--charts"},
        {!o.geojson.isEmpty(), "--geojson"},
        {!o.curvesCsv.isEmpty(), "--curves-csv"},
        {!MapOptionGiven(o).isEmpty(), MapOptionGiven(o).constData()},
        {!o.pdfDir.isEmpty(), "--pdf-dir"},
        {!o.output.isEmpty(), "-o"},
        {o.today.has_value(), "--today"},
        {o.force, "--force"},
        {o.uncertainty, "--uncertainty"},
        {o.jobs.has_value(), "--jobs"},
        {o.units.has_value(), "--units"},
    };
    // Reports one option at a time, the first in the table's order.
    for (const auto& [given, option] : others) {
        if (given)
            return UsageError{
                QStringLiteral("%1 is not an option of trend").arg(QLatin1String(option))};
    }
    // An unset format compares unequal to Csv, so --spreadsheet-safe without --format is refused
    // too; trend would then write text.
    if (o.spreadsheetSafe && o.format != Format::Csv)
        return UsageError{
            QStringLiteral("--spreadsheet-safe is for CSV results: give --format csv")};
    // Trend reads files.first(), and this test is what guarantees that there is one.
    if (o.files.size() != 1)
        return UsageError{
            QStringLiteral("trend reads one history CSV file (or - for standard input)")};
    return std::nullopt;
}

// Refuses options that do not belong to the command.
std::optional<UsageError> CheckOptions(const Options& o)
{
    // Gives an error when the option was given and nothing otherwise. Joined by || with the
    // assignment to e, the calls stop at the first option given and leave its error in e to be
    // returned.
    auto notWith = [&](bool given, const char* option) -> std::optional<UsageError> {
        if (given)
            return UsageError{
                QStringLiteral("%1 is not an option of %2").arg(QLatin1String(option), o.command)};
        return std::nullopt;
    };
    std::optional<UsageError> e;
    // Comes before the split by command, so a stray --draws or --seed is refused everywhere. When
    // both were given, --draws is the one named.
    if (!o.uncertainty && (o.draws || o.seed))
        return UsageError{QStringLiteral("%1 is for the uncertainty's draws: give --uncertainty")
                              .arg(o.draws ? QStringLiteral("--draws") : QStringLiteral("--seed"))};
    // Both belong to trend alone, so one test serves the other three commands.
    if (o.command != QLatin1String("trend") &&
        ((e = notWith(o.well.has_value(), "--well")) ||
         (e = notWith(o.contaminant.has_value(), "--contaminant"))))
        return e;
    if (o.command == QLatin1String("trend"))
        return CheckTrendOptions(o);
    if (o.command == QLatin1String("run")) {
        if ((e = notWith(o.jobs.has_value(), "--jobs")))
            return e;
        if ((e = notWith(!o.pdfDir.isEmpty(), "--pdf-dir")) ||
            (e = notWith(!o.output.isEmpty(), "-o")))
            return e;
        if (o.files.isEmpty())
            return UsageError{QStringLiteral("run needs at least one site file")};
        // Each option that names a file for a single site is held by pointer, so the loop below
        // can test its value and name it in the message.
        const std::pair<const QString*, const char*> perSite[] = {{&o.pdf, "--pdf"},
                                                                  {&o.geojson, "--geojson"},
                                                                  {&o.curvesCsv, "--curves-csv"},
                                                                  {&o.shapefile, "--shapefile"},
                                                                  {&o.kml, "--kml"}};
        for (const auto& [value, option] : perSite) {
            // With two sites and one --pdf, the second report would go to the same file as the
            // first.
            if (!value->isEmpty() && o.files.size() != 1)
                return UsageError{QStringLiteral("%1 writes a file of one site; name one site file")
                                      .arg(QLatin1String(option))};
            // Standard output already carries the results, so these files cannot go there.
            if (*value == QLatin1String("-"))
                return UsageError{
                    QStringLiteral("%1 needs a file name").arg(QLatin1String(option))};
        }
        if (o.charts && o.pdf.isEmpty())
            return UsageError{QStringLiteral("--charts adds a page to the report: give --pdf")};
        if (o.filing && o.pdf.isEmpty())
            return UsageError{QStringLiteral("--filing makes the report a filing: give --pdf")};
        if (o.crs && o.shapefile.isEmpty())
            return UsageError{
                QStringLiteral("--crs sets the shapefile's coordinate system: give --shapefile")};
        if (o.allShapes && o.shapefile.isEmpty() && o.kml.isEmpty())
            return UsageError{QStringLiteral("--all-shapes adds shapes to the shapefile and the "
                                             "KML: give --shapefile or --kml")};
        // --geojson is enough here but not for --all-shapes above, which only adds to the
        // shapefile and the KML.
        if (o.boundary && o.shapefile.isEmpty() && o.kml.isEmpty() && o.geojson.isEmpty())
            return UsageError{QStringLiteral("--boundary chooses the shape a map files: give "
                                             "--shapefile, --kml or --geojson")};
        // Run writes text unless told otherwise, so CSV has to be asked for by name.
        if (o.spreadsheetSafe && o.format != Format::Csv)
            return UsageError{
                QStringLiteral("--spreadsheet-safe is for CSV results: give --format csv")};
    } else if (o.command == QLatin1String("batch")) {
        if ((e = notWith(!o.pdf.isEmpty(), "--pdf")) || (e = notWith(o.charts, "--charts")) ||
            (e = notWith(o.filing, "--filing")) ||
            (e = notWith(!o.geojson.isEmpty(), "--geojson")) ||
            (e = notWith(!o.curvesCsv.isEmpty(), "--curves-csv")) ||
            (e = notWith(!MapOptionGiven(o).isEmpty(), MapOptionGiven(o).constData())))
            return e;
        // Only text asked for by name is refused. An unset format passes and becomes CSV in Batch.
        if (o.format == Format::Text)
            return UsageError{QStringLiteral("batch writes csv or json")};
        // Batch's default is CSV, so unlike run it takes --spreadsheet-safe without --format, and
        // only json conflicts.
        if (o.spreadsheetSafe && o.format == Format::Json)
            return UsageError{QStringLiteral("--spreadsheet-safe is for CSV results, not json")};
        // Batch takes files.first() without looking, so the count is settled here.
        if (o.files.size() != 1)
            return UsageError{QStringLiteral("batch reads one CSV file (or - for standard input)")};
    } else if (o.command == QLatin1String("validate")) {
        // Validate only reports problems, so options that shape, place or compute results have no
        // meaning for it.
        if ((e = notWith(!o.pdf.isEmpty(), "--pdf")) || (e = notWith(o.charts, "--charts")) ||
            (e = notWith(o.filing, "--filing")) ||
            (e = notWith(!o.geojson.isEmpty(), "--geojson")) ||
            (e = notWith(!o.curvesCsv.isEmpty(), "--curves-csv")) ||
            (e = notWith(!MapOptionGiven(o).isEmpty(), MapOptionGiven(o).constData())) ||
            (e = notWith(!o.pdfDir.isEmpty(), "--pdf-dir")) ||
            (e = notWith(!o.output.isEmpty(), "-o")) ||
            (e = notWith(o.format.has_value(), "--format")) ||
            (e = notWith(o.today.has_value(), "--today")) ||
            (e = notWith(o.levels.has_value(), "--action-levels")) ||
            (e = notWith(o.force, "--force")) ||
            (e = notWith(o.spreadsheetSafe, "--spreadsheet-safe")) ||
            (e = notWith(o.uncertainty, "--uncertainty")) ||
            (e = notWith(o.jobs.has_value(), "--jobs")) ||
            (e = notWith(o.units.has_value(), "--units")))
            return e;
        if (o.files.isEmpty())
            return UsageError{QStringLiteral("validate needs at least one file")};
    }
    // A stream is read to its end once: a second - would be read as an empty file.
    if (o.files.count(QStringLiteral("-")) > 1)
        return UsageError{QStringLiteral("- (standard input) can be read only once; name it once")};
    return std::nullopt;
}

// Finds the action levels in this order: --action-levels, the saved file, its fallback, then the
// built-in pair. A saved file that cannot be used costs a remark on standard error, not the run.
RunSettings SettingsFor(const Options& o, const Defaults& defaults, Streams& io)
{
    RunSettings settings;
    settings.today = o.today.value_or(defaults.today);
    settings.units = o.units.value_or(model::UnitSystem::UsCustomary);
    // Returns before the saved file is touched, so a damaged one draws no remark when its levels
    // would not be used.
    if (o.levels) {
        settings.mtbeLevel = o.levels->mtbe;
        settings.tbaLevel = o.levels->tba;
        return settings;
    }
    // Read only: the window would repair a bad file, the tool leaves it as it is.
    const ActionLevelFile file(defaults.actionLevelPath, defaults.actionLevelFallback);
    const ActionLevels levels = [&] {
        if (const std::optional<ActionLevels> read = file.ReadActionLevels())
            return *read;
        // Picks the file to name in the remark: the first path if something is there or if there
        // is no fallback, otherwise the fallback.
        const QString used = QFileInfo::exists(file.path()) || file.fallbackPath().isEmpty()
                                 ? file.path()
                                 : file.fallbackPath();
        // Told by its name only: a FIFO or a device there is never opened.
        const QFileInfo info(used);
        // When neither test holds, nothing exists at that path and the defaults apply without a
        // word, as for someone who has not saved any levels. The pair 70,100 is spelled out in
        // both messages, so a change to the ActionLevels defaults has to be made here too.
        if (info.exists() && !info.isFile())
            Diagnose(io, QStringLiteral("%1 is not a regular file; using 70,100").arg(used));
        else if (info.exists())
            Diagnose(io, QStringLiteral("%1 holds no action levels; using 70,100").arg(used));
        return ActionLevels{};
    }();
    settings.mtbeLevel = levels.mtbe;
    settings.tbaLevel = levels.tba;
    return settings;
}

// Goes by the ending in any case, so "WELLS.CSV" counts. Validate uses it to choose between a
// table and a site file.
bool IsCsvName(const QString& path)
{
    return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}

// A named input file opened without waiting, or null for standard input ("-"); a FIFO, a device
// or a folder is refused with the reason (and, where asked, whether it was a FIFO or a device).
std::unique_ptr<QIODevice> OpenInput(const QString& path, QString& error,
                                     bool* notARegularFile = nullptr)
{
    // A null result means standard input only while error is still empty, so callers pass in an
    // empty string and test that, not the pointer.
    if (path == QLatin1String("-"))
        return nullptr; // standard input is io.in, used directly
    model::InputFile input = model::OpenInputFile(path);
    if (!input.file) {
        error = QStringLiteral("%1: %2").arg(path, input.sentence);
        if (notARegularFile)
            *notARegularFile = input.problem == model::InputFile::Problem::NotRegular;
        return nullptr;
    }
    return std::move(input.file);
}

// Results that could not be written (a full disk, a closed pipe) are a failure, not a success.
bool Flushed(QIODevice& out, Streams& io)
{
    // A stream that is not a file, such as a buffer, has nothing to flush and counts as written.
    // For a file the error state is looked at as well as the flush, because an earlier write may
    // already have failed while this flush has nothing left to do.
    auto* file = qobject_cast<QFileDevice*>(&out);
    if (file && (!file->flush() || file->error() != QFileDevice::NoError)) {
        Diagnose(io, QStringLiteral("cannot write the results: %1").arg(file->errorString()));
        return false;
    }
    return true;
}

// Makes the folder and its parents where missing; the system's reason when it cannot be there.
std::optional<QString> FolderProblem(const QString& path)
{
    // No folder was asked for, which is not a problem; Batch can therefore call this without
    // looking at --pdf-dir first.
    if (path.isEmpty())
        return std::nullopt;
    // The form with an error code reports a failure here instead of throwing. A folder that
    // already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    if (error)
        return QString::fromLocal8Bit(error.message());
    // Catches a name that is already taken by something other than a folder, should the call above
    // have let it through.
    if (!QFileInfo(path).isDir())
        return QString::fromLocal8Bit(std::strerror(ENOTDIR));
    return std::nullopt;
}

// The descriptor behind a stream: the program's standard streams; -1 for the tests' buffers.
int DescriptorOf(QIODevice& device)
{
    // A file device that is not open also gives -1.
    const auto* file = qobject_cast<QFileDevice*>(&device);
    return file ? file->handle() : -1;
}

// The guard of one invocation, knowing every file it reads: the inputs named (standard input
// by its descriptor) and the action-level files.
FileGuard GuardOf(const QStringList& inputs, Streams& io, const Defaults& defaults)
{
    FileGuard guard;
    for (const QString& input : inputs)
        guard.addInput(input, DescriptorOf(io.in));
    // The levels files are listed even when --action-levels makes reading them unnecessary, so a
    // report cannot be written over the saved levels, with --force or without.
    for (const QString& levels : {defaults.actionLevelPath, defaults.actionLevelFallback}) {
        if (!levels.isEmpty())
            guard.addInput(levels);
    }
    return guard;
}

// Turns the flag into the type the row writers take, so that Run, Batch and Trend choose in the
// same way.
TextCells CellsOf(const Options& o)
{
    return o.spreadsheetSafe ? TextCells::SpreadsheetSafe : TextCells::AsTheyAre;
}

// Gives one site's result as the bytes to write. JSON and CSV go by whether the uncertainty was
// asked for, not by whether this site has one, and pass on a pointer that may be null: a CSV row
// has to match the header HeaderOf wrote, also for a site that failed. Text has no columns to keep
// and adds its lines only when there is an outcome.
QByteArray FormatResult(const SiteResult& result, Format format, const char* nameKey,
                        TextCells cells, bool withUncertainty)
{
    // The uncertainty, when asked for, goes last: a JSON key, CSV columns, lines of text.
    const UncertaintyOutcome* uncertainty = result.uncertainty.get();
    switch (format) {
    case Format::Json:
        return withUncertainty ? WithUncertaintyJson(JsonLine(result, nameKey), uncertainty)
                               : JsonLine(result, nameKey);
    case Format::Csv:
        return withUncertainty ? WithUncertaintyCells(CsvRow(result, cells), uncertainty)
                               : CsvRow(result, cells);
    // Leaves the switch for the text block below. There is no default label, so a compiler can
    // warn when a new format is not handled here.
    case Format::Text:
        break;
    }
    QByteArray text = TextBlock(result);
    if (uncertainty)
        text += UncertaintyText(*uncertainty);
    return text;
}

// The same options must shape this header and the rows of FormatResult, or the cells would stand
// under the wrong names.
QByteArray HeaderOf(const Options& o, const char* nameKey)
{
    // The units' columns first, then the other options'.
    QByteArray header = CsvHeader(nameKey, o.units.value_or(model::UnitSystem::UsCustomary));
    // The new columns go in front of the line end. For "a,b\r\n", five bytes long, they are
    // inserted at position 3, right after "b", so their text has to begin with its own comma.
    if (o.uncertainty && header.endsWith("\r\n"))
        header.insert(header.size() - 2, UncertaintyCsvColumns());
    return header;
}

std::optional<UncertaintyRequest> RequestOf(const Options& o)
{
    if (!o.uncertainty)
        return std::nullopt;
    // The ranges are left empty here, for a site file brings its own. Batch does not use this
    // function, as it has to put each row's ranges in.
    return UncertaintyRequest{{}, o.draws, o.seed};
}

// A batch row read, with what its run needs, and the result once run.
struct PendingRow {
    // Moved away when the row is run, so it must not be read afterwards.
    BatchRow row;
    // The row's number, copied out because writeChunk still needs it for messages after the row
    // itself is gone.
    qint64 number = 0;
    SiteOutputs outputs;
    // Stays false for a row already found in error. Its result is then filled in while reading,
    // and RunRows passes over it.
    bool run = false;
    SiteResult result;
    QStringList problems; // said on standard error before the row's other lines
};

// Runs the rows on `jobs` threads; each result depends on its own row only, so the order in
// which they finish changes nothing that is written.
void RunRows(std::vector<PendingRow>& rows, int jobs, const RunSettings& settings)
{
    // The next row nobody has taken. Each fetch_add hands out an index once, so no two threads
    // touch the same PendingRow and the rows need no lock. The vector must not grow or shrink
    // meanwhile.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // A thread stops when it draws an index past the end, so the counter finishes above the
        // number of rows, by one for each thread.
        for (std::size_t i; (i = next.fetch_add(1)) < rows.size();) {
            PendingRow& p = rows[i];
            if (p.run)
                p.result = RunBatchRow(std::move(p.row), settings, p.outputs);
        }
    };
    // No more threads than rows: 8 jobs and 3 rows make 3. An empty chunk makes 0, and the single
    // call below then finds nothing to do.
    const int threads = int(std::min<std::size_t>(std::size_t(jobs), rows.size()));
    if (threads <= 1) {
        work();
        return;
    }
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: for 4 threads, 3 are started here.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    // The threads use the counter and the lambda of this call by reference, so they must all have
    // ended before it returns. It is also what makes the results ready for writing.
    for (std::thread& thread : pool)
        thread.join();
}

int DefaultJobs()
{
    // The library may answer 0 when it cannot tell the number of cores; one job is then used.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// Runs the site files one after another, each with its own result and output files. A site that
// fails does not stop the next ones; it only changes the exit status.
int Run(const Options& o, Streams& io, const Defaults& defaults)
{
    // Every file written is checked before anything is: none is an input, none another.
    FileGuard guard = GuardOf(o.files, io, defaults);
    // Standard output is checked by its descriptor, since a shell may have redirected it onto one
    // of the inputs.
    if (const auto clash = guard.addOutput(QStringLiteral("-"), {}, DescriptorOf(io.out))) {
        Diagnose(io, *clash);
        return ExitUsage;
    }
    QList<std::pair<QString, QString>> named{{o.pdf, QStringLiteral("--pdf")},
                                             {o.geojson, QStringLiteral("--geojson")},
                                             {o.curvesCsv, QStringLiteral("--curves-csv")},
                                             {o.kml, QStringLiteral("--kml")}};
    // A shapefile is several files: each of them is an output.
    if (!o.shapefile.isEmpty()) {
        for (const QString& part : geo::ShapefilePaths(o.shapefile))
            named.push_back({part, QStringLiteral("--shapefile")});
    }
    // The guard learns each output as it goes, so two options naming the same file clash at the
    // second one.
    for (const auto& [output, option] : named) {
        if (output.isEmpty())
            continue;
        if (const auto clash = guard.addOutput(output, option)) {
            Diagnose(io, *clash);
            return ExitUsage;
        }
    }
    const RunSettings settings = SettingsFor(o, defaults, io);
    const Format format = o.format.value_or(Format::Text);
    // Written only after every name has passed the checks, so a usage error leaves standard output
    // empty.
    if (format == Format::Csv)
        io.out.write(HeaderOf(o, "file"));
    int status = ExitOk;
    // Text blocks are parted by an empty line, which goes before each block but the first so that
    // none trails at the end.
    bool first = true;
    for (const QString& file : o.files) {
        SiteOutputs outputs;
        outputs.pdf = o.pdf;
        outputs.charts = o.charts;
        outputs.filing = o.filing;
        outputs.geojson = o.geojson;
        outputs.curvesCsv = o.curvesCsv;
        outputs.shapefile = o.shapefile;
        outputs.kml = o.kml;
        outputs.crs = o.crs;
        outputs.boundary = o.boundary;
        outputs.allShapes = o.allShapes;
        outputs.replace = o.force;
        outputs.uncertainty = RequestOf(o);
        SiteResult result = RunSiteFile(file, ReadSite(file, io.in), settings, outputs);
        // Set before formatting, so that the row's columns agree with the units HeaderOf was
        // given.
        result.units = settings.units;
        if (format == Format::Text && !first)
            io.out.write("\n");
        first = false;
        io.out.write(FormatResult(result, format, "file", CellsOf(o), o.uncertainty));
        // Once set, the failure stays: a later site that is "ok" does not put the status back to
        // 0.
        if (result.status != SiteResult::Status::Ok)
            status = ExitSiteFailed;
        // Only an error is repeated on standard error. Another status than Ok also changes the
        // exit status, but is told in the result alone.
        if (result.status == SiteResult::Status::Error) {
            for (const SiteResult::Message& m : result.messages)
                Diagnose(io, file + QStringLiteral(": ") +
                                 (m.field.isEmpty() ? QString() : m.field + QStringLiteral(": ")) +
                                 m.text);
        }
        for (const QString& cut : result.cutTexts)
            Diagnose(io, file + QStringLiteral(": ") + cut);
        // Unlike the failures below, a warning leaves the exit status as it is.
        for (const QString& warning : result.outputWarnings)
            Diagnose(io, QStringLiteral("warning: ") + warning);
        // The site itself may be "ok" and its results already written; a file that failed still
        // makes the exit status 1.
        for (const QString& failure : result.outputFailures) {
            Diagnose(io, failure);
            status = ExitSiteFailed;
        }
    }
    return Flushed(io.out, io) ? status : ExitSiteFailed;
}

// Reads the table, runs its rows and writes one result for each row read. Anything that prevents a
// start (input, output, PDF folder or header) ends it before the first row; after that, a bad row
// becomes a result of its own and the rest goes on.
int Batch(const Options& o, Streams& io, const Defaults& defaults)
{
    const QString input = o.files.first();
    const QString shownInput =
        input == QLatin1String("-") ? QStringLiteral("standard input") : input;
    QString error;
    bool notARegularFile = false;
    std::unique_ptr<QIODevice> file = OpenInput(input, error, &notARegularFile);
    // The text decides, not the pointer, which is null for standard input as well.
    if (!error.isEmpty()) {
        Diagnose(io, error);
        // A FIFO or a device is refused as run refuses one; a table that is not there or cannot
        // be read at all is a usage error.
        return notARegularFile ? ExitSiteFailed : ExitUsage;
    }
    QIODevice& in = file ? *file : io.in;

    // "-o -" means the same as no -o at all.
    const bool toFile = !o.output.isEmpty() && o.output != QLatin1String("-");
    FileGuard guard = GuardOf({input}, io, defaults);
    // Asked before the output is opened, so that a table named as its own output is refused while
    // it is still untouched.
    if (const auto clash = toFile
                               ? guard.addOutput(o.output, QStringLiteral("-o"))
                               : guard.addOutput(QStringLiteral("-"), {}, DescriptorOf(io.out))) {
        Diagnose(io, *clash);
        return ExitUsage;
    }
    std::unique_ptr<OutputFile> outFile;
    if (toFile) {
        // A named -o file replaces an existing one without --force, which in a batch governs the
        // PDFs only.
        outFile = std::make_unique<OutputFile>(o.output, OutputFile::Existing::Replace);
        if (!outFile->open()) {
            Diagnose(io, outFile->error());
            return ExitUsage;
        }
    }
    QIODevice& out = outFile ? outFile->device() : io.out;

    // Made before any row is read, so a folder that cannot exist ends the batch at once instead of
    // failing row by row.
    if (const std::optional<QString> why = FolderProblem(o.pdfDir)) {
        Diagnose(io, QStringLiteral("cannot make the folder %1: %2").arg(o.pdfDir, *why));
        return ExitUsage;
    }

    model::CsvReader reader(in);
    model::CsvRecord record;
    // The first record must be the header. An empty input and an unreadable one get different
    // messages but the same status.
    const model::CsvReader::Status first = reader.next(record);
    if (first != model::CsvReader::Status::Record) {
        Diagnose(io, first == model::CsvReader::Status::End
                         ? QStringLiteral("%1 is empty: it needs a header row").arg(shownInput)
                         : shownInput + QStringLiteral(": ") + reader.errorText());
        return ExitUsage;
    }
    const BatchHeader header = ReadBatchHeader(record);
    if (!header.fatal.isEmpty()) {
        Diagnose(io, shownInput + QStringLiteral(": ") + header.fatal);
        // This return, like the others before commit(), leaves the -o file uncommitted.
        return ExitUsage;
    }
    for (const QString& unknown : header.unknownColumns)
        Diagnose(io, QStringLiteral("%1: row 1: the column \"%2\" is not one the batch reads; "
                                    "its cells are left alone")
                         .arg(shownInput, unknown));

    const RunSettings settings = SettingsFor(o, defaults, io);
    const Format format = o.format.value_or(Format::Csv);
    if (format == Format::Csv)
        out.write(HeaderOf(o, "id"));

    // Lives across all the chunks, so a repeated id is found however far apart its two rows are.
    IdSet ids;
    PdfNamer namer;
    int status = ExitOk;
    qint64 rows = 0;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    bool progressShown = false;
    // Chosen once, as it fixes both the number of threads and the size of a chunk.
    const int jobs = o.jobs.value_or(DefaultJobs());
    // Rows are read, run on every job and written in their order, a chunk at a time.
    const std::size_t chunkRows = jobs > 1 ? std::size_t(256) * std::size_t(jobs) : 1;
    // With 4 jobs a chunk is 1024 rows, enough to keep the threads busy while bounding what is
    // held in memory. With one job it is a single row, so each result is written before the next
    // row is read.
    std::vector<PendingRow> chunk;
    // Runs the rows gathered so far, then writes them in the order they were read. Only the
    // running uses threads; messages, status and output are handled here by one thread.
    const auto writeChunk = [&] {
        RunRows(chunk, jobs, settings);
        for (PendingRow& p : chunk) {
            SiteResult& result = p.result;
            const qint64 number = p.number;
            const auto say = [&](const QString& text) {
                Diagnose(io,
                         QStringLiteral("%1: row %2: %3").arg(shownInput).arg(number).arg(text));
            };
            // Problems found while reading come first, then files that could not be written, then
            // texts that were cut, so one row's remarks stay together.
            for (const QString& problem : p.problems)
                say(problem);
            if (result.status != SiteResult::Status::Ok)
                status = ExitSiteFailed;
            // A row whose PDF could not be written keeps its results and says why.
            for (const QString& failure : result.outputFailures) {
                say(failure);
                // Added to the row's messages before FormatResult below, so that the result also
                // carries the failure and not just standard error.
                result.messages.push_back({SiteResult::Message::Kind::Warning, failure});
                status = ExitSiteFailed;
            }
            for (const QString& cut : result.cutTexts)
                say(cut);
            result.units = settings.units;
            out.write(FormatResult(result, format, "id", CellsOf(o), o.uncertainty));
            ++rows;
            // A long batch says how far it is, where someone watches.
            if (io.errIsTerminal && rows > 10000 &&
                (!progressShown || sinceProgress.elapsed() >= 500)) {
                // The carriage return moves back to the start of the line, so each count
                // overwrites the last. It shows first at row 10001 and then at most twice a
                // second.
                Write(io.err, QStringLiteral("\rombrelix-cli: %1 rows done").arg(rows));
                io.err.waitForBytesWritten(0);
                progressShown = true;
                sinceProgress.restart();
            }
        }
        chunk.clear();
    };
    // Declared outside the loop because its last value is needed after it, to tell the end of the
    // table from a read error.
    model::CsvReader::Status read;
    while ((read = reader.next(record)) == model::CsvReader::Status::Record) {
        // This reference holds until the chunk grows again or is cleared, and neither happens
        // before the end of this pass.
        PendingRow& p = chunk.emplace_back();
        p.row = ReadBatchRow(header, std::move(record));
        BatchRow& row = p.row;
        p.number = row.row;
        // Empty ids are not entered, or every second row without one would be called a duplicate.
        if (!row.id.isEmpty()) {
            // Gives the row that had the id first. The later row becomes the error; the earlier
            // one may already have been run and written.
            if (const auto earlier = ids.insert(row.id, std::uint32_t(row.row)))
                row.addProblem(Column::Id,
                               QStringLiteral("column id: \"%1\" is already the id of row %2")
                                   .arg(row.id)
                                   .arg(*earlier));
        }
        // Each row carries its own ranges, taken from its low and high columns, along with the
        // draws and seed shared by the whole batch.
        if (o.uncertainty)
            p.outputs.uncertainty = UncertaintyRequest{RangesOfRow(row), o.draws, o.seed};
        // A row with problems is not run. Its error result is built here and waits in the chunk,
        // so it comes out at its own place among the others.
        if (!row.problems.empty()) {
            p.result.name = row.id;
            p.result.status = SiteResult::Status::Error;
            for (const BatchRow::Problem& problem : row.problems) {
                p.result.messages.push_back(
                    {SiteResult::Message::Kind::InputError, problem.text,
                     problem.column ? ColumnName(*problem.column) : QString()});
                p.problems << problem.text;
            }
        } else if (!o.pdfDir.isEmpty()) {
            // Names are drawn while reading, on one thread and in row order, so they do not depend
            // on the number of jobs. A row already in error takes no name.
            p.outputs.pdf = QDir(o.pdfDir).filePath(namer.nameFor(row.id));
            p.outputs.replace = o.force;
            // A row's PDF over an input or another output makes the row an error.
            if (const auto clash = guard.addOutput(p.outputs.pdf, QStringLiteral("--pdf-dir"))) {
                p.result.name = row.id;
                p.result.status = SiteResult::Status::Error;
                p.result.messages.push_back({SiteResult::Message::Kind::InputError, *clash});
                p.problems << *clash;
            } else {
                p.run = true;
            }
        } else {
            p.run = true;
        }
        // Tested after the row is complete, since writing the chunk empties it and ends the life
        // of p and row.
        if (chunk.size() >= chunkRows)
            writeChunk();
    }
    // Writes the last, partly filled chunk. An empty one passes through without effect.
    writeChunk();
    // Shows the final count and ends the line that the carriage returns kept reusing.
    if (progressShown)
        Write(io.err, QStringLiteral("\rombrelix-cli: %1 rows done\n").arg(rows));
    // The rows read before the error are already written and are kept; a -o file is still
    // committed below, with the exit status telling that it is not the whole table.
    if (read == model::CsvReader::Status::Error) {
        Diagnose(io, QStringLiteral("%1: %2; the rows after it are not done")
                         .arg(shownInput, reader.errorText()));
        status = ExitSiteFailed;
    }
    if (!outFile && !Flushed(io.out, io))
        return ExitSiteFailed;
    // Finishes the -o file, which counts as written only from here on. If that fails, the status
    // is a failure even when every row was "ok".
    if (outFile && !outFile->commit()) {
        Diagnose(io, outFile->error());
        return ExitSiteFailed;
    }
    return status;
}

// The problems of a batch CSV after its header row, as lines naming file, row and column.
QStringList CheckBatchCsv(model::CsvReader& reader, model::CsvRecord record, const QString& shown)
{
    // Collects every problem instead of stopping at the first. Reading and the duplicate test
    // follow Batch, but the rows are only checked, not run.
    QStringList problems;
    const BatchHeader header = ReadBatchHeader(record);
    // Without a usable header the cells cannot be told apart, so this is the only problem listed.
    if (!header.fatal.isEmpty())
        return {shown + QStringLiteral(": ") + header.fatal};
    for (const QString& unknown : header.unknownColumns)
        problems << QStringLiteral("%1: row 1: the column \"%2\" is not one the batch reads")
                        .arg(shown, unknown);
    IdSet ids;
    model::CsvReader::Status read;
    while ((read = reader.next(record)) == model::CsvReader::Status::Record) {
        BatchRow row = ReadBatchRow(header, std::move(record));
        if (!row.id.isEmpty()) {
            if (const auto earlier = ids.insert(row.id, std::uint32_t(row.row)))
                row.addProblem(Column::Id,
                               QStringLiteral("column id: \"%1\" is already the id of row %2")
                                   .arg(row.id)
                                   .arg(*earlier));
        }
        // CheckBatchRow returns a list of its own, so the row's problems can grow while that list
        // is walked. They join those from reading, and the loop below words them all alike.
        for (const QString& problem : CheckBatchRow(row))
            row.addProblem(std::nullopt, problem);
        for (const BatchRow::Problem& problem : row.problems)
            problems << QStringLiteral("%1: row %2: %3").arg(shown).arg(row.row).arg(problem.text);
    }
    // Comes last because reading stops there: the rows before it have been checked, those after it
    // have not.
    if (read == model::CsvReader::Status::Error)
        problems << shown + QStringLiteral(": ") + reader.errorText();
    return problems;
}

// The problems of a CSV: a monitoring history, told by its header, or a batch of sites.
QStringList CheckCsv(QIODevice& in, const QString& shown)
{
    // The header has to be read before the kind of table is known, and standard input cannot be
    // rewound. So the reader and the header record are both handed on, and the check goes on with
    // the second row.
    model::CsvReader reader(in);
    model::CsvRecord record;
    const model::CsvReader::Status first = reader.next(record);
    if (first != model::CsvReader::Status::Record)
        return {first == model::CsvReader::Status::End
                    ? QStringLiteral("%1: the file is empty: it needs a header row").arg(shown)
                    : shown + QStringLiteral(": ") + reader.errorText()};
    if (model::IsHistoryHeader(record.fields))
        return CheckHistoryCsv(reader, record, shown);
    return CheckBatchCsv(reader, std::move(record), shown);
}

// Translates the options into a TrendRequest and leaves the reading and the statistics to
// RunTrend, whose result is the exit status.
int Trend(const Options& o, Streams& io, const Defaults& defaults)
{
    TrendRequest request;
    request.file = o.files.first();
    request.well = o.well;
    request.contaminant = o.contaminant;
    const Format format = o.format.value_or(Format::Text);
    request.format = format == Format::Json  ? TrendRequest::Format::Json
                     : format == Format::Csv ? TrendRequest::Format::Csv
                                             : TrendRequest::Format::Text;
    // Called for the action levels alone, which brings the same search order and the same remarks
    // as in run and batch.
    const RunSettings settings = SettingsFor(o, defaults, io);
    request.mtbeLevel = settings.mtbeLevel;
    request.tbaLevel = settings.tbaLevel;
    request.cells = CellsOf(o);
    return RunTrend(request, io);
}

// Checks each file by its kind and lists the findings on standard output, as they are this
// command's results. A file with problems does not keep the next ones from being checked.
int Validate(const Options& o, Streams& io)
{
    int status = ExitOk;
    for (const QString& path : o.files) {
        const bool isStdin = path == QLatin1String("-");
        const QString shown = isStdin ? QStringLiteral("standard input") : path;
        QStringList problems;
        // A named file is a table only if it ends in .csv; any other name is read as a site file.
        if (!isStdin && !IsCsvName(path)) {
            problems = CheckSiteFile(shown, model::ReadSiteFile(path));
        } else {
            QString error;
            std::unique_ptr<QIODevice> file = OpenInput(path, error);
            if (!error.isEmpty()) {
                problems << error;
            } else {
                QIODevice& in = file ? *file : io.in;
                // Standard input is told apart by its first character: a site file is a JSON
                // object.
                bool csv = !isStdin;
                if (isStdin) {
                    char c = 0;
                    // Looks at one character without taking it, and takes it only if it is white
                    // space. For "  {" two spaces are read and the brace stays in the stream, so
                    // the reader chosen below still finds the start of its text.
                    while (in.peek(&c, 1) == 1 && (c == ' ' || c == '\n' || c == '\r' || c == '\t'))
                        in.read(&c, 1);
                    // Empty input leaves no brace in c either, so it goes to CheckCsv, which
                    // reports that a header row is needed.
                    csv = c != '{';
                }
                problems =
                    csv ? CheckCsv(in, shown)
                        : CheckSiteFile(shown, model::ReadSiteStream(in, QStringLiteral("-")));
            }
        }
        if (problems.isEmpty()) {
            // Said for each file without problems, so that every file named gets at least one
            // line.
            Write(io.out, shown + QStringLiteral(": ok\n"));
        } else {
            status = ExitSiteFailed;
            for (const QString& problem : problems)
                Write(io.out, problem + u'\n');
        }
    }
    return Flushed(io.out, io) ? status : ExitSiteFailed;
}

} // namespace

QString VersionText()
{
    // The version is joined to the text by the compiler, so OMBRELIX_VERSION has to be a string
    // literal.
    return QStringLiteral("ombrelix-cli (Ombrelix) " OMBRELIX_VERSION "\n");
}

// Written by hand, not derived from the parser: a new option, a changed default such as 10000
// draws, or a changed exit status has to be entered here as well.
QString UsageText()
{
    return QStringLiteral(
        "Usage:\n"
        "  ombrelix-cli run SITE.ombrelix... [--format text|json|csv]\n"
        "                   [--pdf FILE [--charts | --filing]]\n"
        "                   [--geojson FILE] [--curves-csv FILE] [--force] [--spreadsheet-safe]\n"
        "                   [--shapefile OUT.shp [--crs EPSG:N|utm]] [--kml OUT.kml]\n"
        "                   [--boundary cea|envelope|reported] [--all-shapes]\n"
        "                   [--today YYYY-MM-DD] [--action-levels MTBE,TBA]\n"
        "                   [--uncertainty [--draws N] [--seed S]] [--units us|metric]\n"
        "  ombrelix-cli batch WELLS.csv [-o OUT.csv] [--format csv|json] [--pdf-dir DIR]\n"
        "                   [--force] [--today YYYY-MM-DD] [--action-levels MTBE,TBA]\n"
        "                   [--spreadsheet-safe] [--uncertainty [--draws N] [--seed S]]\n"
        "                   [--jobs N] [--units us|metric]\n"
        "  ombrelix-cli trend HISTORY.csv [--well NAME] [--contaminant MTBE|TBA]\n"
        "                   [--format text|json|csv] [--action-levels MTBE,TBA]\n"
        "                   [--spreadsheet-safe]\n"
        "  ombrelix-cli validate FILE...\n"
        "  ombrelix-cli --help | --version\n"
        "\n"
        "run      runs each site file as the window does after opening it and pressing RUN\n"
        "batch    runs one site per CSV row and writes one result row per input row\n"
        "trend    gives each well's trend statistics from a monitoring history CSV\n"
        "validate checks site files, batch CSVs and histories and lists every problem\n"
        "\n"
        "A file named - is standard input (or, after -o, standard output). --today fixes the\n"
        "date the years left count from (the local date by default); --action-levels overrides\n"
        "the levels kept in Sav.txt. --force lets a report replace an existing PDF.\n"
        "--charts adds the three plume charts to the report as a second page; --geojson writes\n"
        "the plume's envelope and reported rectangle as a map (it needs the site's latitude,\n"
        "longitude and flow azimuth); --curves-csv writes the charts' curves as points.\n"
        "--filing makes the report the CEA filing: the summary, a fact sheet, the north-up map,\n"
        "the charts and the method, each later page headed and numbered (it needs the site's\n"
        "position and flow azimuth).\n"
        "--shapefile writes the CEA boundary as a Polygon shapefile (.shp, .shx, .dbf, .prj,\n"
        ".cpg) in the system --crs names (an EPSG code, or utm for the source's UTM zone; the\n"
        "site's own choice, else WGS 84), --kml as KML; --boundary chooses the shape filed (cea:\n"
        "the rectangle holding both others, the default; envelope; reported) and --all-shapes\n"
        "adds the other two. An existing shapefile is kept unless --force is given.\n"
        "--spreadsheet-safe puts an apostrophe before every text cell of a CSV result (ids,\n"
        "names, messages; never numbers) that starts with =, +, -, @, a tab or a carriage\n"
        "return, so that a spreadsheet opening it runs no formula; off by default, as it\n"
        "changes the data.\n"
        "--uncertainty adds the spread of the results over the inputs' ranges (a site file's\n"
        "own, or a batch's <column>_low and <column>_high columns): percentiles of Latin-\n"
        "hypercube draws (--draws, 10000 by default; --seed, 1), the corners and the tornado,\n"
        "as an \"uncertainty\" key, six CSV columns after messages, or lines of text.\n"
        "--jobs runs a batch's rows on N threads (the number of cores by default); the output\n"
        "is the same whatever N.\n"
        "--units metric adds length_m and width_m, the reported feet in metres to one decimal\n"
        "(JSON beside the feet; CSV after messages, before any other option's columns), draws\n"
        "the charts in metres and µg/L and gives the map metres and hectares beside the feet\n"
        "and acres; us, the default, adds nothing.\n"
        "Every output is written whole or not at all, through links to their target; a device\n"
        "or a FIFO is written in place, a folder, block device or socket refused. No output may\n"
        "be an input or another output.\n"
        "trend reads a history with the header WellName,Constituent,SampleDate,Result,Units\n"
        "[,Flags][,DetectionLimit], or well,date,result[,unit][,flag][,contaminant] (without a\n"
        "contaminant column, --contaminant names the file's); --well and --contaminant keep one\n"
        "well or contaminant. Rows of other constituents are left out, and every row in error\n"
        "is listed by row and column. Its status: 0 when every row was read, 1 when a row was\n"
        "in error or nothing matched --well and --contaminant, 2 for a file that cannot be read\n"
        "as a history; the verdict never changes it.\n"
        "Exit status: 0 when every site is \"ok\", 1 when a site or row was refused or could\n"
        "not be read, a named input was a FIFO or a device, or an output could not be written,\n"
        "2 for a usage error (an option's value that is not valid too), an output that is an\n"
        "input or another output, or a batch CSV that cannot be opened.\n");
}

// The entry point. Help and version are answered before the command and its options are judged, so
// they work without files and beside options that would otherwise clash.
int RunCommandLine(const QStringList& args, Streams& io, const Defaults& defaults)
{
    // A mistake in parsing comes before everything else: "--help --nosuch" reports the unknown
    // option and does not show the help.
    auto parsed = ParseArguments(args);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        Diagnose(io, error->text);
        Write(io.err, QStringLiteral("Try 'ombrelix-cli --help'.\n"));
        return ExitUsage;
    }
    const Options& o = std::get<Options>(parsed);
    // "run --help" ends here too, before run would ask for a site file.
    if (o.help || o.command == QLatin1String("help")) {
        Write(io.out, UsageText());
        return ExitOk;
    }
    if (o.command == QLatin1String("--version")) {
        Write(io.out, VersionText());
        return ExitOk;
    }
    // Tested before CheckOptions, whose messages name the command. A new command has to be added
    // to this list, to CheckOptions and to the calls below.
    if (o.command != QLatin1String("run") && o.command != QLatin1String("batch") &&
        o.command != QLatin1String("validate") && o.command != QLatin1String("trend")) {
        Diagnose(io, o.command.isEmpty() ? QStringLiteral("no command given")
                                         : QStringLiteral("unknown command \"%1\"").arg(o.command));
        Write(io.err, QStringLiteral("Try 'ombrelix-cli --help'.\n"));
        return ExitUsage;
    }
    if (const std::optional<UsageError> error = CheckOptions(o)) {
        Diagnose(io, error->text);
        Write(io.err, QStringLiteral("Try 'ombrelix-cli --help'.\n"));
        return ExitUsage;
    }
    if (o.command == QLatin1String("run"))
        return Run(o, io, defaults);
    if (o.command == QLatin1String("batch"))
        return Batch(o, io, defaults);
    if (o.command == QLatin1String("trend"))
        return Trend(o, io, defaults);
    // Only validate is left, as the test above let four names through and the other three have
    // returned.
    return Validate(o, io);
}

} // namespace ombrelix::cli
