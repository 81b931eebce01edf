// The map files of run as a user meets them: the worked example placed in New Jersey written as
// a shapefile in its State Plane system that GDAL reads, a KML, the options' usage errors
// (exit 2) and the sites that cannot be mapped (exit 1).
#include "cli/commandline.h"
#include "model/files/sitefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace cli = ombrelix::cli;
namespace model = ombrelix::model;

namespace {

// Only the status and the error text are kept: these tests judge a run by its exit status, its
// messages and the map files it leaves, not by its printed results.
struct Outcome {
    int status = -1;
    QString err;
};

struct Tool {
    QTemporaryDir dir;

    // Standard input is open and empty, since the sites come from files here. The printed results
    // go to a buffer that is dropped.
    Outcome operator()(const QStringList& args) const
    {
        QBuffer in, out, err;
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        cli::Streams io{in, out, err, false};
        cli::Defaults defaults{dir.filePath("Sav.txt"), QDate(2000, 1, 1), {}};
        Outcome o;
        o.status = cli::RunCommandLine(args, io, defaults);
        o.err = QString::fromUtf8(err.data());
        return o;
    }
    // Writes the site and returns its path. The default name means that a second call in the same
    // test replaces the first file, so a directory listing shows one site however often it is
    // called.
    QString site(const model::SiteDocument& d, const QString& name = "site.ombrelix") const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(model::SiteFileBytes(d));
        return path;
    }
    // Only builds a name in the temporary directory. Nothing is created, so the map files named
    // this way do not exist until the tool writes them.
    QString path(const QString& name) const { return dir.filePath(name); }
};

// The worked example at 40 deg 13' 5" N, 74 deg 45' 30" W, flowing south-east.
model::SiteDocument PlacedExample()
{
    model::SiteDocument d;
    d.siteName = QStringLiteral("Example station");
    d.caseNumber = QStringLiteral("NJ-2000-0142");
    d.option = 1;
    d.velocity = model::NumberEntry::of(0.0000352);
    d.velocityUnit = QStringLiteral("cm/sec");
    d.distanceFt = model::NumberEntry::of(80);
    d.highestPpb = model::NumberEntry::of(5000);
    d.highestDate = model::DateEntry::of(QDate(1995, 1, 15));
    d.recentPpb = model::NumberEntry::of(1000);
    d.recentDate = model::DateEntry::of(QDate(1997, 6, 15));
    d.latitudeDegrees = QStringLiteral("40");
    d.latitudeMinutes = QStringLiteral("13");
    d.latitudeSeconds = QStringLiteral("5");
    // 74 + 45/60 + 30/3600 is 74.7583 degrees west, and the latitude 40 + 13/60 + 5/3600 is
    // 40.2181 north. Tests that change only the degrees keep these minutes and seconds.
    d.longitudeDegrees = QStringLiteral("74");
    d.longitudeMinutes = QStringLiteral("45");
    d.longitudeSeconds = QStringLiteral("30");
    // Degrees clockwise from north: 90 is east and 180 south, so 135 lies halfway, south-east.
    d.plume.flowAzimuthDeg = 135;
    return d;
}

