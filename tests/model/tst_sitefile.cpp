/*
 * Checks the JSON site file in both directions: SiteFileBytes writes a SiteDocument and
 * ParseSiteFile or ReadSiteFile gives back either a document or a SiteFileError. Good documents
 * must come back equal and be written again as the same bytes, and bad input must be refused with
 * the right kind and a message that names the faulty key. A document is written as version 1
 * unless it holds something only version 2 can carry. Files written by several tests are collected
 * in the test object, and the last test checks them all against the schema, so the order of the
 * slots matters.
 */
#include "model/files/sitefile.h"
#include "tests/support/sitefileschema.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace ombrelix::model;

// Needed for the documents and error kinds to be columns of the test tables. Both macros have to
// stand outside any namespace.
Q_DECLARE_METATYPE(SiteDocument)
Q_DECLARE_METATYPE(SiteFileError::Kind)

namespace {

// A freshly started window, exactly as the format's description gives it.
const char* const FreshWindowJson = R"({
  "format": "ombrelix-site", "version": 1,
  "site": {"name": "", "address": "", "city": "", "county": "", "case_number": "", "ust_number": "",
           "lots": "", "blocks": "",
           "latitude": {"degrees": "", "minutes": "", "seconds": ""},
           "longitude": {"degrees": "", "minutes": "", "seconds": ""}},
  "hydro": {"option": 2,
            "velocity": 1, "velocity_unit": "ft/day",
            "conductivity": 1, "conductivity_unit": "ft/day", "gradient": 1, "porosity": 1,
            "calculated_velocity_unit": "ft/day"},
  "well": {"name": "", "distance_ft": 1, "highest_ppb": 2, "highest_date": "",
           "recent_ppb": 1, "recent_date": ""},
  "contaminant": "MTBE",
  "plume": {"flow_azimuth_deg": null, "latitude_hemisphere": "N", "longitude_hemisphere": "W"},
  "results": null
})";

// Wraps the given members in a version 1 file. With none given the comma is left out as well,
// since JSON allows no comma before the closing brace.
QByteArray Minimal(const QByteArray& members)
{
    return R"({"format": "ombrelix-site", "version": 1)" +
           (members.isEmpty() ? QByteArray() : ", " + members) + "}";
}

// Holds nothing that needs version 2, and several tests rely on that: they add one member to it to
// reach version 2, or use its bytes as the version 1 reference.
SiteDocument ExampleSite()
{
    SiteDocument d;
    d.siteName = QStringLiteral("Corner Service Station");
    d.address = QStringLiteral("12 Main Street");
    d.city = QStringLiteral("Springfield");
    d.county = QStringLiteral("Morris");
    d.caseNumber = QStringLiteral("98-03-11-1342");
    d.ustNumber = QStringLiteral("0123456");
    d.lots = QStringLiteral("12, 14");
    d.blocks = QStringLiteral("305");
    d.latitudeDegrees = QStringLiteral("40");
    d.latitudeMinutes = QStringLiteral("47");
    d.latitudeSeconds = QStringLiteral("12.3");
    d.longitudeDegrees = QStringLiteral("74");
    d.longitudeMinutes = QStringLiteral("28");
    d.longitudeSeconds = QStringLiteral("5.6");
    d.option = 1;
    d.velocity = NumberEntry::of(0.0000352);
    d.velocityUnit = QStringLiteral("cm/sec");
    d.wellName = QStringLiteral("MW-3");
    d.distanceFt = NumberEntry::of(80);
    d.highestPpb = NumberEntry::of(5000);
    d.highestDate = DateEntry::of(QDate(1995, 1, 15));
    d.recentPpb = NumberEntry::of(1000);
    d.recentDate = DateEntry::of(QDate(1997, 6, 15));
    return d;
}

// Every key of version 2 set: a history with a non-detect and both contaminants, the calibration,
// ranges (one left unset) with the largest seed, and the filing's choices.
SiteDocument Version2Site()
{
    SiteDocument d = ExampleSite();
    // 0.1 + 0.2 is 0.30000000000000004 as a double, so a writer that rounds to 15 or 16 digits
    // would bring back another number. The non-detect carries 1 ppb because a value of 0 is
    // refused even with detected false.
    d.history = {
        {QStringLiteral("MW-3"), Contaminant::Mtbe, QDate(1995, 1, 15), 5000, true},
        {QStringLiteral("MW-3"), Contaminant::Mtbe, QDate(1996, 3, 1), 0.1 + 0.2, true},
        {QStringLiteral("MW-3"), Contaminant::Mtbe, QDate(1997, 6, 15), 1, false},
        {QStringLiteral("MW-3 \"east\" 東"), Contaminant::Tba, QDate(1997, 6, 15), 12.5, true},
    };
    d.calibration = CalibrationSource{QStringLiteral("MW-3"), true};
    UncertaintyRanges u;
    u.velocity = InputRange{1e-5, 1e-4};
    // Equal ends are a valid range; only a low end above the high one is refused.
    u.conductivity = InputRange{3, 3};
    u.gradient = InputRange{0.001, 0.01};
    u.porosity = InputRange{0.2, 0.35};
    u.distanceFt = InputRange{75, 85};
    u.highestPpb = InputRange{4000, 6000};
    // Draws and seed sit at their upper limits, so this document also shows that the limits
    // themselves are accepted.
    u.draws = MaxUncertaintyDraws;
    u.seed = MaxUncertaintySeed;
    d.uncertainty = u;
    d.plume.flowAzimuthDeg = 212.5;
    d.plume.ceaBoundary = CeaBoundary::Envelope;
    d.plume.crs = QStringLiteral("EPSG:3424");
    d.plume.ceaStartDate = QDate(2004, 2, 24);
    d.plume.ceaDepthFt = 25.5;
    // More digits than a double holds. The nearest double is what has to survive the round trip,
    // not this literal.
    d.plume.sourceLatDeg = 40.786750123456789;
    d.plume.sourceLonDeg = -74.468222;
    d.plume.allShapes = true;
    return d;
}

