// The tool's figures and messages against the real window's, offscreen: seeded random site files
// opened in a fresh window before RUN is pressed against `run --format json` on the same files,
// and seeded random rows typed into a fresh window against `batch --format json`. Every solution,
// message and its kind must agree.
#include "cli/batchcolumns.h"
#include "cli/commandline.h"
#include "cli/textout.h"
#include "model/files/sitefile.h"
#include "model/text/textnumbers.h"
#include "tests/ui/pagesfixture.h"
#include "ui/base/tabindexes.h"
#include "ui/shell/filecommands.h"

#include <QBuffer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRandomGenerator>

namespace cli = ombrelix::cli;
namespace model = ombrelix::model;

namespace {

// Fixed so that the window's dates and numbers are written and read the same way whatever the
// machine's own locale is.
const QLocale UsEnglish(QLocale::English, QLocale::UnitedStates);

// One site as the batch's cells; a column left out keeps its box's start text.
struct RandomSite {
    QList<std::pair<cli::Column, QString>> cells;
    // Gives the first text stored for the column, or an empty string when it was left out.
    // TypeIntoWindow() takes empty to mean that an optional box is not touched, and CsvOf() writes
    // it as an empty field.
    QString cell(cli::Column column) const
    {
        for (const auto& [c, text] : cells) {
            if (c == column)
                return text;
        }
        return {};
    }
};

// The list must not be empty. Each call takes a number from the shared generator, so adding or
// removing a draw anywhere changes all the sites made after it.
QString Pick(QRandomGenerator& random, const QStringList& texts)
{
    return texts[random.bounded(int(texts.size()))];
}

// Rounds to significant digits and may write an exponent, as in 1.234e-05. The rounding does no
// harm, because the window and the tool are both given the finished text.
QString Number(QRandomGenerator& random, double low, double high, int digits)
{
    const double value = low + (high - low) * random.generateDouble();
    return QString::number(value, 'g', digits);
}

QString Date(QRandomGenerator& random, int fromYear, int toYear)
{
    // The + 1 lets toYear itself come up, as bounded(n) stops at n - 1. Days end at 28 so that the
    // date exists in every month.
    const QDate date(fromYear + random.bounded(toYear - fromYear + 1), 1 + random.bounded(12),
                     1 + random.bounded(28));
    // Both forms the batch takes.
    return random.bounded(2)
               ? date.toString(Qt::ISODate)
               : QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

// Sites whose boxes the rules accept (the distance may still ask its question, answered Yes),
// so that typing them box after box is what opening them would do. Velocities range over the
// refused ones too, and the dates over those the model cannot anchor.
RandomSite MakeSite(QRandomGenerator& random, int n)
{
    using C = cli::Column;
    RandomSite s;
    s.cells << std::pair{C::Id, QStringLiteral("S%1").arg(n)};
    if (random.bounded(3) == 0)
        s.cells << std::pair{C::SiteName, Pick(random, {"Main St. station", "Lot 7", "Depot"})};
    if (random.bounded(3) == 0)
        s.cells << std::pair{C::LatDeg, QString::number(random.bounded(30, 45))};
    const bool option1 = random.bounded(2) == 0;
    const QStringList units = ombrelix::model::RateUnitTexts();
    s.cells << std::pair{C::Option, option1 ? QStringLiteral("1") : QStringLiteral("2")};
    // Only the chosen option's columns are filled, and TypeIntoWindow() reads the same ones back
    // for that option.
    if (option1) {
        // One velocity in eight, on average, is an extreme text; the others lie between 1e-6 and
        // 2e-3.
        s.cells << std::pair{C::Velocity, random.bounded(8) == 0
                                              ? Pick(random, {"0", "1E-12", "0.006"})
                                              : Number(random, 1e-6, 2e-3, 4)};
        // Three times in four the unit is cm/sec. Otherwise it is any from the list, so the same
        // number can stand for a very different velocity.
        s.cells << std::pair{C::VelocityUnit,
                             random.bounded(4) ? QStringLiteral("cm/sec") : Pick(random, units)};
    } else {
        s.cells << std::pair{C::Conductivity, Number(random, 0.5, 300, 3)};
        s.cells << std::pair{C::ConductivityUnit, Pick(random, units)};
        s.cells << std::pair{C::Gradient, Number(random, 0.0005, 0.05, 3)};
        s.cells << std::pair{C::Porosity, Number(random, 0.05, 0.45, 2)};
        s.cells << std::pair{C::CalculatedVelocityUnit, Pick(random, units)};
    }
    s.cells << std::pair{C::DistanceFt, QString::number(random.bounded(20, 1001))};
    const int highest = random.bounded(150, 90000);
    s.cells << std::pair{C::HighestPpb, QString::number(highest)};
    s.cells << std::pair{C::HighestDate, Date(random, 1985, 2005)};
    // The upper bound is left out, so the recent result is at least 1 and always below the highest
    // one.
    s.cells << std::pair{C::RecentPpb, QString::number(random.bounded(1, highest))};
    // The two spans of years overlap from 1995 to 2005, so the recent date can fall before the
    // date of the highest result.
    s.cells << std::pair{C::RecentDate, Date(random, 1995, 2012)};
    // Left out two times in three, which leaves the contaminant at its start choice in the window
    // and in the batch alike.
    if (random.bounded(3) == 0)
        s.cells << std::pair{C::Contaminant, QStringLiteral("TBA")};
    return s;
}

// Writes every column in the order of cli::Column for the header and for each row, so a site's
// missing columns become empty fields and the cells stay under their names.
QByteArray CsvOf(const QList<RandomSite>& sites)
{
    QByteArray csv;
    for (int c = 0; c < cli::ColumnCount; ++c)
        csv += (c ? "," : "") + cli::ColumnName(cli::Column(c)).toUtf8();
    csv += "\r\n";
    for (const RandomSite& site : sites) {
        for (int c = 0; c < cli::ColumnCount; ++c) {
            if (c)
                csv += ',';
            cli::AppendCsvField(csv, site.cell(cli::Column(c)));
        }
        csv += "\r\n";
    }
    return csv;
}

// The tool's standard output, line by line, run in this process with no Sav.txt (the default
// levels) and 1 January 2000 as today.
QList<QByteArray> ToolLines(const QStringList& args, const QByteArray& input = {})
{
    QBuffer in, out, err;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    cli::Streams io{in, out, err};
    // The exit status and standard error are dropped; the tests look at the JSON alone.
    const cli::Defaults defaults{QStringLiteral("/nonexistent/Sav.txt"), QDate(2000, 1, 1), {}};
    cli::RunCommandLine(args, io, defaults);
    // The output ends with a newline, so the list has one empty entry after the last line. That is
    // why the tests expect count + 1 entries.
    return out.data().split('\n');
}

// Typed dates pass through the tool's own conversion of a date cell, since a cell may hold either
// of the two forms Date() makes.
QString WindowDate(const QString& cell)
{
    return cli::DateCellText(cell);
}

// Chooses a list's entry from its popup; the offscreen platform hands the activation back to
// the window only when asked.
void Choose(PagesFixture& f, const QString& list, int index)
{
    f.choose(list, index);
    f.window->activateWindow();
    // A failure here returns from this function but not from its callers. The tests learn of it
    // later through QTest::currentTestFailed().
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
}

// Types the site into the window page by page, as a user would, and presses RUN. The column of
// the box being left is noted for each message it gives (empty for the messages of RUN).
QStringList TypeIntoWindow(PagesFixture& f, const RandomSite& site)
{
    using C = cli::Column;
    // An entry is chosen by its place in this list, so the window's unit lists must have the same
    // order.
    const QStringList units = RateUnitTexts();
    QStringList columns;
    // Types into a box, then names the column for each message that has appeared since the last
    // count. With two messages noted and a third given on leaving DistanceBox, columns[2] becomes
    // the distance column. This keeps columns in step with messages.shown, index for index.
    const auto enter = [&](const char* box, C column, const QString& text) {
        f.enter(box, text);
        while (columns.size() < f.messages.shown.size())
            columns << cli::ColumnName(column);
    };
    f.clickTab(AdminTab);
    if (const QString name = site.cell(C::SiteName); !name.isEmpty())
        enter("Text1", C::SiteName, name);
    if (const QString degrees = site.cell(C::LatDeg); !degrees.isEmpty())
        enter("Text9", C::LatDeg, degrees);
    // The pages and boxes are visited in a fixed order because the tests compare messages by
    // position with those of the tool. Another order here could swap two messages and fail without
    // any figure being different.
    f.clickTab(HydroTab);
    if (site.cell(C::Option) == QLatin1String("1")) {
        f.click("Option1");
        enter("GrdwtrVel1", C::Velocity, site.cell(C::Velocity));
        Choose(f, "Vel1Units", int(units.indexOf(site.cell(C::VelocityUnit))));
        f.pressTab();
    } else {
        enter("ConductivityBox", C::Conductivity, site.cell(C::Conductivity));
        Choose(f, "CondUnits", int(units.indexOf(site.cell(C::ConductivityUnit))));
        enter("GradientBox", C::Gradient, site.cell(C::Gradient));
        enter("PorosityBox", C::Porosity, site.cell(C::Porosity));
        Choose(f, "Vel2Units", int(units.indexOf(site.cell(C::CalculatedVelocityUnit))));
        f.click("Option2Button");
    }
    f.clickTab(WellDataTab);
    enter("DistanceBox", C::DistanceFt, site.cell(C::DistanceFt));
    enter("HistoricalBox", C::HighestPpb, site.cell(C::HighestPpb));
    enter("HighestDateBox", C::HighestDate, WindowDate(site.cell(C::HighestDate)));
    enter("RecentResultsBox", C::RecentPpb, site.cell(C::RecentPpb));
    enter("RecentDateBox", C::RecentDate, WindowDate(site.cell(C::RecentDate)));
    f.clickTab(ResultsTab);
    if (site.cell(C::Contaminant) == QLatin1String("TBA"))
        f.click("MTBEOption(1)");
    // Messages that came after the last typed box, but before RUN, get an empty name. Those of RUN
    // get no entry at all, so the returned list may be shorter than messages.shown and must be
    // checked before indexing.
    while (columns.size() < f.messages.shown.size())
        columns << QString();
    f.click("BtnRun");
    return columns;
}

// The site-file key of each field as the window's gathered box names it.
QString KeyOfWindowName(const QString& name)
{
    static const QHash<QString, QString> keys{
        {"Site Name", "site.name"},
        {"Address", "site.address"},
        {"City", "site.city"},
        {"County", "site.county"},
        {"Case #", "site.case_number"},
        {"UST #", "site.ust_number"},
        {"Lot(s)", "site.lots"},
        {"Block(s)", "site.blocks"},
        {"Latitude, degrees", "site.latitude.degrees"},
        {"Latitude, minutes", "site.latitude.minutes"},
        {"Latitude, seconds", "site.latitude.seconds"},
        {"Longitude, degrees", "site.longitude.degrees"},
        {"Longitude, minutes", "site.longitude.minutes"},
        {"Longitude, seconds", "site.longitude.seconds"},
        {"Ground Water Velocity", "hydro.velocity"},
        {"Option 1 units", "hydro.velocity_unit"},
        {"Hydraulic conductivity", "hydro.conductivity"},
        {"Conductivity units", "hydro.conductivity_unit"},
        {"Hydraulic Gradient", "hydro.gradient"},
        {"Porosity", "hydro.porosity"},
        {"Option 2 units", "hydro.calculated_velocity_unit"},
        {"Well used to calibrate model", "well.name"},
        {"Distance from calibration well to source", "well.distance_ft"},
        {"Highest historical concentration", "well.highest_ppb"},
        {"Date for highest historical results", "well.highest_date"},
        {"Most recent concentration", "well.recent_ppb"},
        {"Date of most recent results", "well.recent_date"},
    };
    return keys.value(name);
}

// Gives the window's kinds of box the names the tool writes under "kind". Kinds outside the three
// are all compared as "other".
QString KindName(FakeMessageBoxes::Kind kind)
{
    switch (kind) {
    case FakeMessageBoxes::Kind::Warn:
        return QStringLiteral("warning");
    case FakeMessageBoxes::Kind::Question:
        return QStringLiteral("question");
    case FakeMessageBoxes::Kind::InputError:
        return QStringLiteral("input-error");
    default:
        break;
    }
    return QStringLiteral("other");
}

QString LongDateOfIso(const QJsonValue& value)
{
    // A JSON null stands for a date that was not computed and becomes the empty text that an
    // unfilled box shows.
    if (value.isNull())
        return {};
    return LongDateText(QDate::fromString(value.toString(), Qt::ISODate), UsEnglish);
}

// A site file of any kind: numbers and dates now valid, now typed texts the rules refuse, units
// from the lists or typed into them, either option and contaminant.
model::SiteDocument MakeDocument(QRandomGenerator& random)
{
    // Unlike MakeSite(), this fills the boxes of both options whichever is chosen, and lets in
    // texts that the rules refuse.
    model::SiteDocument d;
    // About one number in thirty is kept as a typed text from the bad list, the others as real
    // numbers.
    const auto number = [&](double low, double high, const QStringList& bad) {
        if (random.bounded(30) == 0)
            return model::NumberEntry::typed(Pick(random, bad));
        return model::NumberEntry::of(low + (high - low) * random.generateDouble());
    };
    // Dates go wrong more often than numbers, about one in nine, and one of the bad texts is
    // empty.
    const auto date = [&](int from, int to) {
        if (random.bounded(9) == 0)
            return model::DateEntry::typed(Pick(random, {"", "13/45/2001", "soon"}));
        return model::DateEntry::of(QDate(from + random.bounded(to - from + 1),
                                          1 + random.bounded(12), 1 + random.bounded(28)));
    };
    // One unit in twenty is a word that is not in the lists.
    const auto unit = [&] {
        return random.bounded(20) == 0 ? QStringLiteral("furlongs") : Pick(random, RateUnitTexts());
    };
    if (random.bounded(2))
        d.siteName = Pick(random, {"Main St. station", "Lot 7; rear", "Depot"});
    if (random.bounded(3) == 0)
        d.latitudeDegrees = Pick(random, {"40", "4O", "39.5"});
    d.option = 1 + random.bounded(2);
    // The bad texts cover a word, an empty box and 1e400, which is too large for a double.
    d.velocity = number(1e-7, 3e-3, {"fast", "", "1e400"});
    // In cm/sec mostly, so that most velocities lie in the accepted range.
    d.velocityUnit = random.bounded(10) < 7 ? QStringLiteral("cm/sec") : unit();
    d.conductivity = number(0.1, 50, {"k", "-"});
    d.conductivityUnit = unit();
    d.gradient = number(0.0001, 0.01, {"steep", "0,01"});
    d.porosity = number(0, 40, {"0", "porous"});
    d.calculatedVelocityUnit = unit();
    d.distanceFt = number(0, 1300, {"near", "-80"});
    const double highest = 50 + 90000 * random.generateDouble();
    d.highestPpb =
        random.bounded(9) ? model::NumberEntry::of(highest) : model::NumberEntry::typed("lots");
    d.highestDate = date(1980, 2005);
    // The recent result runs up to 1.1 times the highest, so about one in eleven is above it: with
    // a highest of 1000 it can reach 1100. It is worked out from the number even when the highest
    // box gets the text "lots".
    d.recentPpb = model::NumberEntry::of(highest * 1.1 * random.generateDouble());
    d.recentDate = date(1995, 2015);
    d.contaminant = random.bounded(3) ? model::Contaminant::Mtbe : model::Contaminant::Tba;
    return d;
}

// The window's solution boxes, reliability, calculated velocity and record against the tool's
// JSON object; the status tells which are shown.
void CompareSolutions(PagesFixture& f, const QJsonObject& json, const QString& context)
{
    // The status must be one of these two; anything else fails here with the tool's line as
    // context.
    const bool ok = json["status"].toString() == QLatin1String("ok");
    QVERIFY2(ok || json["status"].toString() == QLatin1String("refused"), qPrintable(context));
    // A fresh window's solution boxes stay empty when RUN refuses.
    QVERIFY2(f.text("FinalDistance").isEmpty() != ok, qPrintable(context));
    // Null becomes an empty text and a number its plain digits, so one comparison serves both
    // outcomes.
    const auto number = [](const QJsonValue& v) {
        return v.isNull() ? QString() : QString::number(v.toInteger());
    };
    QCOMPARE(number(json["length_ft"]), f.text("FinalDistance"));
    QCOMPARE(number(json["width_ft"]), f.text("FinalWidth"));
    QVERIFY2(LongDateOfIso(json["expiration_date"]) == f.text("ExpirationDate"),
             qPrintable(context));
    QCOMPARE(LongDateOfIso(json["as_of"]), f.text("CurrentDate"));
    const QString years = f.text("YearsLeft");
    QCOMPARE(json["years_left"].isNull(), years.isEmpty());
    // The text in the window, read back as a number, must be the very double the tool wrote, so ==
    // is used and not QCOMPARE, which allows doubles a small difference.
    if (!years.isEmpty())
        QVERIFY2(json["years_left"].toDouble() == TextToNumber(years, UsEnglish),
                 "not the same double");
    QCOMPARE(json["reliability_pct"].toInt(), f.find<QLabel>("RelyNumber")->text().toInt());
    QCOMPARE(json["calculated_velocity"].toString(), f.text("GrdwtrVel2"));
    // The velocity in cm/sec is taken from the window's state, not from a box. When RUN refuses,
    // the tool must write null and the state is not looked at.
    if (ok)
        QVERIFY2(json["velocity_cm_s"].toDouble() == f.state().Velocity.toDouble(),
                 "not the same double");
    else
        QVERIFY(json["velocity_cm_s"].isNull());
}

struct Tally {
    int computed = 0, refused = 0, messages = 0;
    void count(const QJsonObject& json)
    {
        // Anything but "ok" counts as refused; CompareSolutions() is what rejects an unknown
        // status.
        json["status"].toString() == QLatin1String("ok") ? ++computed : ++refused;
        messages += int(json["messages"].toArray().size());
    }
    // The seeded sites reach both outcomes and say things, or the comparison proves little.
    bool covers(int sites) const
    {
        // The divisions are whole, so 150 sites need at least 51 computed, 16 refused and 38
        // messages, and 60 sites need 21, 7 and 16.
        return computed > sites / 3 && refused > sites / 10 && messages > sites / 4;
    }
    QString text() const
    {
        return QStringLiteral("%1 computed, %2 refused, %3 messages")
            .arg(computed)
            .arg(refused)
            .arg(messages);
    }
};

// The variable sets how many sites each test makes. Unset, not a number, zero or negative all give
// the fallback. As the seeds are fixed, a larger count keeps the same first sites and adds more
// after them.
int SiteCount(int fallback)
{
    const int n = qEnvironmentVariableIntValue("OMBRELIX_PARITY_SITES");
    return n > 0 ? n : fallback;
}

} // namespace

// Each test runs the tool once over all its sites, then goes through them one by one in a window
// of their own and compares line i with site i.
class TestWindowParity : public QObject {
    Q_OBJECT
private slots:
    void runEqualsTheWindowAfterOpening();
    void batchEqualsTheWindow();
};

void TestWindowParity::runEqualsTheWindowAfterOpening()
{
    const int count = SiteCount(150);
    // A fixed seed gives the same files on each run, so a failure reported for a site number can
    // be repeated.
    QRandomGenerator random(1222);
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("site%1.ombrelix").arg(i));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(model::SiteFileBytes(MakeDocument(random)));
        files << path;
    }
    const QList<QByteArray> lines = ToolLines(QStringList{"run", "--format", "json"} + files);
    QCOMPARE(lines.size(), count + 1);

    Tally tally;
    for (int i = 0; i < count; ++i) {
        const QJsonObject json = QJsonDocument::fromJson(lines[i]).object();
        const QString context =
            QStringLiteral("site %1: %2").arg(i).arg(QString::fromUtf8(lines[i]));
        QCOMPARE(json["file"].toString(), files[i]);
        tally.count(json);
        // A new window for each site, as boxes, figures or messages left from the one before would
        // spoil the comparison.
        PagesFixture f;
        QVERIFY(f.window->fileCommands()->openFile(files[i]));
        // Opening gathers the rules' messages in one box, a line per field: "Field: message".
        QStringList opened;
        if (!f.messages.shown.isEmpty()) {
            // The box's text is a heading followed by one block per field, parted by blank lines.
            // Dropping the first block leaves entries such as "Porosity: ..." and nothing else.
            opened = f.messages.shown.first().text.split(QStringLiteral("\n\n"));
            opened.removeFirst();
            // Cleared so that what is shown from here on belongs to RUN and not to opening the
            // file.
            f.messages.clear();
        }
        f.clickTab(ResultsTab);
        f.click("BtnRun");

        const QJsonArray messages = json["messages"].toArray();
        // The totals are checked before the loops, which index into the tool's messages and so
        // rely on there being enough of them.
        QVERIFY2(messages.size() == opened.size() + f.messages.shown.size(), qPrintable(context));
        // Each opening message under the window's name of the field the tool names.
        for (qsizetype m = 0; m < opened.size(); ++m) {
            // Cuts at the first ": ", so a colon later in the message stays part of its text.
            const qsizetype colon = opened[m].indexOf(QStringLiteral(": "));
            QVERIFY2(colon > 0 && opened[m].mid(colon + 2) == messages[m]["text"].toString(),
                     qPrintable(context + "\n" + opened[m]));
            QVERIFY2(KeyOfWindowName(opened[m].left(colon)) == messages[m]["field"].toString(),
                     qPrintable(context + "\n" + opened[m]));
        }
        for (qsizetype m = 0; m < f.messages.shown.size(); ++m) {
            const FakeMessageBoxes::Shown& shown = f.messages.shown[m];
            // The tool lists RUN's messages after those of the boxes. With two messages from
            // opening, the first from RUN is messages[2].
            const QJsonValue tool = messages[opened.size() + m];
            QString text = shown.text;
            // The window breaks its lines with a carriage return where the tool writes a newline.
            text.replace(u'\r', u'\n');
            QCOMPARE(tool["kind"].toString(), KindName(shown.kind));
            QCOMPARE(tool["text"].toString(), text);
        }
        CompareSolutions(f, json, context);
        // A failed check inside CompareSolutions() leaves only that function. Without this test
        // the loop would go on to the next site.
        if (QTest::currentTestFailed())
            return;
    }
    // Comes last, once all sites agree: a run with hardly any refusals or messages fails even
    // though nothing differed.
    QVERIFY2(tally.covers(count), qPrintable(tally.text()));
}

