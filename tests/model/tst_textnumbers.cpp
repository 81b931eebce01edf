/*
 * Checks the functions that turn text into numbers and dates and back under a given QLocale. Tests
 * with many cases come in pairs: a _data slot fills a table of rows, and Qt Test runs the slot of
 * the same name once per row. Most rows name their locale as a string, which LocaleNamed turns
 * into a QLocale. Several tests feed a writer's output back into the matching reader, so reading
 * and writing have to agree. Others read one text before another on purpose, because results must
 * not depend on what was read last. The last test repeats the round trips over the locales Qt
 * knows.
 */
#include "model/text/textnumbers.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace ombrelix::model;

namespace {

// Fixed locales for the tests without a locale column, so their results do not follow the settings
// of the machine that runs them.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kDe(QLocale::German, QLocale::Germany);

// Rows carry the locale as a string because it also serves in row names. "C" is mapped by hand to
// QLocale::c(); other names go to the QLocale constructor.
QLocale LocaleNamed(const QString& name)
{
    if (name == QLatin1String("C"))
        return QLocale::c();
    return QLocale(name);
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs a test with its table by the
// suffix _data. Renaming one of a pair without the other leaves the test without rows for its
// QFETCH calls.
class TestTextNumbers : public QObject {
    Q_OBJECT

private slots:
    void readsNumbers_data();
    void readsNumbers();
    void singleIsRoundedOnceFromTheDigits();
    void justReadNumbersWriteAsAnyOther_data();
    void justReadNumbersWriteAsAnyOther();
    void singleOfATextReadTwice_data();
    void singleOfATextReadTwice();
    void writesGeneralForm_data();
    void writesGeneralForm();
    void writesScientificAndStandard_data();
    void writesScientificAndStandard();
    void scientificTextReadsBack_data();
    void scientificTextReadsBack();
    void numberTextReadsBack_data();
    void numberTextReadsBack();
    void readsDates_data();
    void readsDates();
    void writesShortDates_data();
    void writesShortDates();
    void longDateReadsBack_data();
    void longDateReadsBack();
    void datesReadByTheirOwnLocale();
    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void dateHintFollowsTheLocale_data();
    void dateHintFollowsTheLocale();
    void scientificExampleReadsInItsLocaleOnly();
    void everyLocaleReadsBackWhatItWrites();
};

// Covers what is accepted as a number and its value. Accepted texts and refused ones share the
// table, so a locale's rules can be compared row by row.
void TestTextNumbers::readsNumbers_data()
{
    // The columns must keep the order and types in which the loop below streams each row, and
    // their names must match the QFETCH variables of readsNumbers.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    // Fills the value of rows that are no number. The test does not compare it, because a refused
    // text is expected to give 0.0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Gathering the rows in an array of structs lets the compiler check their fields, whereas a
    // wrong type streamed with << is only noticed when the test runs.
    struct Row {
        const char* name;
        const char* locale;
        const char* text;
        bool isNumber;
        double value;
    };
    // Group separators have to stand where the locale allows: "1,000,00" fails in en_US because
    // its last group has two digits, and "1234,567" because its first has four. hi_IN takes both
    // 12,34,567 and 1,234,567, but not a mix of the two. A German point is a group separator, so
    // "1.5" and "1.0E-3" are refused instead of being read as 15 or as 1.5. Groups together with
    // an exponent are refused too. Underflow gives a number, 0 for 1e-400, while overflow gives
    // none.
    const Row rows[] = {
        {"us whole", "en_US", "70", true, 70},
        {"us blanks around", "en_US", "  2.5\t", true, 2.5},
        {"us signs", "en_US", "-0.25", true, -0.25},
        {"us plus sign", "en_US", "+3", true, 3},
        {"us groups", "en_US", "1,234,567.5", true, 1234567.5},
        {"us groups of three", "en_US", "1,000.5", true, 1000.5},
        {"us short group", "en_US", "1,2", false, nan},
        {"us short last group", "en_US", "1,000,00", false, nan},
        {"us long first group", "en_US", "1234,567", false, nan},
        {"us indian groups", "en_US", "12,34,567", false, nan},
        {"us fraction only", "en_US", ".5", true, 0.5},
        {"us trailing point", "en_US", "5.", true, 5},
        {"us exponent", "en_US", "1.5E-07", true, 1.5e-7},
        {"us exponent plus", "en_US", "2e+3", true, 2000},
        {"us rounding", "en_US", "0.1", true, 0.1},
        {"us underflow to denormal", "en_US", "1e-310", true, 1e-310},
        {"us underflow to zero", "en_US", "1e-400", true, 0},
        {"us overflow", "en_US", "1e400", false, nan},
        {"us just beyond double", "en_US", "1.8e308", false, nan},
        {"us empty", "en_US", "", false, nan},
        {"us blanks only", "en_US", "   ", false, nan},
        {"us point only", "en_US", ".", false, nan},
        {"us exponent without digits", "en_US", "1e", false, nan},
        {"us exponent sign only", "en_US", "1e-", false, nan},
        {"us nan", "en_US", "nan", false, nan},
        {"us inf", "en_US", "inf", false, nan},
        {"us infinity", "en_US", "-Infinity", false, nan},
        {"us hex", "en_US", "0x10", false, nan},
        {"us basic hex", "en_US", "&H10", false, nan},
        {"us double group", "en_US", "1,,2", false, nan},
        {"us leading group", "en_US", ",12", false, nan},
        {"us trailing group", "en_US", "12,", false, nan},
        {"us group in fraction", "en_US", "1.2,3", false, nan},
        {"us blank inside", "en_US", "1 2", false, nan},
        {"us two signs", "en_US", "--1", false, nan},
        {"us comma decimal", "en_US", "1,5e", false, nan},
        {"us words", "en_US", "abc", false, nan},
        {"de decimal comma", "de_DE", "1,5", true, 1.5},
        {"de groups", "de_DE", "1.234,5", true, 1234.5},
        {"de groups of three", "de_DE", "1.000,5", true, 1000.5},
        {"de many groups", "de_DE", "12.345.678", true, 12345678},
        {"de small decimal", "de_DE", "0,0000352", true, 0.0000352},
        {"de c form small", "de_DE", "0.0000352", false, nan},
        {"de c form concentration", "de_DE", "999.5", false, nan},
        {"de c form exponent", "de_DE", "1.0E-3", false, nan},
        {"de own exponent", "de_DE", "1,0E-3", true, 1e-3},
        {"de short group", "de_DE", "1.5", false, nan},
        {"de grouped exponent", "de_DE", "1.000E-3", false, nan},
        {"us grouped exponent", "en_US", "1,000E-3", false, nan},
        {"fr blank for narrow blank", "fr_FR", "1 234,5", true, 1234.5},
        {"fr narrow blank", "fr_FR", "1\u202f234,5", true, 1234.5},
        {"fr c form", "fr_FR", "1.5", false, nan},
        {"ch apostrophe", "de_CH", "1'234.5", true, 1234.5},
        {"in own groups", "hi_IN", "12,34,567.5", true, 1234567.5},
        {"in groups of three", "hi_IN", "1,234,567.5", true, 1234567.5},
        {"in mixed groups", "hi_IN", "1,234,56,789", false, nan},
        {"eg own digits", "ar_EG", "\u0665\u066c\u0660\u0660\u0660\u066b\u0660\u0660", true, 5000},
        {"eg own sign", "ar_EG", "\u061c-\u0663\u066b\u0665", true, -3.5},
        {"eg own exponent", "ar_EG", "\u0663\u066b\u0665\u0627\u0633-\u0660\u0664", true, 3.5e-4},
        {"eg ascii digits", "ar_EG", "3\u066b52E-04", true, 3.52e-4},
        {"eg full stop", "ar_EG", "1.5", false, nan},
        {"ir own digits", "fa_IR", "\u200e\u2212\u06f1\u06f2\u066b\u06f5", true, -12.5},
        {"ir short group", "fa_IR", "\u06f1\u066c\u06f2", false, nan},
        {"de fraction only", "de_DE", ",25", true, 0.25},
        {"de exponent", "de_DE", "-3,52E-04", true, -3.52e-4},
        {"de leading group", "de_DE", ".5", false, nan},
        {"de double group", "de_DE", "1..2", false, nan},
        {"de comma only", "de_DE", ",", false, nan},
        {"de us form", "de_DE", "1,234.5", false, nan},
        {"de nan", "de_DE", "NaN", false, nan},
    };
    // The texts hold digits, marks and blanks beyond ASCII, so they are decoded as UTF-8; locale
    // names are plain ASCII and are streamed as they are.
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.locale << QString::fromUtf8(r.text) << r.isNumber << r.value;
}

// Asks both functions about the same text, so the yes or no of IsNumberText and the value of
// TextToNumber cannot drift apart. For a refused text TextToNumber gives 0.0, which alone cannot
// be told from a typed zero; that is why callers need IsNumberText as well.
void TestTextNumbers::readsNumbers()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const QLocale l = LocaleNamed(locale);
    QCOMPARE(IsNumberText(text, l), isNumber);
    if (isNumber)
        QCOMPARE(TextToNumber(text, l), value);
    else
        QCOMPARE(TextToNumber(text, l), 0.0);
}

void TestTextNumbers::singleIsRoundedOnceFromTheDigits()
{
    // A hair above the halfway point 1 + 2^-24 between two singles: going through the nearest
    // double first lands exactly on the halfway point and rounds down to 1.
    const QString text = QStringLiteral("1.00000005960464477539930971");
    // The halfway point is 1.000000059604644775390625 and the text ends slightly above it, so the
    // nearest single is the next one after 1, which is 1 + 2^-23.
    QCOMPARE(TextToSingle(text, kUs), std::nextafter(1.0f, 2.0f));
    QCOMPARE(TextToSingle(QStringLiteral("0,01"), kDe), 0.01f);
    QCOMPARE(TextToSingle(QStringLiteral("abc"), kUs), 0.0f);
}

// A number the writers are given just after its text was read is written from the text's own
// digits; any other number is converted. Both must give the same text, and the right one.
void TestTextNumbers::justReadNumbersWriteAsAnyOther_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    // The texts of the value read; empty where only the two ways are compared.
    QTest::addColumn<QString>("general");
    // Scientific form has three significant digits and an exponent of at least two digits.
    // Standard form has two decimals and the locale's group separators.
    QTest::addColumn<QString>("scientific");
    QTest::addColumn<QString>("standard");