// The document with one of version 2's members set, by name.
SiteDocument WithOne(const QString& which)
{
    const SiteDocument full = Version2Site();
    SiteDocument d = ExampleSite();
    if (which == QLatin1String("history"))
        d.history = {full.history.front()};
    else if (which == QLatin1String("calibration"))
        d.calibration = CalibrationSource{};
    else if (which == QLatin1String("uncertainty"))
        d.uncertainty = UncertaintyRanges{};
    else if (which == QLatin1String("cea_boundary"))
        d.plume.ceaBoundary = CeaBoundary::Cea;
    else if (which == QLatin1String("crs"))
        d.plume.crs = QStringLiteral("utm");
    else if (which == QLatin1String("cea_start_date"))
        d.plume.ceaStartDate = full.plume.ceaStartDate;
    else if (which == QLatin1String("cea_depth_ft"))
        d.plume.ceaDepthFt = 0;
    else if (which == QLatin1String("all_shapes"))
        d.plume.allShapes = false;
    else if (which == QLatin1String("source position")) {
        // Latitude and longitude are set together because the reader refuses one without the
        // other.
        d.plume.sourceLatDeg = -33.8688;
        d.plume.sourceLonDeg = 151.2093;
    }
    return d;
}

// The members must not be empty here: the comma before them is fixed, and the text would no longer
// be JSON.
QByteArray Version2(const QByteArray& members)
{
    return R"({"format": "ombrelix-site", "version": 2, )" + members + "}";
}

// The refusal's message, for a test's failure report.
QString Why(const SiteFileResult& result)
{
    // Gives an empty text for a document that was read, so it can be evaluated in a check whether
    // or not the reading worked.
    const auto* error = std::get_if<SiteFileError>(&result);
    return error ? error->message() : QString();
}

SiteFileError::Kind KindOf(const SiteFileResult& result)
{
    // Only for results expected to be refusals. std::get throws std::bad_variant_access if the
    // file was read after all.
    return std::get<SiteFileError>(result).kind;
}

} // namespace

class TestSiteFile : public QObject {
    Q_OBJECT
private slots:
    void freshWindowIsTheFormatsExample();
    void writtenInTheFormatsOrder();
    void roundTrip_data();
    void roundTrip();
    void missingKeysAreStartTexts_data();
    void missingKeysAreStartTexts();
    void sameBytesUnderEveryLocale();
    void textsReadBackUnderTheirLocale_data();
    void textsReadBackUnderTheirLocale();
    void refused_data();
    void refused();
    void refusedFiles();
    void sparseGigabyteRefusedWithoutReading();
    void fifoRefusedWithoutBlocking();
    void fileAtTheCapIsRead();
    void version2ExactlyWhenNeeded_data();
    void version2ExactlyWhenNeeded();
    void version2Refused_data();
    void version2Refused();
    void schemaRefusesVersion2KeysInVersion1_data();
    void schemaRefusesVersion2KeysInVersion1();
    void writtenFilesMatchTheSchema();

private:
    // Filled by the tests that run earlier and read by writtenFilesMatchTheSchema. Qt Test runs
    // the slots in the order they are declared on this one object, so that test has to stay last,
    // and run by itself it finds too few files and fails.
    WrittenSiteFiles m_written;
};

void TestSiteFile::freshWindowIsTheFormatsExample()
{
    const QByteArray bytes = SiteFileBytes(SiteDocument{});
    m_written.keep(bytes);
    // Compared as parsed JSON, so spacing and key order do not count here;
    // writtenInTheFormatsOrder looks at those. Reading the same text must in turn give a default
    // document, which ties the defaults of SiteDocument to the format's description.
    QCOMPARE(QJsonDocument::fromJson(bytes), QJsonDocument::fromJson(FreshWindowJson));
    const SiteFileResult read = ParseSiteFile(FreshWindowJson, QStringLiteral("fresh.ombrelix"));
    QVERIFY(std::holds_alternative<SiteDocument>(read));
    QVERIFY(std::get<SiteDocument>(read) == SiteDocument{});
    // A byte-order mark, as some editors write, is passed over.
    const SiteFileResult withBom =
        ParseSiteFile(QByteArray("\xEF\xBB\xBF") + FreshWindowJson, QStringLiteral("bom.ombrelix"));
    QVERIFY2(std::holds_alternative<SiteDocument>(withBom), qPrintable(Why(withBom)));
}

void TestSiteFile::writtenInTheFormatsOrder()
{
    // Works on the bytes because a QJsonObject keeps no record of the order in which its keys were
    // written.
    const QByteArray bytes = SiteFileBytes(ExampleSite());
    QVERIFY(bytes.startsWith("{\n    \"format\": \"ombrelix-site\",\n    \"version\": 1,\n"));
    QVERIFY(bytes.endsWith("}\n"));
    // indexOf gives -1 for a missing key. A list that is sorted and starts above 0 can hold no -1,
    // so the check below covers presence as well as order. The quote before each name keeps "site"
    // from matching inside "ombrelix-site".
    QList<qsizetype> at;
    for (const char* key :
         {"\"site\"", "\"hydro\"", "\"well\"", "\"contaminant\"", "\"plume\"", "\"results\""})
        at << bytes.indexOf(key);
    QVERIFY2(std::is_sorted(at.begin(), at.end()) && at.first() > 0, bytes.constData());
    QVERIFY(bytes.contains("\"velocity\": 3.52e-05,"));
    QVERIFY(bytes.contains("\"highest_date\": \"1995-01-15\","));
}

