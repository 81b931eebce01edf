// Times ombrelix-cli's batch on a generated CSV: rows per second and peak memory for CSV and
// JSON output, and PDF reports per second; then, in this process, how the time of one row
// divides between reading the CSV, filling and running the site, and writing the result.
//   ombrelix_cli_bench [--rows N] [--pdf-rows N] [--program PATH]
#include "cli/batchcolumns.h"
#include "cli/siteresult.h"
#include "cli/siterun.h"
#include "model/files/csvreader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace cli = ombrelix::cli;
namespace model = ombrelix::model;

namespace {

using Clock = std::chrono::steady_clock;

// Wells of every kind the model meets: both options, every unit, both contaminants, dates that
// anchor on the peak or the recent result.
void WriteCsv(const QString& path, qint64 rows)
{
    // The file is closed, and so fully written, when this goes out of scope on return; the runs
    // that read it start only after that.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // The fixed seed repeats the same sequence on each call, so runs are comparable, and a shorter
    // file holds the same wells as the first rows of a longer one.
    QRandomGenerator random(12345);
    static const char* units[] = {"ft/day", "ft/sec", "ft/yr", "cm/sec", "m/sec", "m/day"};
    file.write("id,site_name,option,velocity,velocity_unit,conductivity,conductivity_unit,"
               "gradient,porosity,calculated_velocity_unit,well_name,distance_ft,highest_ppb,"
               "highest_date,recent_ppb,recent_date,contaminant\r\n");
    QByteArray line;
    for (qint64 i = 0; i < rows; ++i) {
        const bool option1 = random.bounded(2) == 0;
        const int highest = random.bounded(200, 90000);
        // The site name holds a comma, so it is quoted and the reader has to unquote it. Names
        // repeat after 977 rows: row 977 is again "Station 0, Route 9".
        line = "MW-" + QByteArray::number(i) + ",\"Station " + QByteArray::number(i % 977) +
               ", Route 9\"," + (option1 ? "1," : "2,");
        // Both branches must fill the same seven columns, velocity to calculated_velocity_unit.
        // Option 1 gives the first two and leaves five empty; option 2 leaves the first two empty
        // and gives the other five. One comma more or less would shift the well's cells under the
        // wrong headings.
        line += option1
                    ? QByteArray::number(1e-6 + 1e-3 * random.generateDouble(), 'g', 4) +
                          ",cm/sec,,,,,,"
                    : ",," + QByteArray::number(0.5 + 200 * random.generateDouble(), 'g', 3) + "," +
                          units[random.bounded(6)] + "," +
                          QByteArray::number(0.001 + 0.02 * random.generateDouble(), 'g', 3) + "," +
                          QByteArray::number(0.1 + 0.3 * random.generateDouble(), 'g', 2) + "," +
                          units[random.bounded(6)] + ",";
        // The upper bound of bounded() is exclusive: months run from 1 to 9, which is why a fixed
        // 0 can stand before them, and the recent result stays below the highest.
        line += "MW-" + QByteArray::number(i % 12) + "," +
                QByteArray::number(random.bounded(60, 900)) + "," + QByteArray::number(highest) +
                ",19" + QByteArray::number(random.bounded(85, 99)) + "-0" +
                QByteArray::number(random.bounded(1, 10)) + "-15," +
                QByteArray::number(random.bounded(1, highest)) + ",6/15/2003," +
                (random.bounded(3) == 0 ? "TBA" : "MTBE") + "\r\n";
        file.write(line);
    }
}

// What one run of the program cost. A status of -1 means that no exit code was had, as when a
// signal ended the process.
struct Measured {
    double seconds = 0;
    double peakMiB = 0;
    int status = -1;
};

// Runs the program as a child process and waits for it. The time includes starting the process,
// and the peak memory is the child's own, not this benchmark's.
Measured RunProgram(const QString& program, const QStringList& args)
{
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString& a : args)
        storage.push_back(a.toLocal8Bit());
    // These pointers lead into the buffers of storage, so storage is filled first and stays
    // unchanged until the child has called execv.
    std::vector<char*> argv;
    for (QByteArray& s : storage)
        argv.push_back(s.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit leaves without flushing the stdio buffers copied from
        // the parent, which would otherwise print the parent's pending lines a second time.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 rather than waitpid, because it also returns the resource usage of this one child.
    wait4(pid, &status, 0, &usage);
    Measured m;
    m.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Linux gives ru_maxrss in KiB, so 51200 is shown as 50 MiB.
    m.peakMiB = double(usage.ru_maxrss) / 1024.0;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

void Report(const char* what, qint64 rows, const Measured& m)
{
    std::printf("%-34s %9lld rows %8.2f s %10.0f rows/s %7.1f MiB peak (exit %d)\n", what,
                static_cast<long long>(rows), m.seconds, double(rows) / m.seconds, m.peakMiB,
                m.status);
}

// The share of each stage of a row, measured in this process on the first rows of the file.
void Stages(const QString& csv, qint64 rows)
{
    QFile file(csv);
    file.open(QIODevice::ReadOnly);
    model::CsvReader reader(file);
    model::CsvRecord record;
    // The first record is the header. It has to be taken before the loop, because each row is read
    // through the column positions found in it.
    reader.next(record);
    const cli::BatchHeader header = cli::ReadBatchHeader(record);
    std::vector<cli::BatchRow> batch;
    // Reserving ahead keeps the growth of the vector out of the measured time, here and for the
    // results below.
    batch.reserve(std::size_t(rows));
    auto start = Clock::now();
    // The count is tested first, so no record is read beyond the limit; a shorter file ends the
    // loop by its status.
    while (qint64(batch.size()) < rows && reader.next(record) == model::CsvReader::Status::Record)
        batch.push_back(cli::ReadBatchRow(header, record));
    const double read = std::chrono::duration<double>(Clock::now() - start).count();

    cli::RunSettings settings;
    // The same day as the --today of the child runs, so the results do not depend on the clock.
    settings.today = QDate(2024, 1, 1);
    std::vector<cli::SiteResult> results;
    results.reserve(batch.size());
    start = Clock::now();
    for (const cli::BatchRow& row : batch)
        results.push_back(cli::RunBatchRow(row, settings));
    const double run = std::chrono::duration<double>(Clock::now() - start).count();

    // The sum gives the loop a result that is used, and it is printed below.
    qint64 bytes = 0;
    start = Clock::now();
    for (const cli::SiteResult& r : results)
        bytes += cli::CsvRow(r).size();
    const double write = std::chrono::duration<double>(Clock::now() - start).count();

    const double n = double(batch.size());
    // Seconds for the whole batch become microseconds per row: 0.5 s over 20000 rows is 25 us.
    std::printf("per row, in this process (%lld rows): read %.2f us, fill and RUN %.2f us, "
                "write CSV %.2f us (%lld bytes)\n",
                static_cast<long long>(batch.size()), 1e6 * read / n, 1e6 * run / n,
                1e6 * write / n, static_cast<long long>(bytes));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    qint64 rows = 100000;
    qint64 pdfRows = 200;
    QString program = QStringLiteral(OMBRELIX_CLI_PROGRAM);
    const QStringList args = app.arguments();
    // Options are read in pairs of name and value. An unknown name is skipped with its value, and
    // a last name without a value is ignored.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--pdf-rows"))
            pdfRows = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--program"))
            program = args[i + 1];
    }

    // Holds every file the runs write and removes them all when main returns.
    QTemporaryDir dir;
    const QString csv = dir.filePath("wells.csv");
    WriteCsv(csv, rows);
    std::printf("%s, %lld generated rows (%.1f MiB of CSV)\n", qPrintable(program),
                static_cast<long long>(rows), double(QFileInfo(csv).size()) / (1 << 20));
    const QStringList fixed = {"--today", "2024-01-01", "--action-levels", "70,100"};

    // A file of the header alone shows what starting the program costs, to be set against the runs
    // with rows.
    const QString header = dir.filePath("header.csv");
    WriteCsv(header, 0);
    Report("start-up only (header row)", 0,
           RunProgram(program, QStringList{"batch", header, "-o", dir.filePath("h.csv")} + fixed));
    Report("batch, CSV output", rows,
           RunProgram(program, QStringList{"batch", csv, "-o", dir.filePath("out.csv")} + fixed));
    Report("batch, CSV, spreadsheet-safe", rows,
           RunProgram(program, QStringList{"batch", csv, "-o", dir.filePath("safe.csv"),
                                           "--spreadsheet-safe"} +
                                   fixed));
    Report("batch, JSON Lines output", rows,
           RunProgram(program, QStringList{"batch", csv, "--format", "json", "-o",
                                           dir.filePath("out.jsonl")} +
                                   fixed));
    // With --pdf-rows 0 this run is left out. It has a smaller file of its own because a report is
    // written for each row.
    if (pdfRows > 0) {
        const QString some = dir.filePath("some.csv");
        WriteCsv(some, pdfRows);
        Report("batch, CSV output and a PDF per row", pdfRows,
               RunProgram(program, QStringList{"batch", some, "-o", dir.filePath("some-out.csv"),
                                               "--pdf-dir", dir.filePath("pdf")} +
                                       fixed));
    }
    // Stages keeps all its rows and results in memory, so it takes at most 20000: with --rows 5000
    // it measures all 5000.
    Stages(csv, std::min<qint64>(rows, 20000));
    return 0;
}