// Lists every layer's system and attributes, without the geometry. The text is empty when the
// program cannot run, so callers look for ogrinfo first and skip if it is not there.
QString OgrInfo(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("ogrinfo"),
            {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-geom=NO"), path});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestMapFiles : public QObject {
    Q_OBJECT
private slots:
    void newJerseyFiling()
    {
        Tool tool;
        const QString site = tool.site(PlacedExample());
        const QString shp = tool.path("cea.shp");
        const QString kml = tool.path("cea.kml");
        // The one run that asks for all shapes and a KML. The runs after it write the shapefile
        // only, so the KML read back at the end is still this one.
        Outcome o = tool({"run", site, "--shapefile", shp, "--crs", "EPSG:3424", "--all-shapes",
                          "--kml", kml, "--today", "2000-01-01"});
        QVERIFY2(o.status == cli::ExitOk, qPrintable(o.err));
        // The site lies inside the system's area, so not even a warning is expected. Compare
        // outsideTheAreaOfUse.
        QVERIFY2(o.err.isEmpty(), qPrintable(o.err));
        // A shapefile is a set of files sharing a base name: shapes, their index, the attribute
        // table, the coordinate system and the text encoding.
        for (const char* suffix : {".shp", ".shx", ".dbf", ".prj", ".cpg"})
            QVERIFY(QFile::exists(tool.path(QStringLiteral("cea") + QLatin1String(suffix))));
        // A rough floor that tells a KML with shapes in it from an empty shell.
        QVERIFY(QFile(kml).size() > 1000);

        // Existing files are kept without --force, and replaced with it.
        o = tool({"run", site, "--shapefile", shp, "--crs", "EPSG:3424"});
        // Refusing to overwrite counts as a failed site and not as a usage error, since the
        // options themselves are in order.
        QCOMPARE(o.status, cli::ExitSiteFailed);
        QVERIFY2(o.err.contains(QStringLiteral("exists; use --force")), qPrintable(o.err));
        // Leaves out --all-shapes, so the replaced shapefile holds a single feature, which the
        // count further down relies on.
        o = tool({"run", site, "--shapefile", shp, "--crs", "EPSG:3424", "--force"});
        QVERIFY2(o.status == cli::ExitOk, qPrintable(o.err));

        // The skip comes only here, so that the checks above still run where GDAL is not
        // installed.
        if (QStandardPaths::findExecutable(QStringLiteral("ogrinfo")).isEmpty())
            QSKIP("GDAL's ogrinfo is not installed (gdal-bin): the files are not read back");
        // The second run wrote the boundary alone.
        const QString info = OgrInfo(shp);
        for (const char* line : {"PROJCRS[\"NAD83 / New Jersey (ftUS)\"", "Feature Count: 1",
                                 "KIND (String) = cea", "SITE_NAME (String) = Example station",
                                 "CASE_NO (String) = NJ-2000-0142", "LENGTH_FT (Real) = 710.7"})
            QVERIFY2(info.contains(QLatin1String(line)), line);
        QVERIFY(OgrInfo(kml).contains(QStringLiteral("kind (String) = cea")));
    }

    // The site file's own choices stand when no option overrides them.
    void theSiteFilesChoices()
    {
        // Here the skip comes first, because nothing in this test can be judged without reading
        // the files back.
        if (QStandardPaths::findExecutable(QStringLiteral("ogrinfo")).isEmpty())
            QSKIP("GDAL's ogrinfo is not installed (gdal-bin)");
        Tool tool;
        model::SiteDocument d = PlacedExample();
        // The zone follows from the longitude: (180 - 74.76) / 6 is 17.5, so the site lies in the
        // 18th zone, north of the equator.
        d.plume.crs = QStringLiteral("utm");
        d.plume.ceaBoundary = model::CeaBoundary::Reported;
        // The start date and depth come back as START_DT and DEPTH_FT, which shows that the site
        // file's values reach the attribute table.
        d.plume.ceaStartDate = QDate(2003, 2, 1);
        d.plume.ceaDepthFt = 40;
        const QString shp = tool.path("site.shp");
        Outcome o = tool({"run", tool.site(d), "--shapefile", shp});
        QVERIFY2(o.status == cli::ExitOk, qPrintable(o.err));
        QString info = OgrInfo(shp);
        for (const char* line :
             {"WGS 84 / UTM zone 18N", "KIND (String) = reported", "START_DT (Date) = 2003/02/01",
              "DUR_YRS (Integer) = 9", "DUR_MOS (Integer) = 9", "DEPTH_FT (Real) = 40.0"})
            QVERIFY2(info.contains(QLatin1String(line)), qPrintable(info));
        // --force is needed because the run above left its files at this path. The two options
        // replace the site file's utm and reported boundary for this run.
        o = tool({"run", tool.site(d), "--shapefile", shp, "--force", "--boundary", "envelope",
                  "--crs", "EPSG:4326"});
        QVERIFY2(o.status == cli::ExitOk, qPrintable(o.err));
        info = OgrInfo(shp);
        QVERIFY(info.contains(QStringLiteral("GEOGCRS[\"WGS 84\"")));
        QVERIFY(info.contains(QStringLiteral("KIND (String) = envelope")));
    }

    void usageErrors_data()
    {
        // args are added after "run" and the site's path, and message is a piece of the error text
        // that must appear.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // A code that exists but names a system of three axes from the earth's centre, which a
        // flat map cannot use. The next two rows are a well-formed code that is unknown and a text
        // that is no code at all.
        QTest::newRow("geocentric system")
            << QStringList{"--shapefile", "o.shp", "--crs", "EPSG:4978"}
            << "not a two-dimensional projected or geographic system";
        QTest::newRow("unknown code") << QStringList{"--shapefile", "o.shp", "--crs", "EPSG:1"}
                                      << "not a coordinate system in the installed PROJ database";
        QTest::newRow("not a code")
            << QStringList{"--shapefile", "o.shp", "--crs", "nad83"} << "neither EPSG:N nor utm";
        QTest::newRow("not a .shp") << QStringList{"--shapefile", "o.dbf"} << "ends in .shp";
        QTest::newRow("boundary") << QStringList{"--shapefile", "o.shp", "--boundary", "middle"}
                                  << "--boundary takes cea, envelope or reported";
        // These options only shape the shapefile, so without one they are refused and not ignored.
        // The same holds for the next two rows.
        QTest::newRow("crs alone") << QStringList{"--crs", "utm"} << "give --shapefile";
        QTest::newRow("all shapes alone") << QStringList{"--all-shapes"} << "give --shapefile";
        QTest::newRow("boundary alone") << QStringList{"--boundary", "cea"} << "give --shapefile";
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        Tool tool;
        const Outcome o = tool(QStringList{"run", tool.site(PlacedExample())} + args);
        QCOMPARE(o.status, cli::ExitUsage);
        QVERIFY2(o.err.contains(message), qPrintable(o.err));
        QCOMPARE(QDir(tool.dir.path()).entryList(QDir::Files).size(), 1); // the site alone
        const Outcome batch = tool({"batch", tool.path("w.csv"), "--shapefile", "o.shp"});
        QCOMPARE(batch.status, cli::ExitUsage);
    }

    // A site that cannot be mapped: its run is reported, the map refused with the reason.
    void sitesThatCannotBeMapped_data()
    {
        // Picks the one change made to the example below; the numbers have no other meaning.
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("no azimuth") << 0 << "flow azimuth";
        QTest::newRow("no latitude") << 1 << "latitude degrees";
        QTest::newRow("UTM beyond 84 north") << 2 << "UTM is not defined";
        QTest::newRow("at the pole") << 3 << "pole";
    }
    void sitesThatCannotBeMapped()
    {
        QFETCH(int, what);
        QFETCH(QString, message);
        Tool tool;
        model::SiteDocument d = PlacedExample();
        QStringList extra;
        if (what == 0)
            d.plume.flowAzimuthDeg.reset();
        if (what == 1)
            d.latitudeDegrees.clear();
        if (what == 2) {
            // With the example's 5 seconds kept this is 84.501 degrees, just past the 84 that UTM
            // reaches.
            d.latitudeDegrees = QStringLiteral("84");
            d.latitudeMinutes = QStringLiteral("30");
            extra << "--crs"
                  << "utm";
        }
        if (what == 3) {
            d.latitudeDegrees = QStringLiteral("90");
            // The minutes and seconds must go to zero as well: 90 degrees with the example's 13'
            // 5" would lie beyond the pole and be no latitude at all.
            d.latitudeMinutes = d.latitudeSeconds = QStringLiteral("0");
        }
        const Outcome o =
            tool(QStringList{"run", tool.site(d), "--shapefile", tool.path("o.shp"), "--kml",
                             tool.path("o.kml"), "--geojson", tool.path("o.geojson")} +
                 extra);
        // The options are right and the site is at fault, so this is the failed-site status and
        // not the usage one.
        QCOMPARE(o.status, cli::ExitSiteFailed);
        QVERIFY2(o.err.contains(QStringLiteral("no map: ")) && o.err.contains(message),
                 qPrintable(o.err));
        // One reason is said once, however many of the map's files it stops.
        QCOMPARE(o.err.count(QStringLiteral("no map: ")), 1);
        // UTM limits the shapefile alone: the GeoJSON, in WGS 84, is written.
        const QStringList left =
            what == 2 ? QStringList{"o.geojson", "site.ombrelix"} : QStringList{"site.ombrelix"};
        // entryList sorts by name, so the expected lists have to be in alphabetical order.
        QCOMPARE(QDir(tool.dir.path()).entryList(QDir::Files), left);
    }

    // A source outside the system's area is mapped with a warning; the status stays ok.
    void outsideTheAreaOfUse()
    {
        Tool tool;
        model::SiteDocument d = PlacedExample();
        // With the minutes and seconds kept this is 34.22 N, 118.76 W, in California. The New
        // Jersey projection still gives coordinates there, so the tool can write the map and only
        // warn.
        d.latitudeDegrees = QStringLiteral("34");
        d.longitudeDegrees = QStringLiteral("118");
        const Outcome o =
            tool({"run", tool.site(d), "--shapefile", tool.path("o.shp"), "--crs", "EPSG:3424"});
        QCOMPARE(o.status, cli::ExitOk);
        QVERIFY2(o.err.contains(QStringLiteral("warning: ")) &&
                     o.err.contains(QStringLiteral("outside the area of use")),
                 qPrintable(o.err));
        // The warning does not hold the file back.
        QVERIFY(QFile::exists(tool.path("o.shp")));
    }
};

// The guiless form creates no GUI application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestMapFiles)
#include "tst_mapfiles.moc"