void TestSiteFile::roundTrip_data()
{
    QTest::addColumn<SiteDocument>("document");
    QTest::newRow("fresh window") << SiteDocument{};
    QTest::newRow("example site, option 1") << ExampleSite();

    // An entry that is no number or date is kept as the text that was typed, so a page with
    // mistakes in it can be saved and opened again. The last date has the shape of a stored one
    // but month 13, so it must stay a text too.
    SiteDocument typed = ExampleSite();
    typed.distanceFt = NumberEntry::typed(QStringLiteral("abc"));
    typed.porosity = NumberEntry::typed(QStringLiteral("0,3 oder so"));
    typed.highestDate = DateEntry::typed(QStringLiteral("yesterday"));
    typed.recentDate = DateEntry::typed(QStringLiteral("2012-13-45"));
    typed.conductivityUnit = QStringLiteral("furlongs/fortnight");
    QTest::newRow("entries in error and a typed unit") << typed;

    SiteDocument tba;
    tba.option = 2;
    tba.conductivity = NumberEntry::of(25);
    tba.gradient = NumberEntry::of(0.005);
    tba.porosity = NumberEntry::of(0.25);
    tba.calculatedVelocityUnit = QStringLiteral("ft/yr");
    tba.contaminant = Contaminant::Tba;
    tba.plume.flowAzimuthDeg = 212.5;
    tba.plume.latitude = LatitudeHemisphere::South;
    tba.plume.longitude = LongitudeHemisphere::East;
    QTest::newRow("option 2, TBA, southern and eastern, with an azimuth") << tba;

    // The largest finite double and the smallest one above 0 stand at the ends of what the writer
    // must reproduce exactly. The name needs escapes for the quotes, the backslash, the tab and a
    // control character.
    SiteDocument precise;
    precise.velocity = NumberEntry::of(0.1 + 0.2);
    precise.distanceFt = NumberEntry::of(-75);
    precise.highestPpb = NumberEntry::of(1.7976931348623157e308);
    precise.recentPpb = NumberEntry::of(4.9406564584124654e-324);
    precise.siteName = QStringLiteral("Tankstelle \"Süd\" \\ 東京 \t\x01");
    QTest::newRow("numbers kept to the last bit, texts with escapes") << precise;

    SiteDocument ran = ExampleSite();
    // The values go in by position, so a member added in the middle of RecordedResults shifts
    // those after it. From 24 February 2004 to 4 November 2012 are 3176 days, and 3176 / 365 = 8.7
    // years.
    ran.results = RecordedResults{708, 283, QDate(2012, 11, 4),     8.7, QDate(2004, 2, 24),
                                  79,  70,  QStringLiteral("1.1.0")};
    QTest::newRow("with the last RUN's results") << ran;
    SiteDocument failedDates = ran;
    // A run can give an extent and no date, so these two may be missing while the rest of the
    // results are there.
    failedDates.results->expirationDate.reset();
    failedDates.results->yearsLeft.reset();
    QTest::newRow("results whose date steps failed") << failedDates;
    QTest::newRow("version 2, every key") << Version2Site();
    // Both members are set but hold nothing. They must come back as set, not as absent, or the
    // document would compare unequal and drop to version 1.
    SiteDocument fresh2;
    fresh2.calibration = CalibrationSource{};
    fresh2.uncertainty = UncertaintyRanges{};
    QTest::newRow("version 2, empty calibration and no ranges") << fresh2;
}

void TestSiteFile::roundTrip()
{
    QFETCH(SiteDocument, document);
    const QByteArray bytes = SiteFileBytes(document);
    // Kept before the reading is checked, so the schema test sees these bytes even if the reader
    // refuses them.
    m_written.keep(bytes);
    const SiteFileResult read = ParseSiteFile(bytes, QStringLiteral("x.ombrelix"));
    QVERIFY2(std::holds_alternative<SiteDocument>(read), qPrintable(Why(read)));
    QVERIFY(std::get<SiteDocument>(read) == document);
    // Equal documents alone would not show a member that operator== leaves out; writing the
    // document again and comparing the bytes can.
    QCOMPARE(SiteFileBytes(std::get<SiteDocument>(read)), bytes);
}

// A key that is missing, at any depth, takes the value of a fresh window, and an unknown key is
// ignored. In a version 1 file the keys of version 2 count as unknown, so values that version 2
// would refuse, such as a history of [1], do no harm there.
void TestSiteFile::missingKeysAreStartTexts_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<SiteDocument>("expected");
    QTest::newRow("format and version only") << QByteArray() << SiteDocument{};
    QTest::newRow("empty pages") << QByteArray(
                                        R"("site": {}, "hydro": {}, "well": {}, "plume": {})")
                                 << SiteDocument{};
    SiteDocument distance;
    distance.distanceFt = NumberEntry::of(80);
    QTest::newRow("one box given") << QByteArray(R"("well": {"distance_ft": 80})") << distance;
    SiteDocument lat;
    lat.latitudeMinutes = QStringLiteral("47");
    // One part of a coordinate can be given alone; its degrees and seconds stay empty.
    QTest::newRow("one coordinate part given")
        << QByteArray(R"("site": {"latitude": {"minutes": "47"}})") << lat;
    QTest::newRow("unknown keys are passed over")
        << QByteArray(R"("comment": "from a script", "well": {"colour": 3})") << SiteDocument{};
    // As before version 2 existed: its keys in a version 1 file are unknown ones.
    QTest::newRow("version 2's keys in a version 1 file")
        << QByteArray(R"("history": [1], "calibration": 3, "plume": {"crs": 4})") << SiteDocument{};
}