    // The general form turns to an exponent below 0.0001. Here the first digit stands at 10^-5, so
    // the text becomes 3.52E-05, while two decimals leave only 0.00.
    QTest::newRow("typed velocity") << "en_US"
                                    << "0.0000352"
                                    << "3.52E-05"
                                    << "3.52E-05"
                                    << "0.00";
    // The form of the typed text must not carry over: 1E-3 is at least 0.0001, so the general form
    // writes it plainly as 0.001.
    QTest::newRow("exponent") << "en_US"
                              << "1E-3"
                              << "0.001"
                              << "1.00E-03"
                              << "0.00";
    // Zeros at both ends are no significant digits. What remains is 125 with the point after the
    // second digit, hence 12.5.
    QTest::newRow("zeros around") << "en_US"
                                  << "00012.5000"
                                  << "12.5"
                                  << "1.25E+01"
                                  << "12.50";
    // Twelve whole digits and three decimals just fill the 15 digits of the general form. Doubles
    // of this size lie 2^-16 apart, and the one nearest to .345 ends in about .3450012, so two
    // decimals round up to .35.
    QTest::newRow("fifteen digits") << "en_US"
                                    << "123456789012.345"
                                    << "123456789012.345"
                                    << "1.23E+11"
                                    << "123,456,789,012.35";
    // The sixteenth digit is a 6, so the fifteenth goes up from 5 to 6. Writing from the typed
    // digits has to round here, not just copy.
    QTest::newRow("sixteen digits") << "en_US"
                                    << "0.1234567890123456"
                                    << "0.123456789012346"
                                    << "1.23E-01"
                                    << "0.12";
    // 999999999999999.875 rounds to 15 digits as 1E+15, yet is below 1E+15.
    QTest::newRow("rounds up to 1E+15") << "en_US"
                                        << "999999999999999.9"
                                        << "1E+15"
                                        << "1.00E+15"
                                        << "999,999,999,999,999.88";
    // The double nearest to 0.005 lies slightly above it, so two decimals give 0.01, with the sign
    // kept in front.
    QTest::newRow("negative") << "en_US"
                              << "-0.005"
                              << "-0.005"
                              << "-5.00E-03"
                              << "-0.01";
    QTest::newRow("whole") << "en_US"
                           << "5000"
                           << "5000"
                           << "5.00E+03"
                           << "5,000.00";
    // This row and the next stand on both sides of the limit between the forms: 5e-5 gets an
    // exponent, 0.0001 itself is still written plainly.
    QTest::newRow("below 0.0001") << "en_US"
                                  << "5e-5"
                                  << "5E-05"
                                  << "5.00E-05"
                                  << "0.00";
    QTest::newRow("at 0.0001") << "en_US"
                               << "0.0001"
                               << "0.0001"
                               << "1.00E-04"
                               << "0.00";
    // A typed plus sign and blanks are accepted when reading but must not come back in the written
    // text.
    QTest::newRow("sign and blanks") << "en_US"
                                     << " +2.5 "
                                     << "2.5"
                                     << "2.50E+00"
                                     << "2.50";
    // 99.995 is stored a little above itself and 1.005 a little below: the two decimals and
    // the three digits round away from the typed text's halfway.
    QTest::newRow("stored above a halfway") << "en_US"
                                            << "99.995"
                                            << "99.995"
                                            << "1.00E+02"
                                            << "100.00";
    QTest::newRow("stored below a halfway") << "en_US"
                                            << "1.005"
                                            << "1.005"
                                            << "1.00E+00"
                                            << "1.00";
    // Zeros at the end of the digits and at the front of the exponent carry no value: 1.500 times
    // 10^2 is 150.
    QTest::newRow("exponent of three digits") << "en_US"
                                              << "1.500e+002"
                                              << "150"
                                              << "1.50E+02"
                                              << "150.00";
    // The exponent has many digits but is only -1, so 0.5 becomes 0.05. It must be judged by its
    // value, not by its length.
    QTest::newRow("exponent with many zeros") << "en_US"
                                              << "0.5e-00000000000000000001"
                                              << "0.05"
                                              << "5.00E-02"
                                              << "0.05";
    // Leading zeros only move the exponent. The 1 is the thirtieth decimal, which gives 1E-30.
    QTest::newRow("many leading zeros") << "en_US"
                                        << "0.000000000000000000000000000001"
                                        << "1E-30"
                                        << "1.00E-30"
                                        << "0.00";
    // The last 1 lies far beyond 15 digits, and the nearest double is exactly 1, so no decimals
    // may remain in the general form.
    QTest::newRow("many trailing digits of a one") << "en_US"
                                                   << "1.00000000000000000000001"
                                                   << "1"
                                                   << "1.00E+00"
                                                   << "1.00";
    // Zero has no first significant digit from which to derive an exponent; the scientific form
    // uses +00.
    QTest::newRow("zero") << "en_US"
                          << "0"
                          << "0"
                          << "0.00E+00"
                          << "0.00";
    // The largest double would round beyond itself: its digits are cut.
    QTest::newRow("largest double") << "en_US"
                                    << "1.7976931348623157e308"
                                    << "1.79769313486231E+308"
                                    << "1.79E+308"
                                    << "";
    // So close to zero a double is a small multiple of about 4.9e-324, which holds far fewer than
    // 15 digits. Only the two ways of writing are compared, and the closing value check lets such
    // numbers pass.
    QTest::newRow("subnormal") << "en_US"
                               << "1.5e-320"
                               << ""
                               << ""
                               << "0.00";
    // This value equals numeric_limits<double>::min(), so the exception for smaller numbers at the
    // end of the test does not apply and the text must read back within the tolerance.
    QTest::newRow("smallest normal") << "en_US"
                                     << "2.2250738585072014e-308"
                                     << ""
                                     << ""
                                     << "0.00";
    QTest::newRow("de small") << "de_DE"
                              << "0,0000352"
                              << "3,52E-05"
                              << "3,52E-05"
                              << "0,00";
    // The point in the typed text separates a group. The general form writes no groups, so it
    // disappears there, and the standard form puts it back.
    QTest::newRow("de grouped") << "de_DE"
                                << "1.000,5"
                                << "1000,5"
                                << "1,00E+03"
                                << "1.000,50";
    // 12.5 in the locale's own digits: writing from the digits just read has to cope with digits
    // outside ASCII and give the same text as a conversion.
    QTest::newRow("ar digits") << "ar_EG" << QString::fromUtf8("\u0661\u0662\u066b\u0665") << ""
                               << ""
                               << "";
    QTest::newRow("C locale") << "C"
                              << "0.25"
                              << "0.25"
                              << "2.50E-01"
                              << "0.25";
}

