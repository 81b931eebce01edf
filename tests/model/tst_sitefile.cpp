#include "model/files/sitefile.h"
#include "tests/support/sitefileschema.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace ombrelix::model;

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

QByteArray Minimal(const QByteArray& members)
{
    return R"({"format": "ombrelix-site", "version": 1)" +
           (members.isEmpty() ? QByteArray() : ", " + members) + "}";
}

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

// The refusal's message, for a test's failure report.
QString Why(const SiteFileResult& result)
{
    const auto* error = std::get_if<SiteFileError>(&result);
    return error ? error->message() : QString();
}

SiteFileError::Kind KindOf(const SiteFileResult& result)
{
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
    void writtenFilesMatchTheSchema();

private:
    WrittenSiteFiles m_written;
};

void TestSiteFile::freshWindowIsTheFormatsExample()
{
    const QByteArray bytes = SiteFileBytes(SiteDocument{});
    m_written.keep(bytes);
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
    const QByteArray bytes = SiteFileBytes(ExampleSite());
    QVERIFY(bytes.startsWith("{\n    \"format\": \"ombrelix-site\",\n    \"version\": 1,\n"));
    QVERIFY(bytes.endsWith("}\n"));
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

    SiteDocument precise;
    precise.velocity = NumberEntry::of(0.1 + 0.2);
    precise.distanceFt = NumberEntry::of(-75);
    precise.highestPpb = NumberEntry::of(1.7976931348623157e308);
    precise.recentPpb = NumberEntry::of(4.9406564584124654e-324);
    precise.siteName = QStringLiteral("Tankstelle \"Süd\" \\ 東京 \t\x01");
    QTest::newRow("numbers kept to the last bit, texts with escapes") << precise;

    SiteDocument ran = ExampleSite();
    ran.results = RecordedResults{708, 283, QDate(2012, 11, 4),     8.7, QDate(2004, 2, 24),
                                  79,  70,  QStringLiteral("1.1.0")};
    QTest::newRow("with the last RUN's results") << ran;
    SiteDocument failedDates = ran;
    failedDates.results->expirationDate.reset();
    failedDates.results->yearsLeft.reset();
    QTest::newRow("results whose date steps failed") << failedDates;
}

void TestSiteFile::roundTrip()
{
    QFETCH(SiteDocument, document);
    const QByteArray bytes = SiteFileBytes(document);
    m_written.keep(bytes);
    const SiteFileResult read = ParseSiteFile(bytes, QStringLiteral("x.ombrelix"));
    QVERIFY2(std::holds_alternative<SiteDocument>(read), qPrintable(Why(read)));
    QVERIFY(std::get<SiteDocument>(read) == document);
    QCOMPARE(SiteFileBytes(std::get<SiteDocument>(read)), bytes);
}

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
    QTest::newRow("one coordinate part given")
        << QByteArray(R"("site": {"latitude": {"minutes": "47"}})") << lat;
    QTest::newRow("unknown keys are passed over")
        << QByteArray(R"("comment": "from a script", "well": {"colour": 3})") << SiteDocument{};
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
    d.results = RecordedResults{708, 283,  QDate(2012, 11, 4),     8.7, QDate(2004, 2, 24),
                                79,  70.5, QStringLiteral("1.1.0")};
    const QByteArray c = SiteFileBytes(d);
    for (const char* name : {"de_DE", "fr_FR", "ar_EG", "fa_IR"}) {
        QLocale::setDefault(QLocale(QLatin1String(name)));
        QCOMPARE(SiteFileBytes(d), c);
    }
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
    d.gradient = NumberEntry::of(0.1 + 0.2);
    d.conductivity = NumberEntry::of(1234567.25);
    d.porosity = NumberEntry::of(1e-300);
    d.recentDate = DateEntry::of(QDate(2050, 12, 31)); // beyond a two-digit year's window
    const SiteTexts texts = TextsOfDocument(d, locale);
    QCOMPARE(texts.option1, true);
    QCOMPARE(texts.velocityUnit.index, 3);
    const SiteDocument back = DocumentOfTexts(texts, locale);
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

void TestSiteFile::refused_data()
{
    using K = SiteFileError::Kind;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<K>("kind");
    QTest::addColumn<QString>("problem");

    const QByteArray full = SiteFileBytes(ExampleSite());
    QTest::newRow("truncated") << full.left(full.size() / 2) << K::NotJson << "not valid JSON";
    QTest::newRow("empty") << QByteArray() << K::NotJson << "not valid JSON";
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << K::NotJson
                            << "not valid JSON";
    QTest::newRow("invalid UTF-8 in a text")
        << Minimal("\"site\": {\"name\": \"\xff\xfe\"}") << K::NotJson << "not valid JSON";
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
    QTest::newRow("version 2") << QByteArray(R"({"format": "ombrelix-site", "version": 2})")
                               << K::NewerVersion
                               << "This site file was made by a newer version of Ombrelix.";
    QTest::newRow("no version") << QByteArray(R"({"format": "ombrelix-site"})") << K::BadValue
                                << "\"version\"";
    QTest::newRow("version as a text")
        << QByteArray(R"({"format": "ombrelix-site", "version": "1"})") << K::BadValue
        << "\"version\"";
    QTest::newRow("version 1.5") << QByteArray(R"({"format": "ombrelix-site", "version": 1.5})")
                                 << K::BadValue << "\"version\"";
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
    const SiteFileResult read = ParseSiteFile(bytes, QStringLiteral("/data/sites/well 3.ombrelix"));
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
    QCOMPARE(KindOf(ReadSiteFile(dir.path())), K::Unreadable);
    const QString locked = dir.filePath(QStringLiteral("locked.ombrelix"));
    QFile file(locked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SiteFileBytes(SiteDocument{}));
    file.close();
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
    file.write("{\"format\": \"ombrelix-site\", \"version\": 1}");
    QVERIFY(file.resize(qint64(1) << 30));
    file.close();
    QElapsedTimer timer;
    timer.start();
    const SiteFileResult read = ReadSiteFile(path);
    QCOMPARE(KindOf(read), SiteFileError::Kind::TooLarge);
    QVERIFY(std::get<SiteFileError>(read).problem.contains(QStringLiteral("1 MiB")));
}

void TestSiteFile::fifoRefusedWithoutBlocking()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe.ombrelix"));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // A reader that opened the FIFO would block here for good and the test would time out.
    QCOMPARE(KindOf(ReadSiteFile(path)), SiteFileError::Kind::Unreadable);
}

void TestSiteFile::fileAtTheCapIsRead()
{
    QTemporaryDir dir;
    const QByteArray body = SiteFileBytes(ExampleSite());
    for (const qint64 size : {MaxSiteFileBytes, MaxSiteFileBytes + 1}) {
        const QString path = dir.filePath(QStringLiteral("padded-%1.ombrelix").arg(size));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(body + QByteArray(size - body.size(), ' '));
        file.close();
        const SiteFileResult read = ReadSiteFile(path);
        if (size == MaxSiteFileBytes)
            QVERIFY(std::get<SiteDocument>(read) == ExampleSite());
        else
            QCOMPARE(KindOf(read), SiteFileError::Kind::TooLarge);
    }
}

void TestSiteFile::writtenFilesMatchTheSchema()
{
    QVERIFY(m_written.count() > 5);
    const QString problems = m_written.problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QTEST_GUILESS_MAIN(TestSiteFile)
#include "tst_sitefile.moc"