void TestSiteFile::missingKeysAreStartTexts()
{
    QFETCH(QByteArray, members);
    QFETCH(SiteDocument, expected);
    const SiteFileResult read = ParseSiteFile(Minimal(members), QStringLiteral("x.ombrelix"));
    QVERIFY2(std::holds_alternative<SiteDocument>(read), qPrintable(Why(read)));
    QVERIFY(std::get<SiteDocument>(read) == expected);
}

void TestSiteFile::sameBytesUnderEveryLocale()
{
    SiteDocument d = ExampleSite();
    // The action level is 70.5 here so that a decimal sign appears in it; a whole number would
    // look alike with a point or a comma.
    d.results = RecordedResults{708, 283,  QDate(2012, 11, 4),     8.7, QDate(2004, 2, 24),
                                79,  70.5, QStringLiteral("1.1.0")};
    const QByteArray c = SiteFileBytes(d);
    // These languages write a decimal comma or digits of their own, and either would spoil the
    // JSON if the writer used the default locale.
    for (const char* name : {"de_DE", "fr_FR", "ar_EG", "fa_IR"}) {
        QLocale::setDefault(QLocale(QLatin1String(name)));
        QCOMPARE(SiteFileBytes(d), c);
    }
    // The default locale belongs to the whole process, so it is set back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
    QVERIFY(c.contains("\"action_level_ppb\": 70.5,"));
}

void TestSiteFile::textsReadBackUnderTheirLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    for (const char* name : {"C", "en_US", "de_DE", "fr_FR", "de_CH", "ar_EG", "fa_IR", "hi_IN"})
        QTest::newRow(name) << QLocale(QLatin1String(name));
}

// The texts a document types into the boxes read back, under the same locale, as the document's
// own numbers and dates: nothing is lost between a file and a window in any language.
void TestSiteFile::textsReadBackUnderTheirLocale()
{
    QFETCH(QLocale, locale);
    SiteDocument d = ExampleSite();
    // Three numbers that a display format would damage: one that needs 17 digits, one long enough
    // for group separators, and one so small that it needs an exponent.
    d.gradient = NumberEntry::of(0.1 + 0.2);
    d.conductivity = NumberEntry::of(1234567.25);
    d.porosity = NumberEntry::of(1e-300);
    d.recentDate = DateEntry::of(QDate(2050, 12, 31)); // beyond a two-digit year's window
    const SiteTexts texts = TextsOfDocument(d, locale);
    QCOMPARE(texts.option1, true);
    // The document names its unit in words, cm/sec, while the window holds a place in the list of
    // units.
    QCOMPARE(texts.velocityUnit.index, 3);
    const SiteDocument back = DocumentOfTexts(texts, locale);
    // The comparison of whole documents at the end would cover these too, but it cannot say which
    // entry differs.
    QCOMPARE(back.velocity, d.velocity);
    QCOMPARE(back.gradient, d.gradient);
    QCOMPARE(back.conductivity, d.conductivity);
    QCOMPARE(back.porosity, d.porosity);
    QCOMPARE(back.distanceFt, d.distanceFt);
    QCOMPARE(back.highestPpb, d.highestPpb);
    QCOMPARE(back.highestDate, d.highestDate);
    QCOMPARE(back.recentDate, d.recentDate);
    QVERIFY(back == d);
}

