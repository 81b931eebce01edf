// Extreme entries in the real window: numbers at and beyond the double and single ranges, a
// thousand digits, hostile Sav.txt levels. Each is announced (or taken) without a crash or an
// undefined conversion, the record stays consistent, and once the entry is put right the
// program gives the same solutions as before, so nothing was lost on the way.
#include "model/base/modelstate.h"
#include "model/text/textnumbers.h"
#include "settings/actionlevels.h"
#include "tests/support/clickpoint.h"
#include "tests/support/fakemessageboxes.h"
#include "ui/shell/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <limits>
#include <memory>

using namespace ombrelix::model;
using namespace ombrelix::settings;
using namespace ombrelix::ui;

namespace {

// Handed to the window and used for the expected texts, so the decimal points and month-first
// dates in the steps are read alike whatever the machine's own settings.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
// The window's clock returns this fixed day, so results compared as text do not change with the
// day the test runs.
const QDate kToday(2020, 6, 15);

// A well that gives a plume, both date anchors and no message.
const QStringList kBaseEntries = {"DistanceBox=100",         "HistoricalBox=1000",
                                  "HighestDateBox=1/1/2000", "RecentResultsBox=50",
                                  "RecentDateBox=1/1/2005",  "GradientBox=1",
                                  "PorosityBox=1",           "ConductivityBox=1",
                                  "click:Option2",           "click:Option2Button"};

// results() returns the texts in this order, and extremeEntry() relies on FinalDistance being
// first.
const QStringList kResultBoxes = {"FinalDistance", "FinalWidth", "ExpirationDate", "YearsLeft",
                                  "CurrentDate"};

// The real window over a Sav.txt of its own, driven through its controls as a user would.
class Session {
public:
    // The directory is new for each session, so no Sav.txt exists when the window is built. The
    // window is activated because the steps move the keyboard focus and send keys.
    Session()
    {
        m_path = m_dir.filePath(QStringLiteral("Sav.txt"));
        m_window = std::make_unique<MainWindow>(
            m_messages, [] { return kToday; }, m_path, kEnglish);
        m_window->show();
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window.get());
    }
    // A Form2 that a step left open is a top-level window of its own. It is closed here so that
    // find() in the next row's session does not meet it.
    ~Session()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("Form2"))
                w->close();
        }
    }

    MainWindow& window() { return *m_window; }
    FakeMessageBoxes& messages() { return m_messages; }
    const QString& path() const { return m_path; }

    // "Name=text" types into a box and tabs out of it; "click:Name" clicks a button;
    // "list:Name=i" chooses entry i of a unit list and tabs out of it;
    // "sav:bytes" rewrites Sav.txt. "Form2/" names a control of the Customize window.
    bool apply(const QString& step)
    {
        // Events are handled before the next step looks for its controls, which may belong to a
        // window this step opened.
        const bool done = applyNow(step);
        settle();
        return done;
    }

    void run()
    {
        auto* tabs = m_window->tabs();
        tabs->setCurrentIndex(ResultsTab);
        settle();
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("BtnRun")), Qt::LeftButton);
        settle();
    }

    QStringList results()
    {
        QStringList out;
        for (const QString& name : kResultBoxes)
            out << find<QLineEdit>(name)->text();
        return out;
    }

    // Looks a control up by object name and type, giving null when there is none. The prefix
    // "Form2/" is six characters long and turns the search to a visible Form2 among the top-level
    // windows; one that is hidden but still exists is passed over.
    template <class T> T* find(const QString& name)
    {
        if (name.startsWith(QLatin1String("Form2/"))) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String("Form2") && w->isVisible())
                    return w->findChild<T*>(name.mid(6));
            }
            return nullptr;
        }
        return m_window->findChild<T*>(name);
    }

