// The unit choice: US customary until chosen, kept in the user's settings file and read back
// from it by the next start, announced to the windows that show measures.
#include "settings/unitchoice.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ombrelix;
using namespace ombrelix::settings;

class TestUnitChoice : public QObject {
    Q_OBJECT
private slots:
    void keptAcrossStarts();
    void unknownValueLeavesTheDefault();
};

void TestUnitChoice::keptAcrossStarts()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Ombrelix.ini");
    UnitChoice& choice = UnitChoice::instance();
    QCOMPARE(choice.system(), model::UnitSystem::UsCustomary);
    QSignalSpy changed(&choice, &UnitChoice::changed);
    {
        QSettings store(path, QSettings::IniFormat);
        choice.keepIn(&store);
        QCOMPARE(changed.count(), 0);
        choice.choose(model::UnitSystem::Metric);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(ChosenUnitSystem(), model::UnitSystem::Metric);
        QCOMPARE(
            ChosenMeasures(QLocale(QLocale::English, QLocale::UnitedStates)).lengthText(708, 0),
            QString("215.8 m"));
        choice.choose(model::UnitSystem::Metric); // the same again: no change to announce
        QCOMPARE(changed.count(), 1);
        choice.keepIn(nullptr);
    }
    // What the next start finds in the file.
    {
        QSettings written(path, QSettings::IniFormat);
        QCOMPARE(written.value("view/units").toString(), QString("metric"));
    }
    choice.choose(model::UnitSystem::UsCustomary); // in memory only now
    QCOMPARE(changed.count(), 2);
    {
        QSettings store(path, QSettings::IniFormat);
        choice.keepIn(&store);
        QCOMPARE(choice.system(), model::UnitSystem::Metric);
        QCOMPARE(changed.count(), 3);
        choice.choose(model::UnitSystem::UsCustomary);
        choice.keepIn(nullptr);
    }
    QSettings written(path, QSettings::IniFormat);
    QCOMPARE(written.value("view/units").toString(), QString("us"));
}

void TestUnitChoice::unknownValueLeavesTheDefault()
{
    QTemporaryDir dir;
    QSettings store(dir.filePath("Ombrelix.ini"), QSettings::IniFormat);
    store.setValue("view/units", "furlongs");
    UnitChoice::instance().keepIn(&store);
    QCOMPARE(ChosenUnitSystem(), model::UnitSystem::UsCustomary);
    QCOMPARE(store.value("view/units").toString(), QString("furlongs"));
    UnitChoice::instance().keepIn(nullptr);
}

QTEST_GUILESS_MAIN(TestUnitChoice)
#include "tst_unitchoice.moc"