// The table goes from bytes that are no JSON, through JSON of the wrong shape, format or version,
// to single bad values. For a bad value the problem must name the key with its full path, such as
// well.distance_ft, since that is all a user has to find it by.
void TestSiteFile::refused_data()
{
    using K = SiteFileError::Kind;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<K>("kind");
    QTest::addColumn<QString>("problem");

    const QByteArray full = SiteFileBytes(ExampleSite());
    QTest::newRow("truncated") << full.left(full.size() / 2) << K::NotJson << "not valid JSON";
    QTest::newRow("empty") << QByteArray() << K::NotJson << "not valid JSON";
    // The length is given because the array holds zero bytes; without it the text would end at the
    // first of them and test a shorter input.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << K::NotJson
                            << "not valid JSON";
    QTest::newRow("invalid UTF-8 in a text")
        << Minimal("\"site\": {\"name\": \"\xff\xfe\"}") << K::NotJson << "not valid JSON";
    // Very deep nesting has to come back as an ordinary refusal. The next row puts it inside a
    // box, where the text around it is well formed.
    QTest::newRow("deep nesting") << QByteArray(100000, '[') + QByteArray(100000, ']') << K::NotJson
                                  << "not valid JSON";
    QTest::newRow("deep nesting in a box")
        << Minimal("\"well\": {\"name\": " + QByteArray(5000, '[') + QByteArray(5000, ']') + "}")
        << K::NotJson << "not valid JSON";
    QTest::newRow("an array") << QByteArray("[1, 2]") << K::NotObject << "not an object";
    QTest::newRow("an empty array") << QByteArray("[]") << K::NotObject << "not an object";
    QTest::newRow("another format") << QByteArray(R"({"format": "geojson", "version": 1})")
                                    << K::OtherFormat << "not an Ombrelix site file";
    QTest::newRow("no format") << QByteArray(R"({"version": 1})") << K::OtherFormat
                               << "not an Ombrelix site file";
    // A later version is told apart from a bad one: 3 gets a message about a newer program, while
    // a missing version, "1" as a text and 1.5 are bad values.
    QTest::newRow("version 3") << QByteArray(R"({"format": "ombrelix-site", "version": 3})")
                               << K::NewerVersion
                               << "This site file was made by a newer version of Ombrelix.";
    QTest::newRow("no version") << QByteArray(R"({"format": "ombrelix-site"})") << K::BadValue
                                << "\"version\"";
    QTest::newRow("version as a text")
        << QByteArray(R"({"format": "ombrelix-site", "version": "1"})") << K::BadValue
        << "\"version\"";
    QTest::newRow("version 1.5") << QByteArray(R"({"format": "ombrelix-site", "version": 1.5})")
                                 << K::BadValue << "\"version\"";
    // A text in a number box is kept as typed, as the round trip shows, so only other JSON types
    // such as an array or true are refused.
    QTest::newRow("distance as an array")
        << Minimal(R"("well": {"distance_ft": [80]})") << K::BadValue << "\"well.distance_ft\"";
    QTest::newRow("distance as true")
        << Minimal(R"("well": {"distance_ft": true})") << K::BadValue << "\"well.distance_ft\"";
    QTest::newRow("site name as a number")
        << Minimal(R"("site": {"name": 12})") << K::BadValue << "\"site.name\"";
    QTest::newRow("latitude as a text")
        << Minimal(R"("site": {"latitude": "40 47 12"})") << K::BadValue << "\"site.latitude\"";
    QTest::newRow("hydro as an array") << Minimal(R"("hydro": [])") << K::BadValue << "\"hydro\"";
    QTest::newRow("option 3") << Minimal(R"("hydro": {"option": 3})") << K::BadValue
                              << "\"hydro.option\"";
    QTest::newRow("option as a text")
        << Minimal(R"("hydro": {"option": "2"})") << K::BadValue << "\"hydro.option\"";
    QTest::newRow("unit as a number")
        << Minimal(R"("hydro": {"velocity_unit": 3})") << K::BadValue << "\"hydro.velocity_unit\"";
    QTest::newRow("date as a number")
        << Minimal(R"("well": {"recent_date": 19970615})") << K::BadValue << "\"well.recent_date\"";
    QTest::newRow("contaminant benzene")
        << Minimal(R"("contaminant": "benzene")") << K::BadValue << "\"contaminant\"";
    QTest::newRow("azimuth 400") << Minimal(R"("plume": {"flow_azimuth_deg": 400})") << K::BadValue
                                 << "\"plume.flow_azimuth_deg\"";
    QTest::newRow("hemisphere X") << Minimal(R"("plume": {"latitude_hemisphere": "X"})")
                                  << K::BadValue << "\"plume.latitude_hemisphere\"";
    QTest::newRow("results as a text")
        << Minimal(R"("results": "708 ft")") << K::BadValue << "\"results\"";
    // Results are all or nothing: unlike the pages, where a missing key takes its start value, a
    // results object without its length is refused.
    QTest::newRow("results without a length")
        << Minimal(R"("results": {"width_ft": 283, "expiration_date": null, "years_left": null,
                    "as_of": "2004-02-24", "reliability_pct": 79, "action_level_ppb": 70,
                    "program_version": "1.1.0"})")
        << K::BadValue << "\"results.length_ft\"";
}

void TestSiteFile::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(SiteFileError::Kind, kind);
    QFETCH(QString, problem);
    // The path has a space in it and must appear whole and quoted in the message, so the user can
    // tell which file was meant.
    const SiteFileResult read = ParseSiteFile(bytes, QStringLiteral("/data/sites/well 3.ombrelix"));
    // Checked first, because std::get below throws if the bytes were accepted.
    QVERIFY(std::holds_alternative<SiteFileError>(read));
    const SiteFileError& error = std::get<SiteFileError>(read);
    QCOMPARE(error.kind, kind);
    QVERIFY2(error.problem.contains(problem), qPrintable(error.problem));
    QVERIFY(error.message().contains(QStringLiteral("\"/data/sites/well 3.ombrelix\"")));
    QVERIFY(error.message().contains(error.problem));
}

void TestSiteFile::refusedFiles()
{
    using K = SiteFileError::Kind;
    QTemporaryDir dir;
    QCOMPARE(KindOf(ReadSiteFile(dir.filePath(QStringLiteral("none.ombrelix")))), K::Unreadable);
    // A directory can exist and still not be read as a file, so it gets the same kind as a missing
    // path.
    QCOMPARE(KindOf(ReadSiteFile(dir.path())), K::Unreadable);
    const QString locked = dir.filePath(QStringLiteral("locked.ombrelix"));
    QFile file(locked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SiteFileBytes(SiteDocument{}));
    file.close();
    // The file is read once while it is still readable, so that the refusal after the change can
    // only come from its permissions.
    QVERIFY(std::holds_alternative<SiteDocument>(ReadSiteFile(locked)));
    file.setPermissions(QFileDevice::Permissions());
    if (!QFileInfo(locked).isReadable()) // root reads it anyway
        QCOMPARE(KindOf(ReadSiteFile(locked)), K::Unreadable);
}