private:
    // A user's next action comes after the events of the last one have been handled.
    static void settle() { QCoreApplication::processEvents(); }

    // Does one step and leaves its events to apply(). False means that the control was not found
    // or the file could not be written. The prefixes are tested first, and what remains is taken
    // as "Name=text".
    bool applyNow(const QString& step)
    {
        if (step.startsWith(QLatin1String("sav:"))) {
            QFile file(m_path);
            // The file is closed when it goes out of scope at the return, so the new bytes are on
            // disk before the next step.
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   file.write(step.mid(4).toLatin1()) >= 0;
        }
        if (step.startsWith(QLatin1String("click:"))) {
            auto* button = find<QAbstractButton>(step.mid(6));
            if (!button)
                return false;
            front(button);
            QTest::mouseClick(button, Qt::LeftButton, {}, ClickPoint(button));
            return true;
        }
        // The first equals sign splits the step: in "list:Vel1Units=3" it is at index 14, so
        // mid(5, 9) gives "Vel1Units" and the rest is "3".
        const qsizetype eq = step.indexOf(u'=');
        if (step.startsWith(QLatin1String("list:"))) {
            // Chosen with the arrow keys, then left with Tab.
            auto* list = find<QComboBox>(step.mid(5, eq - 5));
            if (!list)
                return false;
            front(list);
            list->setFocus(Qt::TabFocusReason);
            // As many Up keys as there are entries reach the first one from any position, and
            // extra ones change nothing. The Down keys then count from entry 0.
            for (int i = 0; i < list->count(); ++i)
                QTest::keyClick(list, Qt::Key_Up);
            for (int i = 0; i < step.mid(eq + 1).toInt(); ++i)
                QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Tab);
            return true;
        }
        auto* box = find<QLineEdit>(step.left(eq));
        if (!box)
            return false;
        front(box);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        box->setText(step.mid(eq + 1));
        // Tab takes the focus away, so whatever the window does when a box is left happens within
        // this step.
        QTest::keyClick(box, Qt::Key_Tab);
        return true;
    }

    // Brings the page that holds a control to the front, as the user's tab click would.
    void front(QWidget* control)
    {
        // A control in Form2, or outside the tabs, lies under no tab page and gets its own window
        // activated instead.
        QTabWidget* tabs = m_window->tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(control)) {
                tabs->setCurrentIndex(i);
                settle();
                return;
            }
        }
        control->window()->activateWindow();
        QApplication::setActiveWindow(control->window());
    }

    QTemporaryDir m_dir;
    QString m_path;
    FakeMessageBoxes m_messages;
    // Declared last, so the window is destroyed first, while the message boxes it was given and
    // the directory still exist.
    std::unique_ptr<MainWindow> m_window;
};

// Far above the largest double, about 1.8E+308.
const QString kThousandNines = QString(1000, u'9');
// With the leading 0, 998 more zeros and the final 1 this is a thousand digits. The value is
// 1E-999, below the smallest double above zero, about 4.9E-324.
const QString kThousandDigitsSmall = QStringLiteral("0.") + QString(998, u'0') + u'1';

} // namespace

class TestExtremes : public QObject {
    Q_OBJECT
private slots:
    void extremeEntry_data();
    void extremeEntry();
};