// Writes one value twice with each writer, once just after its own text was read and once after
// another number was read. The two results are compared with each other first and then with the
// row's texts, so a mismatch shows whether the ways differ or both are off.
void TestTextNumbers::justReadNumbersWriteAsAnyOther()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, general);
    QFETCH(QString, scientific);
    QFETCH(QString, standard);
    const QLocale l = LocaleNamed(locale);
    // The rest relies on value being what the text says. A refused text would give 0.0 and compare
    // the writers on the wrong number.
    QVERIFY(IsNumberText(text, l));
    const double value = TextToNumber(text, l);

    // Keeps the results of one round by name, so that both rounds can be compared writer by
    // writer. magnitude and single are written from values that may differ from the number read,
    // in sign or in precision.
    struct Written {
        QString general, magnitude, single, scientific, standard;
    };
    // Each writer right after reading the text, or after reading another number.
    const auto write = [&](const QString& readBefore) {
        // Repeated before each writer, so each starts from the same last read text whatever the
        // writer before it did.
        const auto read = [&] { (void)TextToNumber(readBefore, l); };
        Written w;
        read();
        w.general = NumberText(value, l);
        read();
        // For a negative text this number has the digits of the text but not its sign, so a writer
        // using those digits must not bring the minus along.
        w.magnitude = NumberText(std::fabs(value), l);
        read();
        // The single has fewer digits than the double that was read, so the digits of the text may
        // not simply be copied for it.
        w.single = NumberText(float(value), l);
        read();
        w.scientific = ScientificText(value, l);
        read();
        w.standard = StandardText(value, l);
        return w;
    };
    const Written justRead = write(text);
    // 7.25 is the value of no row, so the number read last never matches the one to be written and
    // the text has to come from a conversion.
    const Written converted = write(QStringLiteral("7.25"));
    QCOMPARE(justRead.general, converted.general);
    QCOMPARE(justRead.magnitude, converted.magnitude);
    QCOMPARE(justRead.single, converted.single);
    QCOMPARE(justRead.scientific, converted.scientific);
    QCOMPARE(justRead.standard, converted.standard);
    // Since justRead already equals converted, checking converted against the row covers both
    // ways.
    if (!general.isEmpty())
        QCOMPARE(converted.general, general);
    if (!scientific.isEmpty())
        QCOMPARE(converted.scientific, scientific);
    if (!standard.isEmpty())
        QCOMPARE(converted.standard, standard);
    // Whichever way it was written, the text is a number of the same value to 15 digits.
    QVERIFY(IsNumberText(converted.general, l));
    const double back = TextToNumber(converted.general, l);
    // Rounding to 15 digits moves a value by at most half a unit in the last digit, a relative
    // 5e-15 when the number starts with 1. The limit of 1e-14 also leaves room for the largest
    // double, whose digits are cut. Zero passes because both sides are 0.
    QVERIFY(std::fabs(back - value) <= 1e-14 * std::fabs(value) ||
            std::fabs(value) < std::numeric_limits<double>::min());
}