void TestSiteFile::sparseGigabyteRefusedWithoutReading()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.ombrelix"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file starts as a complete version 1 text and is then extended with zero bytes. resize
    // sets the length without writing them, so on file systems with sparse files it takes little
    // space.
    file.write("{\"format\": \"ombrelix-site\", \"version\": 1}");
    QVERIFY(file.resize(qint64(1) << 30));
    file.close();
    QElapsedTimer timer;
    timer.start();
    const SiteFileResult read = ReadSiteFile(path);
    QCOMPARE(KindOf(read), SiteFileError::Kind::TooLarge);
    // The message gives the 8 MiB limit although the text starts as version 1, whose own limit is
    // 1 MiB.
    QVERIFY(std::get<SiteFileError>(read).problem.contains(QStringLiteral("8 MiB")));
}

void TestSiteFile::fifoRefusedWithoutBlocking()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe.ombrelix"));
    // No process ever opens the other end for writing, and opening a FIFO for reading waits for a
    // writer. encodeName turns the path into the bytes the system call expects.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // A reader that opened the FIFO would block here for good and the test would time out.
    QCOMPARE(KindOf(ReadSiteFile(path)), SiteFileError::Kind::Unreadable);
}

// Each version at its own cap is read, one byte more is refused, from a file and from bytes.
void TestSiteFile::fileAtTheCapIsRead()
{
    QTemporaryDir dir;
    for (const SiteDocument& document : {ExampleSite(), Version2Site()}) {
        const QByteArray body = SiteFileBytes(document);
        // Version 1 files stop at 1 MiB and version 2 files at 8 MiB. The document decides which
        // limit applies, just as it decides the version that is written.
        const qint64 cap = document.needsVersion2() ? MaxSiteFileBytes : MaxVersion1SiteFileBytes;
        for (const qint64 size : {cap, cap + 1}) {
            const QString path = dir.filePath(QStringLiteral("padded-%1.ombrelix").arg(size));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Spaces after the closing brace are allowed in JSON, so padding changes the size and
            // not the document.
            const QByteArray padded = body + QByteArray(size - body.size(), ' ');
            file.write(padded);
            file.close();
            // Both ways in are held to the same limit: the path of a file on disk and bytes
            // already in memory.
            for (const SiteFileResult& read : {ReadSiteFile(path), ParseSiteFile(padded, path)}) {
                if (size == cap) {
                    QVERIFY2(std::holds_alternative<SiteDocument>(read), qPrintable(Why(read)));
                    QVERIFY(std::get<SiteDocument>(read) == document);
                } else {
                    QCOMPARE(KindOf(read), SiteFileError::Kind::TooLarge);
                    // A version 1 file one byte over its limit is told that this is too large for
                    // version 1, not that it passed the general limit.
                    QVERIFY(std::get<SiteFileError>(read).problem.contains(
                        cap == MaxSiteFileBytes
                            ? QStringLiteral("8 MiB")
                            : QStringLiteral("1 MiB, too large for a version 1")));
                }
            }
        }
    }
}

// Together these names cover each member that version 1 cannot hold. A new one needs a row here
// and a branch in WithOne.
void TestSiteFile::version2ExactlyWhenNeeded_data()
{
    QTest::addColumn<QString>("which");
    for (const char* which : {"history", "calibration", "uncertainty", "cea_boundary", "crs",
                              "cea_start_date", "cea_depth_ft", "all_shapes", "source position"})
        QTest::newRow(which) << QString::fromLatin1(which);
}

// One member of version 2 makes the file version 2, holding every key of version 2; without it
// the file is version 1, byte for byte.
void TestSiteFile::version2ExactlyWhenNeeded()
{
    QFETCH(QString, which);
    const SiteDocument document = WithOne(which);
    // Fails at once for a name that WithOne does not know, since the document is then still the
    // plain example.
    QVERIFY(document.needsVersion2());
    const QByteArray bytes = SiteFileBytes(document);
    m_written.keep(bytes);
    QVERIFY(bytes.startsWith("{\n    \"format\": \"ombrelix-site\",\n    \"version\": 2,\n"));
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    for (const char* key : {"calibration", "uncertainty", "history"})
        QVERIFY2(root.contains(QLatin1String(key)), key);
    // Three keys of version 1 and seven of version 2. Keys that are not set are written as well,
    // so a version 2 file always shows the full set.
    QCOMPARE(root["plume"].toObject().keys().size(), 10);
    const SiteFileResult read = ParseSiteFile(bytes, QStringLiteral("x.ombrelix"));
    QVERIFY2(std::holds_alternative<SiteDocument>(read), qPrintable(Why(read)));
    QVERIFY(std::get<SiteDocument>(read) == document);

    const QByteArray version1 = SiteFileBytes(ExampleSite());
    QVERIFY(!ExampleSite().needsVersion2());
    QVERIFY(version1.contains("\"version\": 1,"));
    // Here cea_ stands for the boundary, start date and depth keys at once.
    for (const char* key : {"calibration", "uncertainty", "history", "crs", "cea_"})
        QVERIFY2(!version1.contains(key), key);
    // A version 2 file whose members are all unset is written back as version 1.
    const QJsonObject base = QJsonDocument::fromJson(version1).object();
    // The version is raised to 2 and each version 2 member is given as null, or as an empty list
    // for the history. Reading it must leave them all unset, so that needsVersion2 is false when
    // the document is written.
    QJsonObject nulls = base;
    nulls["version"] = 2;
    QJsonObject plume = nulls["plume"].toObject();
    for (const char* key : {"cea_boundary", "crs", "cea_start_date", "cea_depth_ft",
                            "source_lat_deg", "source_lon_deg", "all_shapes"})
        plume[QLatin1String(key)] = QJsonValue::Null;
    nulls["plume"] = plume;
    nulls["calibration"] = QJsonValue::Null;
    nulls["uncertainty"] = QJsonValue::Null;
    nulls["history"] = QJsonArray();
    // QJsonObject sorts its keys, so this text has them in another order than the format. The
    // writer must still give the version 1 bytes exactly.
    const SiteFileResult empty = ParseSiteFile(QJsonDocument(nulls).toJson(), QStringLiteral("e"));
    QVERIFY2(std::holds_alternative<SiteDocument>(empty), qPrintable(Why(empty)));
    QCOMPARE(SiteFileBytes(std::get<SiteDocument>(empty)), version1);
}