// Each row lists the steps that follow a good first run. extremeEntry() keeps the messages of the
// last step and of the run after it, so the step that brings the wanted message goes last. With an
// empty message, the limits on the number of messages and the consistency checks still apply.
void TestExtremes::extremeEntry_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("message"); // a text among those shown; empty: no demand

    const QString distanceNaN = "Distance Must Be a Number";
    const QString tooClose = "The well must be at least 20 feet from the source";
    const QString concNaN = "Concentration Must Be a Number";
    const QString highVelocity =
        " Ground water velocity must be less than 5170 ft/yr (5E-03 cm/sec)";
    const QString lowVelocity =
        " Ground water velocity must be greater than .001 ft/year (1E-09 cm/sec)";
    const QString zeroVelocity = "Ground water velocity cannot equal zero";
    const QString tooLong = "These inputs give a plume too long to compute. Please review your "
                            "input data and/or Action Level value.";
    const QString porosityZero =
        "Porosity cannot equal zero. Input a number greater than zero but less than one.";

    QTest::newRow("distance 1E+308") << QStringList{"DistanceBox=1E+308"} << distanceNaN;
    QTest::newRow("distance -1E+308") << QStringList{"DistanceBox=-1E+308"} << distanceNaN;
    // 1E-320 is a subnormal double: above zero, but far below the smallest single, about 1.4E-45.
    QTest::newRow("distance 1E-320: reliability beyond 32 bits")
        << QStringList{"DistanceBox=1E-320"} << tooClose;
    QTest::newRow("distance of a thousand nines")
        << QStringList{"DistanceBox=" + kThousandNines} << distanceNaN;
    QTest::newRow("distance of a thousand digits below one")
        << QStringList{"DistanceBox=" + kThousandDigitsSmall} << tooClose;

    QTest::newRow("highest 1E+308") << QStringList{"HistoricalBox=1E+308"} << concNaN;
    // The largest single is about 3.4028E+38, so 3.5E+38 lies just above it and 3.4E+38 in the
    // next row just below.
    QTest::newRow("highest beyond single") << QStringList{"HistoricalBox=3.5E+38"} << concNaN;
    QTest::newRow("highest at the top of single: plume too long")
        << QStringList{"HistoricalBox=3.4E+38"} << tooLong;
    QTest::newRow("highest 1E-320") << QStringList{"HistoricalBox=1E-320"} << QString();
    QTest::newRow("highest -1E+308") << QStringList{"HistoricalBox=-1E+308"} << concNaN;
    QTest::newRow("highest of a thousand nines")
        << QStringList{"HistoricalBox=" + kThousandNines} << concNaN;
    QTest::newRow("recent beyond single") << QStringList{"RecentResultsBox=1E+39"} << concNaN;
    QTest::newRow("recent at the top of single")
        << QStringList{"HistoricalBox=3.4E+38", "RecentResultsBox=3.4E+38"} << tooLong;

    QTest::newRow("gradient 1E+308") << QStringList{"GradientBox=1E+308", "click:Option2Button"}
                                     << "The Hydraulic Gradient must be a number";
    QTest::newRow("gradient 1E-320: velocity zero")
        << QStringList{"GradientBox=1E-320", "click:Option2Button"} << zeroVelocity;
    // Each number fits a single by itself, but their product, 1E+76, does not.
    QTest::newRow("seepage beyond single")
        << QStringList{"ConductivityBox=1E+38", "GradientBox=1E+38", "click:Option2Button"}
        << "The calculated ground water velocity is too large. Please review the hydraulic "
           "conductivity, hydraulic gradient and porosity.";
    QTest::newRow("porosity 1E-320")
        << QStringList{"PorosityBox=1E-320", "click:Option2Button"} << QString();
    QTest::newRow("porosity -1E+308")
        << QStringList{"PorosityBox=-1E+308", "click:Option2Button"} << QString();
    QTest::newRow("porosity 0") << QStringList{"PorosityBox=0", "click:Option2Button"}
                                << porosityZero;
    QTest::newRow("conductivity beyond single")
        << QStringList{"ConductivityBox=1E+39", "click:Option2Button"}
        << "Conductivity must be a number";
    QTest::newRow("conductivity 1E-320")
        << QStringList{"ConductivityBox=1E-320", "click:Option2Button"} << zeroVelocity;
    QTest::newRow("conductivity of a thousand nines")
        << QStringList{"ConductivityBox=" + kThousandNines, "click:Option2Button"}
        << "Conductivity must be a number";

    // The base steps leave Option2 chosen, so these rows switch to Option1 before typing.
    QTest::newRow("option 1 velocity 1E+308")
        << QStringList{"click:Option1", "GrdwtrVel1=1E+308"} << highVelocity;
    QTest::newRow("option 1 velocity 1E-320")
        << QStringList{"click:Option1", "GrdwtrVel1=1E-320"} << QString();
    QTest::newRow("option 1 velocity 1E-300")
        << QStringList{"click:Option1", "GrdwtrVel1=1E-300"} << lowVelocity;
    QTest::newRow("option 1 velocity of a thousand nines")
        << QStringList{"click:Option1", "GrdwtrVel1=" + kThousandNines}
        << "The Ground Water Velocity Must Be a Number";

    // 1E-09 here and 0.005 further down are the figures that lowVelocity and highVelocity quote,
    // so these rows work at the two ends of the velocity range.
    QTest::newRow("slowest velocity, longest plume")
        << QStringList{"click:Option1", "list:Vel1Units=3", "GrdwtrVel1=1E-09",
                       "HistoricalBox=1E+30"}
        << QString();
    QTest::newRow("slowest velocity, top of single")
        << QStringList{"click:Option1", "list:Vel1Units=3", "GrdwtrVel1=1E-09",
                       "HistoricalBox=3.4E+38", "RecentResultsBox=3.4E+38"}
        << QString();
    QTest::newRow("slowest velocity, longest plume that fits, both anchors")
        << QStringList{"click:Option1", "list:Vel1Units=3", "GrdwtrVel1=1E-09",
                       "HistoricalBox=1E+15", "RecentResultsBox=1E+14"}
        << QString();
    // As a single, 1E-45 rounds to the smallest value above zero, about 1.4E-45, and not to zero.
    QTest::newRow("fastest velocity, smallest concentrations")
        << QStringList{"click:Option1", "list:Vel1Units=3", "GrdwtrVel1=0.005",
                       "HistoricalBox=1E-45", "RecentResultsBox=1E-45"}
        << QString();
    // The most recent result must be dated after the highest, so the highest is a day early.
    QTest::newRow("latest date") << QStringList{"HighestDateBox=12/30/9999",
                                                "RecentDateBox=12/31/9999"}
                                 << "        The Expiration date for the CEA is not valid.\r"
                                    "Please review all your input data and/or Action Level value.";

    // These rows change Sav.txt under the open window, after the first run. Those that want
    // tooLong pass only if the new levels reach the next run.
    QTest::newRow("level 1E-300: plume too long") << QStringList{"sav:1E-300,100\r\n"} << tooLong;
    QTest::newRow("level 1E-320") << QStringList{"sav:1E-320,100\r\n"} << tooLong;
    QTest::newRow("level 1E+308") << QStringList{"sav:1E+308,1E+308\r\n"} << QString();
    QTest::newRow("level 0") << QStringList{"sav:0,100\r\n"} << QString();
    QTest::newRow("level negative") << QStringList{"sav:-1E+308,-5\r\n"} << QString();
    // The main window's Command1 comes first, because find() sees the controls of Form2 only while
    // that window is visible. The last step presses a different Command1, the one inside Form2.
    QTest::newRow("level typed as the largest double")
        << QStringList{"click:Command1", "Form2/Text1=1.7976931348623157E+308",
                       "click:Form2/Command1"}
        << QString();
}