// Texts around the places where a single rounds, overflows or vanishes. The expected value is the
// single nearest to the text itself.
void TestTextNumbers::singleOfATextReadTwice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("single");

    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("tenth") << "0.1" << 0.1f;
    // 16777217 is 2^24 + 1, halfway between the singles 16777216 and 16777218, and the tie goes to
    // the one with the even last bit.
    QTest::newRow("beyond 24 bits") << "16777217" << 16777216.0f;
    QTest::newRow("largest") << "3.4028235e38" << std::numeric_limits<float>::max();
    // The largest single is about 3.40282347e38, and infinity begins halfway to 2^128, at about
    // 3.40282357e38. This text is just below that point, the next one just above.
    QTest::newRow("below the halfway to infinity")
        << "3.40282356e38" << std::numeric_limits<float>::max();
    QTest::newRow("above the halfway to infinity") << "3.4028236e38" << inf;
    // Still an ordinary double, yet beyond the halfway point for singles. The text is a number and
    // its single is infinite, unlike a text beyond the range of double, which is refused.
    QTest::newRow("beyond the single range") << "3.5e38" << inf;
    QTest::newRow("beyond by far") << "1e39" << inf;
    QTest::newRow("smallest subnormal") << "1.4e-45" << std::numeric_limits<float>::denorm_min();
    // The smallest single is about 1.4e-45. 1e-46 is less than half of that, so zero is nearest.
    QTest::newRow("below every subnormal") << "1e-46" << 0.0f;
    QTest::newRow("just above a halfway")
        << "1.00000005960464477539930971" << std::nextafter(1.0f, 2.0f);
    QTest::newRow("negative") << "-2.5" << -2.5f;
    // A refused text gives zero for singles too, as TextToNumber does for doubles.
    QTest::newRow("no number") << "abc" << 0.0f;
}

void TestTextNumbers::singleOfATextReadTwice()
{
    QFETCH(QString, text);
    QFETCH(float, single);
    // Fresh, just after the double of the same text, and once more.
    (void)TextToNumber(QStringLiteral("7.25"), kUs);
    // Reading 7.25 first makes sure that the text is not the one read last, so this result comes
    // from a fresh reading.
    const float fresh = TextToSingle(text, kUs);
    (void)TextToNumber(text, kUs);
    // The double of the same text has just been read. Narrowing that double would round twice,
    // which gives 1 for the text just above a halfway.
    const float afterDouble = TextToSingle(text, kUs);
    const float again = TextToSingle(text, kUs);
    QCOMPARE(fresh, single);
    QCOMPARE(afterDouble, single);
    QCOMPARE(again, single);
    // 0.0f and -0.0f compare as equal, so the sign is checked separately; "1e-46" and "abc" must
    // both give a positive zero.
    QCOMPARE(std::signbit(fresh), std::signbit(single));
}

void TestTextNumbers::writesGeneralForm_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    // Singles travel in the double column, since widening is exact, and the test narrows them back
    // without change. This flag tells it which overload of NumberText to call.
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("text");

    struct Row {
        const char* name;
        const char* locale;
        double value;
        bool single;
        const char* text;
    };
    // Doubles are written with up to 15 digits and singles with up to 7, and trailing zeros are
    // dropped. That hides binary leftovers: 0.1 + 0.2 is 0.30000000000000004 but becomes 0.3, and
    // the single 0.39999998 rounds to 0.4000000 and becomes 0.4. Exponents start below 0.0001 and
    // from 1E+15 up, judged after rounding, so 999999999999999.9 is written as 1E+15. Negative
    // zero loses its sign.
    const Row rows[] = {
        {"whole", "en_US", 708, false, "708"},
        {"zero", "en_US", 0, false, "0"},
        {"negative zero", "en_US", -0.0, false, "0"},
        {"negative whole", "en_US", -2, false, "-2"},
        {"decimal", "en_US", 0.000352, false, "0.000352"},
        {"smallest plain", "en_US", 0.0001, false, "0.0001"},
        {"below plain", "en_US", 0.00001, false, "1E-05"},
        {"exponent with fraction", "en_US", 1.5e-7, false, "1.5E-07"},
        {"negative exponent form", "en_US", -2.5e-9, false, "-2.5E-09"},
        {"three-digit exponent", "en_US", 1e-100, false, "1E-100"},
        {"largest plain", "en_US", 999999999999999.0, false, "999999999999999"},
        {"rounds up to exponent form", "en_US", 999999999999999.9, false, "1E+15"},
        {"from 1E+15 up", "en_US", 1e15, false, "1E+15"},
        {"large exponent form", "en_US", 1.25e20, false, "1.25E+20"},
        {"fifteen digits", "en_US", 0.1 + 0.2, false, "0.3"},
        {"fifteen digits kept", "en_US", 2.0 / 3.0, false, "0.666666666666667"},
        {"no trailing zeros", "en_US", 2.5, false, "2.5"},
        {"whole with decimals dropped", "en_US", 1234567.0, false, "1234567"},
        {"single seven digits", "en_US", double(2.0f / 3.0f), true, "0.6666667"},
        {"single tenths", "en_US", double(129.0f / 10.0f), true, "12.9"},
        {"single seepage", "en_US", double(0.39999998f), true, "0.4"},
        {"single negative whole", "en_US", -2.0, true, "-2"},
        {"single small", "en_US", double(3.5e-5f), true, "3.5E-05"},
        {"de decimal", "de_DE", 0.000352, false, "0,000352"},
        {"de exponent", "de_DE", 1.5e-7, false, "1,5E-07"},
        {"de no group separators", "de_DE", 1234567.5, false, "1234567,5"},
        {"de single", "de_DE", double(129.0f / 10.0f), true, "12,9"},
    };
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.locale << r.value << r.single << r.text;
}