void TestSiteFile::version2Refused_data()
{
    QTest::addColumn<QByteArray>("members");
    // The first sample is always good, so each problem must name history[1]. That shows the index
    // is the sample's own and not simply 0.
    QTest::addColumn<QString>("problem");
    // A history of a good sample and, second, one whose members are these (JSON texts).
    const auto sample = [](const char* well, const char* contaminant, const char* date,
                           const char* ppb, const char* detected) {
        QByteArray second = "{";
        for (const auto& [key, value] : {std::pair{"well", well},
                                         {"contaminant", contaminant},
                                         {"date", date},
                                         {"ppb", ppb},
                                         {"detected", detected}}) {
            // A null pointer leaves its key out, which is how the row without a ppb is made. The
            // size is 1 while only the opening brace is there, so the first key gets no comma.
            if (value)
                second += QByteArray(second.size() > 1 ? ", " : "") + '"' + key + "\": " + value;
        }
        return QByteArray(R"("history": [{"well": "MW-1", "contaminant": "MTBE",
                   "date": "1995-01-15", "ppb": 5000, "detected": false}, )") +
               second + "}]";
    };
    // These are JSON texts, so the strings carry their own quotes, and a row can swap in a number
    // or a text where the other type belongs.
    const char* const well = R"("MW-1")";
    const char* const mtbe = R"("MTBE")";
    const char* const day = R"("1995-01-15")";
    QTest::newRow("history as an object") << QByteArray(R"("history": {})") << "\"history\"";
    QTest::newRow("a sample as a number") << QByteArray(R"("history": [3])") << "\"history[0]\"";
    QTest::newRow("ppb 0") << sample(well, mtbe, day, "0", "true") << "\"history[1].ppb\"";
    QTest::newRow("ppb below 0") << sample(well, mtbe, day, "-2", "true") << "\"history[1].ppb\"";
    QTest::newRow("ppb as a text")
        << sample(well, mtbe, day, R"("5000")", "true") << "\"history[1].ppb\"";
    // 1e999 is beyond the range of a double. The JSON parser refuses the text before any key is
    // looked at, so there is no key to expect and the problem is left empty.
    QTest::newRow("ppb too large") << sample(well, mtbe, day, "1e999", "true") << "";
    QTest::newRow("no ppb") << sample(well, mtbe, day, nullptr, "true") << "\"history[1].ppb\"";
    // The date has the right form, but there is no such day, so checking the pattern of digits is
    // not enough.
    QTest::newRow("February 30th")
        << sample(well, mtbe, R"("1995-02-30")", "5", "true") << "\"history[1].date\"";
    QTest::newRow("a date with a time")
        << sample(well, mtbe, R"("1995-01-15T10:00")", "5", "true") << "\"history[1].date\"";
    QTest::newRow("benzene") << sample(well, R"("Benzene")", day, "5", "true")
                             << "\"history[1].contaminant\"";
    QTest::newRow("mtbe in lower case")
        << sample(well, R"("mtbe")", day, "5", "true") << "\"history[1].contaminant\"";
    QTest::newRow("detected as a text")
        << sample(well, mtbe, day, "5", R"("yes")") << "\"history[1].detected\"";
    // Two spaces: a name of blanks alone counts as no name.
    QTest::newRow("blank well") << sample(R"("  ")", mtbe, day, "5", "true")
                                << "\"history[1].well\"";
    QTest::newRow("calibration as a text")
        << QByteArray(R"("calibration": "MW-1")") << "\"calibration\"";
    QTest::newRow("calibration without from_history")
        << QByteArray(R"("calibration": {"well": "MW-1"})") << "\"calibration.from_history\"";
    QTest::newRow("uncertainty as an array")
        << QByteArray(R"("uncertainty": [])") << "\"uncertainty\"";
    // Neither end is wrong by itself, so the problem names the range and not one of its ends.
    QTest::newRow("low above high")
        << QByteArray(R"("uncertainty": {"porosity": {"low": 0.3, "high": 0.2}})")
        << "\"uncertainty.porosity\"";
    QTest::newRow("range without high")
        << QByteArray(R"("uncertainty": {"gradient": {"low": 0.3}})") << "\"uncertainty.gradient\"";
    QTest::newRow("range as a number")
        << QByteArray(R"("uncertainty": {"velocity": 3})") << "\"uncertainty.velocity\"";
    QTest::newRow("draws 0") << QByteArray(R"("uncertainty": {"draws": 0})")
                             << "\"uncertainty.draws\"";
    QTest::newRow("draws 2.5") << QByteArray(R"("uncertainty": {"draws": 2.5})")
                               << "\"uncertainty.draws\"";
    // One above the limit of 1000000, and the message has to state the range allowed.
    QTest::newRow("draws above the cap")
        << QByteArray(R"("uncertainty": {"draws": 1000001})") << "a whole number from 1 to 1000000";
    QTest::newRow("seed -1") << QByteArray(R"("uncertainty": {"seed": -1})")
                             << "\"uncertainty.seed\"";
    // 2^63 is one more than the largest signed 64-bit number. It has to be refused, not wrapped
    // round or rounded to a nearby seed.
    QTest::newRow("seed 2^63") << QByteArray(R"("uncertainty": {"seed": 9223372036854775808})")
                               << "\"uncertainty.seed\"";
    QTest::newRow("seed as a text")
        << QByteArray(R"("uncertainty": {"seed": "1"})") << "\"uncertainty.seed\"";
    QTest::newRow("boundary circle")
        << QByteArray(R"("plume": {"cea_boundary": "circle"})") << "\"plume.cea_boundary\"";
    QTest::newRow("crs epsg in lower case")
        << QByteArray(R"("plume": {"crs": "epsg:3424"})") << "\"plume.crs\"";
    QTest::newRow("crs without a code")
        << QByteArray(R"("plume": {"crs": "EPSG:"})") << "\"plume.crs\"";
    QTest::newRow("crs as a number") << QByteArray(R"("plume": {"crs": 3424})") << "\"plume.crs\"";
    QTest::newRow("start date month 13")
        << QByteArray(R"("plume": {"cea_start_date": "2004-13-01"})") << "\"plume.cea_start_date\"";
    QTest::newRow("depth below 0")
        << QByteArray(R"("plume": {"cea_depth_ft": -1})") << "\"plume.cea_depth_ft\"";
    // Both coordinates are given in these two rows, so the refusal comes from the range of one and
    // not from the rule that they go together.
    QTest::newRow("latitude 91") << QByteArray(
                                        R"("plume": {"source_lat_deg": 91, "source_lon_deg": 0})")
                                 << "\"plume.source_lat_deg\"";
    QTest::newRow("longitude -180.5")
        << QByteArray(R"("plume": {"source_lat_deg": 0, "source_lon_deg": -180.5})")
        << "\"plume.source_lon_deg\"";
    QTest::newRow("all shapes as a text")
        << QByteArray(R"("plume": {"all_shapes": "yes"})") << "\"plume.all_shapes\"";
    // A null counts as not given, so this is half a position. The problem speaks of the pair,
    // since either key could be the mistaken one.
    QTest::newRow("latitude alone")
        << QByteArray(R"("plume": {"source_lat_deg": 40.5, "source_lon_deg": null})")
        << "give both or neither";
}

