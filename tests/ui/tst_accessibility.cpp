/*
 * Checks what a screen reader would get from the program, by asking Qt's accessibility interfaces
 * and the pictures' spoken text directly. The two table-driven tests open a new window for each
 * row, look a control up by its object name and compare its role, name and value or description
 * with the row. The last two tests need no window: they read the spoken text of the pictures
 * themselves, first for its form and then for its figures against the model. Accessibility is
 * switched on once, before the first of them runs.
 */
#include "model/rules.h"
#include "tests/ui/pagesfixture.h"
#include "ui/pictures/pictures.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QRegularExpression>

// What assistive technology is told: the unit lists by their labels, the pictures by name and
// by the text they show.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test pairs the two slots by name: the one ending in _data builds the table, then the
    // other runs once for each row.
    void unitListsAreNamedByTheirLabels_data();
    void unitListsAreNamedByTheirLabels();
    void picturesAreNamedAndDescribed_data();
    void picturesAreNamedAndDescribed();
    void spokenTextReadsAsProse();
    void reliabilityChartSaysTheModelsFigures();
};

namespace {

// Null for a null object, such as a control that find() did not see, so the caller's QVERIFY fails
// before anything is dereferenced. Qt keeps ownership of the interface; callers must not delete
// it.
QAccessibleInterface* Interface(QObject* object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

} // namespace

void TestAccessibility::initTestCase()
{
    // Interfaces are made on request whether or not a reader listens.
    QAccessible::setActive(true);
}

void TestAccessibility::unitListsAreNamedByTheirLabels_data()
{
    // Column names and types must match the QFETCH lines of the test, and each row streams its
    // values in this order.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("name");
    QTest::newRow("Vel1Units") << "Vel1Units"
                               << "Ground water velocity units";
    QTest::newRow("CondUnits") << "CondUnits"
                               << "Hydraulic conductivity units";
    QTest::newRow("Vel2Units") << "Vel2Units"
                               << "Calculated ground water velocity units";
}

void TestAccessibility::unitListsAreNamedByTheirLabels()
{
    QFETCH(QString, list);
    QFETCH(QString, name);
    PagesFixture f;
    // The list is worked with the mouse further down, so its page has to be in front first.
    f.clickTab(HydroTab);
    // Only this row makes a choice beforehand; the other two lists are tested as the window opens.
    if (list == "Vel1Units")
        f.click("Option1");
    auto* combo = f.find<QComboBox>(list);
    QAccessibleInterface* iface = Interface(combo);
    QVERIFY(iface && iface->isValid());
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // The unit a new window starts with, read before anything is chosen.
    QCOMPARE(iface->text(QAccessible::Value), QString("ft/day"));
    QVERIFY(iface->state().editable);

    // Its children: the six entries, and the text field, named alike.
    QCOMPARE(iface->childCount(), 2);
    QAccessibleInterface* entries = iface->child(0);
    QVERIFY(entries);
    QCOMPARE(entries->role(), QAccessible::List);
    QStringList texts;
    // Gathered in list order, so the comparison catches a missing, extra, misspelt or misplaced
    // unit.
    for (int i = 0; i < entries->childCount(); ++i)
        texts << entries->child(i)->text(QAccessible::Name);
    QCOMPARE(texts, RateUnitTexts());
    QAccessibleInterface* field = iface->child(1);
    QVERIFY(field);
    QCOMPARE(field->object(), combo->lineEdit());
    QCOMPARE(field->text(QAccessible::Name), name);
    // indexOfChild has to undo child(): the field came from 1 and the entries from 0.
    QCOMPARE(iface->indexOfChild(field), 1);
    QCOMPARE(iface->indexOfChild(entries), 0);

    // Another unit changes the value, never the name.
    f.choose(list, 3);
    // Entries count from 0, so index 3 is the fourth. The interface obtained before the choice is
    // asked again, so it has to report the present value and not a stored one.
    QCOMPARE(iface->text(QAccessible::Value), QString("cm/sec"));
    QCOMPARE(iface->text(QAccessible::Name), name);
    // The reader's "show menu" opens the list.
    QVERIFY(iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::showMenuAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    // The popup may need the event loop before it shows, so this polls instead of checking once.
    QTRY_VERIFY(combo->view()->isVisible());
    QVERIFY(iface->state().expanded);
    combo->hidePopup();
}

void TestAccessibility::picturesAreNamedAndDescribed_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("name");
    // Fragments that must each occur in the description. A line break inside a fragment counts
    // too: "\n3. " passes only if the item starts a line of its own.
    QTest::addColumn<QStringList>("says");
    QTest::newRow("Intro") << "Image5"
                           << "Ombrelix title picture"
                           << QStringList{"Ombrelix v 1.1",
                                          "Advection/Dispersion Model For MTBE and TBA",
                                          "Click the Background tab to learn more about the "
                                          "program,",
                                          "or the Admin tab to begin entering data."};
    QTest::newRow("Background 1") << "ImageBkgrd1"
                                  << "Background, page 1 of 7"
                                  << QStringList{"About this model",
                                                 "Its estimates are deliberately conservative."};
    // A sentence wrapped over two rows, under its item's number, reads as one.
    QTest::newRow("Background 2")
        << "ImageBkgrd2"
        << "Background, page 2 of 7"
        << QStringList{"\n3. the contaminant does not degrade significantly, so that dispersion is "
                       "the main reason its concentration falls (the equation models neither "
                       "biodegradation nor adsorption);\n4. "};
    QTest::newRow("Background 3") << "ImageBkgrd2b"
                                  << "Background, page 3 of 7"
                                  << QStringList{
                                         "A calibration well far off to the side of the plume"};
    QTest::newRow("Background 4") << "ImageBkgrd3"
                                  << "Background, page 4 of 7"
                                  << QStringList{"Factors affecting plume length",
                                                 "Peak concentration: 5,000 ppb"};
    // With no fragments, this row still checks the role, the name, the length and the absence of
    // stray pieces.
    QTest::newRow("Background 5") << "ImageBkgrd4"
                                  << "Background, page 5 of 7" << QStringList{};
    QTest::newRow("Background 6") << "ImageBkgrd5"
                                  << "Background, page 6 of 7"
                                  << QStringList{"The equation",
                                                 "C of x, y, t equals C0 times Q times dt",
                                                 "transverse dispersivity"};
    QTest::newRow("Background 7") << "ImageBkgrd6"
                                  << "Background, page 7 of 7"
                                  << QStringList{"Disclaimer\nThis software is provided as it is"};
    QTest::newRow("Reliability") << "Image1"
                                 << "Reliability of calibration chart"
                                 << QStringList{"Reliability of Calibration",
                                                "Distance of well From Source (feet)"};
    QTest::newRow("Conductivity ft/day")
        << "Conductpicftday"
        << "Hydraulic conductivity chart, ft/day"
        << QStringList{"Hydraulic Conductivity\nMaterial Feet/Day\nClay 1.0E-7 to 0.01\n"};
    QTest::newRow("Conductivity m/day")
        << "Conductpicmday"
        << "Hydraulic conductivity chart, m/day" << QStringList{"Clay"};
    QTest::newRow("Porosity") << "ImagePorosity"
                              << "Effective porosity chart"
                              << QStringList{"Effective Porosity", "Fine Gravel"};
}

void TestAccessibility::picturesAreNamedAndDescribed()
{
    QFETCH(QString, picture);
    QFETCH(QString, name);
    QFETCH(QStringList, says);
    PagesFixture f;
    // No tab is opened: the lookup searches the whole window, so a picture has to be described
    // even while its page is not in front.
    QAccessibleInterface* iface = Interface(f.find(picture));
    QVERIFY(iface && iface->isValid());
    QCOMPARE(iface->role(), QAccessible::Graphic);
    QCOMPARE(iface->text(QAccessible::Name), name);
    const QString description = iface->text(QAccessible::Description);
    // More than 40 characters, so a bare title such as "Effective Porosity" (18) is not enough.
    QVERIFY2(description.size() > 40, qPrintable(description));
    for (const QString& text : says)
        QVERIFY2(description.contains(text), qPrintable(description));
    // Equations and rules drawn in pieces are not read out as their pieces.
    QVERIFY2(!description.contains("( x ,") && !description.contains("==="),
             qPrintable(description));
}

void TestAccessibility::spokenTextReadsAsProse()
{
    // Every picture but the icon says something, and each of its lines is a whole line of text.
    for (const QString& path : Pictures::AllSvgPictures()) {
        const QString text = Pictures::SpokenText(path);
        if (path == Pictures::Icon())
            continue;
        QVERIFY2(!text.isEmpty(), qPrintable(path));
        // split keeps empty parts, so a blank line or a trailing line break fails here.
        // simplified() trims the ends and reduces inner runs of white space to one space, so "a
        // b" fails as well.
        for (const QString& line : text.split('\n'))
            QVERIFY2(line == line.simplified() && !line.isEmpty(), qPrintable(path + ": " + line));
        // Prints the texts for reading by eye when the variable is set, even to nothing; the
        // result of the test is the same.
        if (qEnvironmentVariableIsSet("OMBRELIX_SHOW_SPOKEN"))
            qInfo("%s:\n%s", qPrintable(path), qPrintable(text));
    }
    // An unknown path gives empty text.
    QVERIFY(Pictures::SpokenText(":/pictures/none.svg").isEmpty());
}

void TestAccessibility::reliabilityChartSaysTheModelsFigures()
{
    // The figures read out for the curve are those the Well Data page computes.
    const QString text = Pictures::SpokenText(Pictures::ReliabilityChart());
    // From "85 % at 100 feet" it would capture 85, the percentage, and 100, the distance.
    const QRegularExpression figure(QStringLiteral("(\\d+) % at (\\d+) feet"));
    int count = 0;
    for (const QRegularExpressionMatch& m : figure.globalMatch(text)) {
        const int feet = m.captured(2).toInt();
        QCOMPARE(m.captured(1).toInt(), ombrelix::model::ReliabilityPercent(feet));
        ++count;
    }
    // Without a minimum, a change of wording that the pattern no longer matches would pass with
    // nothing compared.
    QVERIFY2(count >= 4, qPrintable(text));
}

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