void TestTextNumbers::writesGeneralForm()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(bool, single);
    QFETCH(QString, text);
    const QLocale l = LocaleNamed(locale);
    // The argument's type picks the overload and with it the number of digits, so the cast to
    // float must stay inside the call.
    QCOMPARE(single ? NumberText(float(value), l) : NumberText(value, l), text);
}

// Both forms have a fixed number of digits, so trailing zeros stay, unlike in the general form.
void TestTextNumbers::writesScientificAndStandard_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("scientific");
    QTest::addColumn<QString>("standard");

    QTest::newRow("start velocity") << "en_US" << 0.000352 << "3.52E-04"
                                    << "0.00";
    QTest::newRow("quarter") << "en_US" << 0.00025 << "2.50E-04"
                             << "0.00";
    QTest::newRow("zero") << "en_US" << 0.0 << "0.00E+00"
                          << "0.00";
    // The sign bit of -0.0 must not reach the text in either form.
    QTest::newRow("negative zero") << "en_US" << -0.0 << "0.00E+00"
                                   << "0.00";
    QTest::newRow("groups") << "en_US" << 1234.5 << "1.23E+03"
                            << "1,234.50";
    QTest::newRow("millions") << "en_US" << 1234567.891 << "1.23E+06"
                              << "1,234,567.89";
    QTest::newRow("two") << "en_US" << 2.0 << "2.00E+00"
                         << "2.00";
    QTest::newRow("negative") << "en_US" << -5000.0 << "-5.00E+03"
                              << "-5,000.00";
    // The exponent is filled up to two digits but not cut to two, so -100 keeps all three.
    QTest::newRow("three-digit exponent") << "en_US" << 1e-100 << "1.00E-100"
                                          << "0.00";
    // Rounding 9.996 to three digits gives 10.0, which has to become 1.00 with the exponent one
    // higher, not 10.00E+00.
    QTest::newRow("rounds up a digit") << "en_US" << 9.996 << "1.00E+01"
                                       << "10.00";
    QTest::newRow("de") << "de_DE" << 1234.5 << "1,23E+03"
                        << "1.234,50";
    QTest::newRow("de small") << "de_DE" << 0.000352 << "3,52E-04"
                              << "0,00";
    // Groups placed by the locale's sizes, where Qt leaves four digits in the first group.
    QTest::newRow("es millions") << "es_ES" << 1234567.891 << "1,23E+06"
                                 << "1.234.567,89";
    // In this locale a single digit in front of the first separator is not split off, so 1234,50
    // has none although the millions above do.
    QTest::newRow("es no group for four digits") << "es_ES" << 1234.5 << "1,23E+03"
                                                 << "1234,50";
    // Here only the last group has three digits and those before it have two, which makes 1234567
    // into 12,34,567.
    QTest::newRow("in groups of two") << "hi_IN" << 1234567.891 << "1.23E+06"
                                      << "12,34,567.89";
    // The two forms treat digits differently: scientific keeps ASCII digits and takes only the
    // decimal mark from the locale, while standard uses the locale's digits, group separator and
    // decimal mark.
    QTest::newRow("eg own digits") << "ar_EG" << 5000.0 << "5\u066b00E+03"
                                   << "\u0665\u066c\u0660\u0660\u0660\u066b\u0660\u0660";
    // The standard form takes the locale's negative sign, a left-to-right mark followed by U+2212,
    // while the scientific form keeps the ASCII hyphen.
    QTest::newRow("ir negative") << "fa_IR" << -1234.5 << "-1\u066b23E+03"
                                 << "\u200e\u2212\u06f1\u066c\u06f2\u06f3\u06f4\u066b\u06f5"
                                    "\u06f0";
}

void TestTextNumbers::writesScientificAndStandard()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, scientific);
    QFETCH(QString, standard);
    const QLocale l = LocaleNamed(locale);
    QCOMPARE(ScientificText(value, l), scientific);
    QCOMPARE(StandardText(value, l), standard);
}

// Near the largest double, rounding up to three digits can leave the range of double, and the text
// would then be refused when read.
void TestTextNumbers::scientificTextReadsBack_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    const double largest = std::numeric_limits<double>::max();
    QTest::newRow("largest double") << "en_US" << largest << "1.79E+308";
    QTest::newRow("largest negative double") << "en_US" << -largest << "-1.79E+308";
    // Ordinary rounding would give 1.80E+308, more than the largest double of about 1.7977e308, so
    // the digits are cut to 1.79. The next row, 1.786e308, can still round up, because 1.79E+308
    // is in range.
    QTest::newRow("rounds to 1.80E+308") << "en_US" << 1.796e308 << "1.79E+308";
    QTest::newRow("rounds up near the largest") << "en_US" << 1.786e308 << "1.79E+308";
    QTest::newRow("de largest double") << "de_DE" << largest << "1,79E+308";
}

void TestTextNumbers::scientificTextReadsBack()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    const QLocale l = LocaleNamed(locale);
    // The velocity and conductivity boxes show this text and read it again when next left.
    QCOMPARE(ScientificText(value, l), text);
    QVERIFY(IsNumberText(text, l));
}

void TestTextNumbers::numberTextReadsBack_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    for (const char* locale : {"en_US", "de_DE"}) {
        // These values have few digits, so the general form holds them completely and they can be
        // compared with what is read back.
        for (double v : {1234.5, 0.000352, 1.5e-7, 6.02e23, -0.125}) {
            QTest::addRow("%s %g", locale, v) << locale << v;
        }
    }
}

void TestTextNumbers::numberTextReadsBack()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    const QLocale l = LocaleNamed(locale);
    // Every text the program writes into a number box must read back as that number.
    for (const QString& text : {NumberText(value, l), StandardText(value, l)}) {
        QVERIFY2(IsNumberText(text, l), qPrintable(text));
    }
    // Only the general form is compared by value. The standard form keeps two decimals, so
    // 0.000352 becomes 0.00, a valid number but another one.
    QCOMPARE(TextToNumber(NumberText(value, l), l), value);
}