void TestSiteFile::version2Refused()
{
    QFETCH(QByteArray, members);
    QFETCH(QString, problem);
    const SiteFileResult read = ParseSiteFile(Version2(members), QStringLiteral("bad.ombrelix"));
    QVERIFY(std::holds_alternative<SiteFileError>(read));
    const SiteFileError& error = std::get<SiteFileError>(read);
    // An empty expected text is contained in any problem, so for that row only the kind below
    // tells whether the refusal is the right one.
    QVERIFY2(error.problem.contains(problem), qPrintable(error.problem));
    if (problem.isEmpty()) // a number JSON cannot hold is no JSON
        QCOMPARE(error.kind, SiteFileError::Kind::NotJson);
    else
        QCOMPARE(error.kind, SiteFileError::Kind::BadValue);
}

void TestSiteFile::schemaRefusesVersion2KeysInVersion1_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray v2 = SiteFileBytes(Version2Site());
    // replace changes the array it is called on, so each row works on a copy of the same version 2
    // bytes.
    QTest::newRow("version 2's keys under version 1")
        << QByteArray(v2).replace("\"version\": 2", "\"version\": 1");
    QByteArray crs = SiteFileBytes(ExampleSite());
    // The key is added by editing the text because the writer never puts a version 2 key into a
    // version 1 file. If the text looked for is not there, nothing is replaced, the bytes stay
    // valid and the test fails.
    crs.replace("\"longitude_hemisphere\": \"W\"",
                "\"longitude_hemisphere\": \"W\", \"crs\": \"utm\"");
    QTest::newRow("a filing choice under version 1") << crs;
    // This relies on the sample of 1 ppb in Version2Site and on the writer's spacing within a
    // sample; the next row relies on the longitude there. Changing either value means changing
    // these texts.
    QTest::newRow("a non-detect of 0 ppb") << QByteArray(v2).replace(
        "\"ppb\": 1, \"detected\": false", "\"ppb\": 0, \"detected\": false");
    QTest::newRow("a latitude without its longitude")
        << QByteArray(v2).replace("\"source_lon_deg\": -74.468222", "\"source_lon_dg\": 1");
}

// The schema is no looser than the reader where it matters: each of these is refused by both.
void TestSiteFile::schemaRefusesVersion2KeysInVersion1()
{
    QFETCH(QByteArray, bytes);
    // The reader has to refuse the version 2 rows only. In the version 1 rows the extra keys are
    // unknown ones, which it passes over, and the schema alone refuses them.
    QVERIFY(std::holds_alternative<SiteFileError>(ParseSiteFile(bytes, QStringLiteral("x"))) ||
            !bytes.contains("\"version\": 2"));
    // A collector of its own, so these bad files do not end up among those that
    // writtenFilesMatchTheSchema expects to be good.
    WrittenSiteFiles one;
    one.keep(bytes);
    QVERIFY2(!one.problems().isEmpty(), bytes.constData());
}

void TestSiteFile::writtenFilesMatchTheSchema()
{
    // Makes sure there is something to check: with nothing collected there would be no problems
    // either, and the test would pass without having looked at a file.
    QVERIFY(m_written.count() > 5);
    const QString problems = m_written.problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QTEST_GUILESS_MAIN(TestSiteFile)
#include "tst_sitefile.moc"