// Runs the base well, upsets it with the row's steps, runs again and checks the record against the
// boxes. Then it repeats the base steps and expects the first solutions back.
void TestExtremes::extremeEntry()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, message);

    Session session;
    FakeMessageBoxes& messages = session.messages();
    for (const QString& step : kBaseEntries)
        QVERIFY2(session.apply(step), qPrintable(step));
    session.run();
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
    const QStringList baseline = session.results();
    // The comparison at the end needs a first run that gave a plume.
    QVERIFY(baseline.at(0) != QLatin1String("0"));

    for (const QString& step : steps) {
        // Cleared before each step, so the limit of two holds for each step and only the last
        // step's messages are left after the loop.
        messages.clear();
        QVERIFY2(session.apply(step), qPrintable(step));
        QVERIFY2(messages.shown.size() <= 2, qPrintable(messages.texts().join('|')));
    }
    QStringList shown = messages.texts();
    messages.clear();
    session.run();
    QVERIFY2(messages.shown.size() <= 3, qPrintable(messages.texts().join('|')));
    shown += messages.texts();
    if (qEnvironmentVariableIsSet("OMBRELIX_SHOW_MESSAGES"))
        qInfo() << shown << session.results();
    if (!message.isEmpty())
        QVERIFY2(shown.contains(message), qPrintable(shown.join('|')));

    // The record stays consistent whatever the run did.
    const ModelState& state = session.window().state();
    // A length of 123 gives 49.2 and so a width of 49; a refused run has 0 for both. When the
    // rounding yields no value, -1 takes its place and cannot match a width of zero or more.
    QCOMPARE(state.PlumeWidth, RoundHalfEvenToInt32(0.4 * state.PlumeLength).value_or(-1));
    if (session.find<QLineEdit>("FinalDistance")->text().isEmpty()) {
        // Refused before computing: every solution is empty, none kept from the first run.
        QCOMPARE(session.results(), QStringList(kResultBoxes.size(), QString()));
        QCOMPARE(state.PlumeLength, 0);
        QVERIFY(state.Expiration.isEmpty());
    } else {
        auto* option1 = session.find<QAbstractButton>(QStringLiteral("Option1"));
        // The velocity must belong to the option that is chosen now, not to the one the first run
        // used.
        QCOMPARE(state.Velocity, option1->isChecked() ? state.Vel1CmSec : state.Vel2CmSec);
        QCOMPARE(session.find<QLineEdit>("FinalDistance")->text(),
                 NumberText(double(state.PlumeLength), kEnglish));
        QCOMPARE(session.find<QLineEdit>("FinalWidth")->text(),
                 NumberText(double(state.PlumeWidth), kEnglish));
    }
    // Checked for refused runs too. toLongLong() gives 0 for text that is not a number, so an
    // empty label matches only a Reliability of 0. Comparing in 64 bits keeps a label beyond 32
    // bits whole.
    QCOMPARE(session.find<QLabel>("RelyNumber")->text().toLongLong(), qint64(state.Reliability));
    QFile file(session.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Sav.txt must exist and still parse after the run, whatever levels the row wrote or typed.
    QVERIFY(ActionLevelFile::parse(file.readAll()).has_value());
    file.close();

    // Put right, the same well gives the same solutions again.
    messages.clear();
    // Sets the levels again, which the base steps do not touch; 70 and 100 must give the same
    // solutions as the levels of the first run. Vel1Units and GrdwtrVel1 keep the row's values,
    // since the base steps only go back to Option2.
    QVERIFY(session.apply(QStringLiteral("sav:70,100\r\n")));
    for (const QString& step : kBaseEntries)
        QVERIFY2(session.apply(step), qPrintable(step));
    session.run();
    QCOMPARE(session.results(), baseline);
}

QTEST_MAIN(TestExtremes)
#include "tst_extremes.moc"