// An invalid QDate() marks texts that must not be read as a date.
void TestTextNumbers::readsDates_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");

    struct Row {
        const char* name;
        const char* locale;
        const char* text;
        QDate date;
    };
    // Two-digit years from 30 to 99 belong to the 1900s and 00 to 29 to the 2000s, so 1/1/30 is
    // 1930 and 12/31/29 is 2029. Years run from 100 to 9999. Numeric dates follow the locale's
    // order and are not retried in another: 15/6/1997 is no date in en_US. Dates in ISO form and
    // with month names are read as well, and German also takes English month names. A text with
    // anything left over, such as a time of day, is refused.
    const Row rows[] = {
        {"us short two-digit year", "en_US", "3/5/98", QDate(1998, 3, 5)},
        {"us short four-digit year", "en_US", "03/05/1998", QDate(1998, 3, 5)},
        {"us window low end", "en_US", "1/1/30", QDate(1930, 1, 1)},
        {"us window high end", "en_US", "12/31/29", QDate(2029, 12, 31)},
        {"us 1925 in four digits", "en_US", "1/1/1925", QDate(1925, 1, 1)},
        {"us month name", "en_US", "March 5, 1998", QDate(1998, 3, 5)},
        {"us abbreviated with stop", "en_US", "Jan. 2, 1998", QDate(1998, 1, 2)},
        {"us abbreviated lower case", "en_US", "nov 4 2012", QDate(2012, 11, 4)},
        {"us day before month name", "en_US", "5 March 1998", QDate(1998, 3, 5)},
        {"us long form", "en_US", "Thursday, March 5, 1998", QDate(1998, 3, 5)},
        {"us iso", "en_US", "1998-03-05", QDate(1998, 3, 5)},
        {"us leap day", "en_US", "2/29/2000", QDate(2000, 2, 29)},
        {"us first date", "en_US", "1/1/0100", QDate(100, 1, 1)},
        {"us last date", "en_US", "12/31/9999", QDate(9999, 12, 31)},
        {"us blanks around", "en_US", "  6/15/1997 ", QDate(1997, 6, 15)},
        {"us day-month order is not us", "en_US", "15/6/1997", QDate()},
        {"us not a leap day", "en_US", "2/29/1900", QDate()},
        {"us before first date", "en_US", "12/31/0099", QDate()},
        {"us five-digit year", "en_US", "1/1/10000", QDate()},
        {"us next week", "en_US", "next week", QDate()},
        {"us empty", "en_US", "", QDate()},
        {"us day and month only", "en_US", "3/5", QDate()},
        {"us four numbers", "en_US", "3/5/98/1", QDate()},
        {"us time of day", "en_US", "3/5/98 10:30", QDate()},
        {"us unknown word", "en_US", "Marchy 5, 1998", QDate()},
        {"us month name without year", "en_US", "March 5", QDate()},
        {"de short two-digit year", "de_DE", "05.03.98", QDate(1998, 3, 5)},
        {"de short four-digit year", "de_DE", "5.3.1998", QDate(1998, 3, 5)},
        {"de long form", "de_DE", "Donnerstag, 5. März 1998", QDate(1998, 3, 5)},
        {"de month name", "de_DE", "5. März 1998", QDate(1998, 3, 5)},
        {"de three letters", "de_DE", "Mär. 5, 2003", QDate(2003, 3, 5)},
        {"de english month name", "de_DE", "March 5, 1998", QDate(1998, 3, 5)},
        {"de iso", "de_DE", "1998-03-05", QDate(1998, 3, 5)},
        {"de us order", "de_DE", "3/15/98", QDate()},
        {"de next week", "de_DE", "nächste Woche", QDate()},
        {"fr day first", "fr_FR", "06/01/1997", QDate(1997, 1, 6)},
        {"fr iso", "fr_FR", "1997-06-01", QDate(1997, 6, 1)},
        {"us month first", "en_US", "06/01/1997", QDate(1997, 6, 1)},
        {"eg own digits and marks", "ar_EG",
         "\u0661\u0665\u200f/\u0661\u200f/\u0661\u0669\u0669\u0665", QDate(1995, 1, 15)},
        {"eg iso", "ar_EG", "1995-01-15", QDate(1995, 1, 15)},
        {"ir own digits", "fa_IR", "\u06f1\u06f9\u06f9\u06f5/\u06f1/\u06f1\u06f5",
         QDate(1995, 1, 15)},
        {"ir iso", "fa_IR", "2012-11-04", QDate(2012, 11, 4)},
        {"bg year word", "bg_BG", "15.01.95 \u0433.", QDate(1995, 1, 15)},
        {"c month first", "C", "1/15/1995", QDate(1995, 1, 15)},
        {"c two-digit year", "C", "06/15/97", QDate(1997, 6, 15)},
        {"c day-month order is not c", "C", "15/1/1995", QDate()},
    };
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.locale << QString::fromUtf8(r.text) << r.date;
}

void TestTextNumbers::readsDates()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const std::optional<QDate> read = ReadDate(text, LocaleNamed(locale));
    if (date.isValid()) {
        // QVERIFY leaves the function when it fails, so the optional is only dereferenced when it
        // holds a date.
        QVERIFY(read.has_value());
        QCOMPARE(*read, date);
    } else {
        // On failure the message names the date that was wrongly read; the condition keeps an
        // empty optional from being dereferenced.
        QVERIFY2(!read.has_value(), qPrintable(read ? read->toString(Qt::ISODate) : QString()));
    }
}

// The short text has the order, separators and padding of the locale but a year of at least four
// digits: en_US gives 3/5/1998, de_DE 05.03.1998.
void TestTextNumbers::writesShortDates_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortText");

    QTest::newRow("us month name") << "en_US"
                                   << "March 5, 1998"
                                   << "3/5/1998";
    QTest::newRow("us two-digit year") << "en_US"
                                       << "6/15/97"
                                       << "6/15/1997";
    // A two-digit year would turn 1925 into 25, which reads back as 2025.
    QTest::newRow("us 1925 keeps its century") << "en_US"
                                               << "1/1/1925"
                                               << "1/1/1925";
    // The year is padded with zeros to four digits, so 100 is written as 0100.
    QTest::newRow("us first date") << "en_US"
                                   << "1/1/0100"
                                   << "1/1/0100";
    // A text that is no date comes back unchanged, so what the user typed is not lost.
    QTest::newRow("us no date kept") << "en_US"
                                     << "next week"
                                     << "next week";
    QTest::newRow("us empty kept") << "en_US"
                                   << ""
                                   << "";
    QTest::newRow("de month name") << "de_DE"
                                   << "5. März 1998"
                                   << "05.03.1998";
    QTest::newRow("de 1925 keeps its century") << "de_DE"
                                               << "1.1.1925"
                                               << "01.01.1925";
    // It has the shape of a German date, but February has no day 31, so it counts as no date and
    // is kept as typed.
    QTest::newRow("de no date kept") << "de_DE"
                                     << "31.02.1998"
                                     << "31.02.1998";
    QTest::newRow("c month first") << "C"
                                   << "1/15/1995"
                                   << "01/15/1995";
    QTest::newRow("c month name") << "C"
                                  << "Jan. 2, 1998"
                                  << "01/02/1998";
}