void TestWindowParity::batchEqualsTheWindow()
{
    const int count = SiteCount(60);
    QRandomGenerator random(20261222);
    QList<RandomSite> sites;
    for (int i = 0; i < count; ++i)
        sites << MakeSite(random, i);

    // The rows go in through standard input, which "-" names. JSON output has no line for the
    // CSV's header, so line i belongs to site i.
    const QList<QByteArray> lines = ToolLines({"batch", "-", "--format", "json"}, CsvOf(sites));
    QCOMPARE(lines.size(), count + 1);

    Tally tally;
    for (int i = 0; i < count; ++i) {
        const QJsonObject json = QJsonDocument::fromJson(lines[i]).object();
        const QString context =
            QStringLiteral("site %1: %2").arg(i).arg(QString::fromUtf8(lines[i]));
        tally.count(json);
        PagesFixture f;
        // Typing gives messages box by box, so there is no gathered opening box to take apart
        // here: messages.shown holds those of the boxes and of RUN in one list.
        const QStringList columns = TypeIntoWindow(f, sites[i]);
        const QJsonArray messages = json["messages"].toArray();
        QVERIFY2(messages.size() == f.messages.shown.size(), qPrintable(context));
        for (qsizetype m = 0; m < messages.size(); ++m) {
            QString text = f.messages.shown[m].text;
            text.replace(u'\r', u'\n');
            QVERIFY2(messages[m]["kind"].toString() == KindName(f.messages.shown[m].kind),
                     qPrintable(context));
            QVERIFY2(messages[m]["text"].toString() == text, qPrintable(context));
            // A box's message names the column typed into that box.
            if (m < columns.size() && !columns[m].isEmpty())
                QVERIFY2(messages[m]["field"].toString() == columns[m], qPrintable(context));
        }
        CompareSolutions(f, json, context);
        // Also catches a window that failed to become active in Choose(), whose own check could
        // not stop this test.
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(tally.covers(count), qPrintable(tally.text()));
}

QTEST_MAIN(TestWindowParity)
#include "tst_windowparity.moc"