void TestTextNumbers::writesShortDates()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, shortText);
    const QLocale l = LocaleNamed(locale);
    const QString written = ShortDateText(text, l);
    QCOMPARE(written, shortText);
    // Rewriting is idempotent and keeps the date.
    QCOMPARE(ShortDateText(written, l), written);
    // For texts that are no date both sides are empty optionals, which compare as equal, so those
    // rows pass through here too.
    QCOMPARE(ReadDate(written, l), ReadDate(text, l));
}

// The long form is the first three letters of the locale's month name, a full stop, the day and a
// year of at least four digits. The stop follows even an unshortened "May".
void TestTextNumbers::longDateReadsBack_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("longText");

    QTest::newRow("us march") << "en_US" << QDate(2003, 3, 5) << "Mar. 5, 2003";
    QTest::newRow("us may") << "en_US" << QDate(1998, 5, 31) << "May. 31, 1998";
    QTest::newRow("us september") << "en_US" << QDate(2012, 9, 4) << "Sep. 4, 2012";
    QTest::newRow("us first date") << "en_US" << QDate(100, 1, 1) << "Jan. 1, 0100";
    QTest::newRow("de march") << "de_DE" << QDate(2003, 3, 5) << "Mär. 5, 2003";
    QTest::newRow("de december") << "de_DE" << QDate(1996, 12, 24) << "Dez. 24, 1996";
}

void TestTextNumbers::longDateReadsBack()
{
    QFETCH(QString, locale);
    QFETCH(QDate, date);
    QFETCH(QString, longText);
    const QLocale l = LocaleNamed(locale);
    QCOMPARE(LongDateText(date, l), longText);
    // The month stands first in de_DE as well, where numeric dates begin with the day, so reading
    // has to recognise the month by its name and not by its place.
    QCOMPARE(ReadDate(longText, l), std::optional<QDate>(date));
}

// The same text is a different date in another locale, read in turn; a long date writes the
// year in four digits or, beyond 9999, all of them.
void TestTextNumbers::datesReadByTheirOwnLocale()
{
    // Both leading numbers are possible months, so either order gives a valid date and only the
    // locale decides: 2 January or 1 February.
    const QString text = QStringLiteral("1/2/2000");
    // Switching locales in every round would expose a result kept from the same text in the other
    // locale; the later rounds start with both already used.
    for (int round = 0; round < 3; ++round) {
        QCOMPARE(ReadDate(text, kUs), std::optional<QDate>(QDate(2000, 1, 2)));
        QCOMPARE(ReadDate(text, kDe), std::optional<QDate>(QDate(2000, 2, 1)));
        QCOMPARE(ShortDateText(text, kUs), QStringLiteral("1/2/2000"));
        QCOMPARE(ShortDateText(text, kDe), QStringLiteral("01.02.2000"));
    }
    QCOMPARE(ReadDate(QStringLiteral("2/30/2000"), kUs), std::nullopt);
    QCOMPARE(ShortDateText(QStringLiteral("2/30/2000"), kUs), QStringLiteral("2/30/2000"));
    // A three-digit year is taken literally, outside the two-digit window, and padded when
    // written.
    QCOMPARE(ShortDateText(QStringLiteral("3/4/999"), kUs), QStringLiteral("3/4/0999"));
    QCOMPARE(LongDateText(QDate(999, 12, 31), kUs), QStringLiteral("Dec. 31, 0999"));
    // Writing a year beyond 9999 works, but reading one does not: 1/1/10000 is refused in
    // readsDates.
    QCOMPARE(LongDateText(QDate(12345, 6, 7), kUs), QStringLiteral("Jun. 7, 12345"));
}

void TestTextNumbers::roundsHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded"); // -1 << 62 marks no result
    QTest::addColumn<bool>("fits32");
    QTest::addColumn<bool>("fits16");

    // -2^62 is the result of no row. The lowest qint64 could not serve as the mark, because it is
    // the proper result of the row "64-bit bottom".
    const qint64 none = qint64(-1) << 62;
    const double inf = std::numeric_limits<double>::infinity();
    // Ties go to the even neighbour on both sides of zero: 0.5 gives 0, 1.5 and 2.5 both give 2,
    // and -2.5 gives -2.
    QTest::newRow("half down to even") << 0.5 << qint64(0) << true << true;
    QTest::newRow("half up to even") << 1.5 << qint64(2) << true << true;
    QTest::newRow("two and a half") << 2.5 << qint64(2) << true << true;
    QTest::newRow("negative half") << -2.5 << qint64(-2) << true << true;
    QTest::newRow("below half") << 200.49999999999997 << qint64(200) << true << true;
    QTest::newRow("tenths of years") << -19.972602739726028 << qint64(-20) << true << true;
    QTest::newRow("width of 708") << 283.2 << qint64(283) << true << true;
    QTest::newRow("16-bit top") << 32767.4 << qint64(32767) << true << true;
    // Whether a value fits is decided after rounding. 32767.5 goes to the even 32768, one too many
    // for 16 bits, while -32768.5 goes to the even -32768 and still fits.
    QTest::newRow("16-bit beyond") << 32767.5 << qint64(32768) << true << false;
    QTest::newRow("16-bit bottom") << -32768.5 << qint64(-32768) << true << true;
    QTest::newRow("32-bit top") << 2147483647.49 << qint64(2147483647) << true << false;
    // The tie goes to the even 2147483648, one above the largest 32-bit integer, whereas
    // 2147483647.49 in the row before still rounds down into range.
    QTest::newRow("32-bit beyond") << 2147483647.5 << qint64(2147483648) << false << false;
    // The 64-bit range is not symmetric: 2^63 is one above its top and has no result, while -2^63
    // is its lowest value and has one.
    QTest::newRow("64-bit beyond") << 9223372036854775808.0 << none << false << false;
    QTest::newRow("64-bit bottom")
        << -9223372036854775808.0 << std::numeric_limits<qint64>::min() << false << false;
    QTest::newRow("infinite") << inf << none << false << false;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << none << false << false;
}

void TestTextNumbers::roundsHalfToEven()
{
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QFETCH(bool, fits32);
    QFETCH(bool, fits16);
    const qint64 none = qint64(-1) << 62;
    const std::optional<std::int64_t> r = RoundHalfEven(value);
    QCOMPARE(r.has_value(), rounded != none);
    if (r)
        QCOMPARE(*r, rounded);
    QCOMPARE(RoundHalfEvenToInt32(value).has_value(), fits32);
    QCOMPARE(RoundHalfEvenToInt16(value).has_value(), fits16);
    if (fits16)
        QCOMPARE(qint64(*RoundHalfEvenToInt16(value)), rounded);
}

// The hint shows the order and separators in which the locale writes dates, with dd, mm and yr as
// placeholders.
void TestTextNumbers::dateHintFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("hint");
    QTest::newRow("us") << "en_US"
                        << "(mm/dd/yr)";
    QTest::newRow("c") << "C"
                       << "(mm/dd/yr)";
    QTest::newRow("de") << "de_DE"
                        << "(dd.mm.yr)";
    QTest::newRow("fr") << "fr_FR"
                        << "(dd/mm/yr)";
    QTest::newRow("se iso order") << "sv_SE"
                                  << "(yr-mm-dd)";
    QTest::newRow("kr blank after stop") << "ko_KR"
                                         << "(yr. mm. dd)";
    // Short dates in this locale can hold right-to-left marks, as a row of readsDates does, but
    // the hint shows only the placeholders and slashes.
    QTest::newRow("eg without direction marks") << "ar_EG"
                                                << "(dd/mm/yr)";
    // Dates here may end in a word for the year, which readsDates accepts; the hint leaves it out.
    QTest::newRow("bg without year word") << "bg_BG"
                                          << "(dd.mm.yr)";
}

void TestTextNumbers::dateHintFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, hint);
    const QLocale l = LocaleNamed(locale);
    QCOMPARE(DateHintText(l), hint);
    // The hint tells the truth: 15 January 1995 written in its order reads as that date.
    QString text = hint.mid(1, hint.size() - 2);
    text.replace(QLatin1String("dd"), QLatin1String("15"))
        .replace(QLatin1String("mm"), QLatin1String("01"))
        .replace(QLatin1String("yr"), QLatin1String("95"));
    // 15 cannot be a month, and 95 neither a month nor a day, so a hint in the wrong order would
    // not read as this date. The year comes from the two-digit window: 95 is 1995.
    QCOMPARE(ReadDate(text, l), std::optional<QDate>(QDate(1995, 1, 15)));
}

// The example differs from the scientific form: it has one decimal and an exponent of one digit. A
// point groups digits in German and a comma does in English, and neither may stand in front of a
// single digit, which is why each example is refused in the other locale.
void TestTextNumbers::scientificExampleReadsInItsLocaleOnly()
{
    QCOMPARE(ScientificExampleText(kUs), QStringLiteral("1.0E-3"));
    QCOMPARE(ScientificExampleText(kDe), QStringLiteral("1,0E-3"));
    QCOMPARE(TextToNumber(ScientificExampleText(kUs), kUs), 1e-3);
    QCOMPARE(TextToNumber(ScientificExampleText(kDe), kDe), 1e-3);
    // Each form is ambiguous in the other locale, so neither reads there.
    QVERIFY(!IsNumberText(ScientificExampleText(kUs), kDe));
    QVERIFY(!IsNumberText(ScientificExampleText(kDe), kUs));
}

void TestTextNumbers::everyLocaleReadsBackWhatItWrites()
{
    // What the boxes are rewritten with must read as the same value in the same locale, for
    // every locale the system has, whatever its digits, signs, separators and grouping.
    const QLocale c = QLocale::c();
    // The mix covers values below the plain form, a negative one, four digits for locales that
    // group them differently, millions for several groups, and one large enough for an exponent.
    const double values[] = {0.000352, 1.5e-7, -0.125, 12.5, 5000, 1234.5, 1234567.891, 6.02e23};
    // 4 November would become 11 April if day and month were swapped, 1925 needs its century
    // written out, and the last two are the ends of the readable range.
    const QDate dates[] = {QDate(1995, 1, 15), QDate(2012, 11, 4), QDate(1925, 1, 1),
                           QDate(100, 1, 1), QDate(9999, 12, 31)};
    // Failures are collected instead of stopping at the first, so one run shows which locales are
    // affected.
    QStringList faults;
    auto expect = [&](const QLocale& l, const QString& what, bool ok) {
        if (!ok)
            faults << l.name() + u' ' + what;
    };
    QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // Added explicitly so that the C locale is checked whether or not the list above holds it.
    locales << c;
    for (const QLocale& l : locales) {
        for (double v : values) {
            const QString general = NumberText(v, l);
            // Compared exactly: none of these values needs more than 15 digits, so the general
            // form must bring back the same double.
            expect(l, general, IsNumberText(general, l) && TextToNumber(general, l) == v);
            // Seven digits do not always carry a single; the same digits are read everywhere.
            const QString single = NumberText(float(v), l);
            expect(l, single, TextToSingle(single, l) == TextToSingle(NumberText(float(v), c), c));
            const QString scientific = ScientificText(v, l);
            // Three digits lose part of a value such as 1234567.891, so the measure is what the C
            // locale's text reads as. None of the values rounds to zero here, so a refused text,
            // which gives 0, would show.
            expect(l, scientific,
                   TextToNumber(scientific, l) == TextToNumber(ScientificText(v, c), c));
            // With two decimals the smallest values become 0.00, which reads as 0, just like a
            // refused text. Hence IsNumberText is asked as well.
            const QString standard = StandardText(v, l);
            expect(l, standard,
                   IsNumberText(standard, l) &&
                       TextToNumber(standard, l) == TextToNumber(StandardText(v, c), c));
        }
        for (QDate d : dates) {
            // The ISO form is the common input because it does not depend on the locale. If a
            // locale failed to read it, the text would stay as it is and the check below would
            // report it.
            const QString shortText = ShortDateText(d.toString(Qt::ISODate), l);
            expect(l, shortText, ReadDate(shortText, l) == d);
            const QString longText = LongDateText(d, l);
            expect(l, longText, ReadDate(longText, l) == d);
        }
    }
    // The count covers all faults, while the list stops at 200 to keep the message readable.
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, first: ").arg(faults.size()) +
                                          faults.mid(0, 200).join(QLatin1String(" | "))));
}

// Creates a main with a QCoreApplication, so no display is needed. The moc output has to be
// included afterwards because the class with Q_OBJECT is defined in a source file, not in a
// header.
QTEST_GUILESS_MAIN(TestTextNumbers)
#include "tst_textnumbers.moc"
