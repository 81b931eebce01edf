// A seeded monkey on the real window and the Customize window: thousands of random clicks, tab
// changes, hostile texts typed and pasted, Enter and Tab, unit lists typed into, RUN, CUSTOMIZE,
// OK, a cancelled PRINT, and saves and opens of site files in a folder of its own, with every
// message box answered at random. Nothing may crash or hang, no action may set off a string of
// message boxes, after every RUN the record's invariants hold, and every site file in the folder
// is whole with no temporary file beside it.
//
// OMBRELIX_MONKEY_SEED replays a run; OMBRELIX_MONKEY_ACTIONS sets how many actions it makes.
#include "model/base/modelstate.h"
#include "model/text/textnumbers.h"
#include "settings/actionlevels.h"
#include "tests/support/clickpoint.h"
#include "tests/support/fakemessageboxes.h"
#include "ui/dialogs/printcommand.h"
#include "ui/pages/hydropage.h"
#include "ui/pages/resultspage.h"
#include "ui/shell/commands.h"
#include "ui/shell/filechooser.h"
#include "ui/shell/filecommands.h"
#include "ui/shell/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

using namespace ombrelix::model;
using namespace ombrelix::settings;
using namespace ombrelix::ui;

namespace {

// Seeds up to 2^32 - 1 give the sequences that earlier runs logged; larger ones use both halves.
QRandomGenerator MonkeyGenerator(quint64 seed)
{
    // A seed of 4294967295 still takes this one-word path; 4294967296 is the first that needs both
    // halves.
    if (seed <= 0xFFFFFFFFu)
        return QRandomGenerator(quint32(seed));
    // The low half comes first, so seed 4294967296 becomes {0, 1}. Swapping the halves would
    // change what every large seed replays.
    const quint32 halves[] = {quint32(seed), quint32(seed >> 32)};
    return QRandomGenerator(std::begin(halves), std::end(halves));
}

// The window is built with this locale and checkRun() formats its expected texts with it, so the
// two can be compared character by character.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// Texts a user may type or paste: malformed numbers, numbers at every range edge, the rules'
// thresholds, dates, other scripts and very long texts.
QStringList HostileTexts()
{
    QStringList texts = {"",
                         " ",
                         "   ",
                         "+",
                         "-",
                         ".",
                         ",",
                         "e",
                         "E",
                         "1e",
                         "1E+",
                         "1e-",
                         "1,,2",
                         "1..2",
                         "1,2,3",
                         "--1",
                         "+-1",
                         "nan",
                         "NaN",
                         "inf",
                         "-inf",
                         "Infinity",
                         "0x10",
                         "0b1",
                         "1e308",
                         "1E+308",
                         "-1E+308",
                         "1E-320",
                         "-1E-320",
                         "1e400",
                         "1e-400",
                         "3.5E+38",
                         "3.4E+38",
                         "1E-45",
                         "0",
                         "-0",
                         "0.0",
                         "0.00",
                         "1",
                         "-1",
                         "19.99",
                         "20",
                         "57.9",
                         "58",
                         "100",
                         "1000",
                         "1000.01",
                         "0.005",
                         "0.0050001",
                         "1E-09",
                         "9.9E-10",
                         "5170",
                         "12.5",
                         "1,234.5",
                         "1.234,5",
                         "1 000",
                         "0.25",
                         "25",
                         "3.52E-04",
                         "1/1/2000",
                         "12/31/9999",
                         "1/1/100",
                         "12/31/99",
                         "2/29/2000",
                         "2/30/2001",
                         "13/1/2000",
                         "31.12.1999",
                         "2000-01-01",
                         "Mar. 5, 2003",
                         "0/0/0",
                         "\u0663",
                         "\uff11\uff12",
                         "\u00bd",
                         "\U0001D7D9",
                         "\u00a01\u00a0",
                         "\t1",
                         "\u202e12",
                         "\U0001F642",
                         "1\u200b2",
                         "'; DROP TABLE",
                         "%s%n",
                         "\\",
                         "\"",
                         "<b>1</b>",
                         "&amp;"};
    // The last of these is a long spelling of an ordinary value: 5000 ones times 10^-5000 is about
    // 0.111, although the digits alone exceed the range of a double. The text before the line of
    // nines and x's is a 1 in the 999th decimal place, far below the smallest double.
    texts << QString(1000, u'9') << QStringLiteral("0.") + QString(998, u'0') + u'1'
          << QString(10000, u'9') << QString(10000, u'x') << QString(10000, u' ')
          << QString(5000, u'1') + QStringLiteral("e-5000");
    return texts;
}

// What a careful user types, so that runs also reach long plumes and both date anchors.
QStringList PlausibleTexts()
{
    return {"100", "250",  "1000", "60",       "500",       "50",       "5",
            "0.5", "70",   "150",  "1/1/2000", "6/30/2004", "1/1/2005", "3/15/2010",
            "10",  "0.01", "0.25", "0.3",      "1E-03",     "2.5"};
}

// Any text is pasted; short plain texts are typed key by key as well.
bool Typeable(const QString& text)
{
    // Typing sends key events for every character, so long texts go through the clipboard instead.
    // An empty text passes both tests and counts as typeable.
    if (text.size() > 40)
        return false;
    for (QChar c : text) {
        // Only printable ASCII is typed. The tab in "\t1", for example, would act as the Tab key
        // and move the focus instead of entering a character.
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// PRINT's printer dialog, always cancelled.
class CancellingChooser : public PrinterChooser {
public:
    bool choose(QPrinter&, QWidget*) override
    {
        // Counted so that the closing summary can tell how many PRINT actions got as far as the
        // dialog.
        ++asked;
        return false;
    }
    int asked = 0;
};

// The File menu's dialogs, never waiting for a person: a site is saved to or opened from one of
// a few names in the test's folder (one behind a link, one in a folder that does not exist), or
// the dialog is cancelled; the report's PDF is always cancelled.
class MonkeyFileChooser : public FileChooser {
public:
    QRandomGenerator* random = nullptr;
    QString folder;
    QString last; // the name answered, for the failure messages

    std::optional<QString> openSite(QWidget*, const QString&) override { return pick(); }
    std::optional<QString> saveSite(QWidget*, const QString&) override { return pick(); }
    std::optional<QString> savePdf(QWidget*, const QString&) override { return std::nullopt; }

private:
    std::optional<QString> pick()
    {
        static const char* names[] = {"a.ombrelix", "b.ombrelix", "link.ombrelix",
                                      "missing/c.ombrelix"};
        const int which = random ? random->bounded(int(std::size(names)) + 1) : 0;
        if (which == int(std::size(names)))
            return std::nullopt;
        last = QLatin1String(names[which]);
        return QDir(folder).filePath(last);
    }
};

// Aborts the whole process when one action does not return: a hang shows as a failure that
// names the action and the seed instead of a test killed by its timeout.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : m_limit(limit)
    {
        // The thread starts in the constructor's body, when all members it reads have been
        // initialised.
        m_thread = std::thread([this] { watch(); });
    }
    ~Watchdog()
    {
        // The flag has to be set before the join, or watch() would never leave its loop. The
        // thread may be asleep at this moment, so destruction can wait about 200 ms.
        m_stop = true;
        m_thread.join();
    }
    void start(const QString& what)
    {
        // m_what and m_started are read by the watching thread, so both change under the lock and
        // are complete before m_busy makes them count.
        std::lock_guard lock(m_mutex);
        m_what = what.left(300).toStdString();
        m_started = std::chrono::steady_clock::now();
        m_busy = true;
    }
    // Clearing the atomic flag is enough, without the lock: the old text and start time are
    // ignored until the next start() replaces them.
    void stop() { m_busy = false; }

private:
    void watch()
    {
        while (!m_stop) {
            // The poll interval adds to the limit: with 30 seconds, a hang is reported after up to
            // about 30.2 seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::lock_guard lock(m_mutex);
            if (m_busy && std::chrono::steady_clock::now() - m_started > m_limit) {
                std::fprintf(stderr, "monkey: action hangs: %s\n", m_what.c_str());
                std::fflush(stderr);
                // The main thread is stuck inside the action and cannot return to the test
                // framework, so ending the process from here is the way out. The flush before it
                // keeps the message from being lost.
                std::abort();
            }
        }
    }

    std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::string m_what;
    std::chrono::steady_clock::time_point m_started;
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT
private slots:
    void randomUse();

private:
    QWidget* dialog() const;
    QWidget* randomWindow();
    template <class T> QList<T*> usable(QWidget* window) const;
    QString act();
    void checkRun();

    QRandomGenerator m_random;
    std::unique_ptr<MainWindow> m_window;
    QString m_path;
    QStringList m_texts;
    QStringList m_plausible;
    QStringList m_failures;
    CancellingChooser m_chooser;
    MonkeyFileChooser m_files;
    QString m_sites; // the folder the site files are saved in and opened from
    // Counts the runs requested, refused ones included.
    int m_runs = 0;
};

QWidget* TestMonkey::dialog() const
{
    // The window is looked up afresh for each use instead of being remembered, since any action
    // may open or close it. A hidden Form2 counts as closed.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("Form2") && w->isVisible())
            return w;
    }
    return nullptr;
}

QWidget* TestMonkey::randomWindow()
{
    QWidget* form2 = dialog();
    // With the Customize window open, about one action in three goes to it and the rest still go
    // to the main window. The draw is made only while that window is visible, so the sequence of
    // draws depends on the state of the program.
    QWidget* window = form2 && m_random.bounded(3) == 0 ? form2 : m_window.get();
    // Keyboard focus belongs to the active window, so without this the hasFocus() tests in act()
    // would fail after a switch between windows.
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
    return window;
}

// The controls of a window that a user can reach now: shown on the current page and enabled.
template <class T> QList<T*> TestMonkey::usable(QWidget* window) const
{
    QList<T*> out;
    for (T* w : window->findChildren<T*>()) {
        // isVisible() is also false for a control whose tab page is not the current one, which
        // keeps the monkey off pages a user cannot see.
        if (w->isVisible() && w->isEnabled())
            out << w;
    }
    return out;
}

// One random user action; returns what it did, for the failure messages.
QString TestMonkey::act()
{
    QWidget* window = randomWindow();
    const int kind = m_random.bounded(100);

    if (kind < 12 && window == m_window.get()) {
        auto* bar = m_window->tabs()->findChild<QTabBar*>();
        const int tab = m_random.bounded(bar->count());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        return QStringLiteral("click tab %1").arg(tab);
    }
    if (kind < 45) {
        const auto boxes = usable<QLineEdit>(window);
        if (boxes.isEmpty())
            return QStringLiteral("nothing to type into");
        QLineEdit* box = boxes.at(m_random.bounded(boxes.size()));
        const QStringList& texts = m_random.bounded(2) ? m_texts : m_plausible;
        const QString text = texts.at(m_random.bounded(texts.size()));
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        if (!box->hasFocus())
            return QStringLiteral("click %1, focus stayed elsewhere").arg(box->objectName());
        box->selectAll();
        const bool typed = Typeable(text) && m_random.bounded(2) == 0;
        if (typed) {
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, text);
        } else {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        }
        const QString name = box->parentWidget() && qobject_cast<QComboBox*>(box->parentWidget())
                                 ? box->parentWidget()->objectName()
                                 : box->objectName();
        return QStringLiteral("%1 \"%2\" into %3")
            .arg(typed ? "type" : "paste", text.left(40))
            .arg(name);
    }
    if (kind < 50 && window == m_window.get()) {
        // The Well Data page filled in as the typical use has it, box after box with Tab.
        auto* bar = m_window->tabs()->findChild<QTabBar*>();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(WellDataTab).center());
        QStringList typed;
        for (const char* name : {"DistanceBox", "HistoricalBox", "HighestDateBox",
                                 "RecentResultsBox", "RecentDateBox"}) {
            auto* box = m_window->findChild<QLineEdit*>(QLatin1String(name));
            if (!box->isVisible())
                break;
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            const QString text = m_plausible.at(m_random.bounded(m_plausible.size()));
            QTest::keyClicks(box, text);
            typed << QStringLiteral("%1 \"%2\"").arg(QLatin1String(name), text);
            QTest::keyClick(box, Qt::Key_Tab);
        }
        return QStringLiteral("fill in the well: ") + typed.join(QStringLiteral(", "));
    }
    if (kind < 62) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return QStringLiteral("no focus for a key");
        static const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Backtab,
                                       Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Escape, Qt::Key_Space};
        const Qt::Key key = keys[m_random.bounded(int(std::size(keys)))];
        QTest::keyClick(focus, key);
        return QStringLiteral("key %1 in %2").arg(int(key), 0, 16).arg(focus->objectName());
    }
    if (kind < 88) {
        const auto buttons = usable<QAbstractButton>(window);
        if (buttons.isEmpty())
            return QStringLiteral("no button");
        // RUN comes up often, so that the invariants are checked after many kinds of entry.
        QAbstractButton* button = buttons.at(m_random.bounded(buttons.size()));
        if (window == m_window.get() && m_random.bounded(3) == 0) {
            auto* bar = m_window->tabs()->findChild<QTabBar*>();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(ResultsTab).center());
            auto* run = m_window->findChild<QAbstractButton*>(QStringLiteral("BtnRun"));
            if (!run->isVisible())
                return QStringLiteral("click tab %1, a rule kept its page").arg(ResultsTab);
            button = run;
        }
        QTest::mouseClick(button, Qt::LeftButton, {}, ClickPoint(button));
        return QStringLiteral("click %1 (%2)").arg(button->objectName(), button->text());
    }
    if (kind < 95) {
        const auto lists = usable<QComboBox>(window);
        if (lists.isEmpty())
            return QStringLiteral("no list");
        QComboBox* list = lists.at(m_random.bounded(lists.size()));
        list->setFocus(Qt::MouseFocusReason);
        const int moves = m_random.bounded(8);
        const Qt::Key key = m_random.bounded(2) ? Qt::Key_Down : Qt::Key_Up;
        // Keys go where the focus is: a message box that points at another box ends the run.
        for (int i = 0; i < moves && list->hasFocus(); ++i)
            QTest::keyClick(list, key);
        return QStringLiteral("list %1: %2 x key %3").arg(list->objectName()).arg(moves).arg(key);
    }
    if (kind < 97) {
        // Someone else changes Sav.txt behind the program's back.
        static const QByteArray contents[] = {
            "",        "garbage\0\xff", "5",           "1E-300,1E+308\r\n",
            "0,0\r\n", "12.5,0.2\r\n",  "-70,-100\r\n"};
        const int which = m_random.bounded(int(std::size(contents)) + 1);
        if (which == int(std::size(contents))) {
            QFile::remove(m_path);
            return QStringLiteral("delete Sav.txt");
        }
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(contents[which]);
        return QStringLiteral("write Sav.txt \"%1\"")
            .arg(QString::fromLatin1(contents[which].toPercentEncoding()));
    }
    if (kind < 98 && window == m_window.get()) {
        // Save, Save As or Open through the File menu's commands, on the files of the folder.
        FileCommands* files = m_window->fileCommands();
        const int command = m_random.bounded(3);
        if (command == 0)
            files->save();
        else if (command == 1)
            files->saveAs();
        else
            files->open();
        return QStringLiteral("%1 %2").arg(command == 0   ? QStringLiteral("save")
                                           : command == 1 ? QStringLiteral("save as")
                                                          : QStringLiteral("open"),
                                           m_files.last);
    }
    if (QWidget* form2 = dialog(); form2 && m_random.bounded(2) == 0) {
        form2->close();
        return QStringLiteral("close the Customize window");
    }
    // A click somewhere on the window: labels, pictures, frames, gaps.
    const QPoint at(m_random.bounded(qMax(1, window->width())),
                    m_random.bounded(qMax(1, window->height())));
    QWidget* target = window->childAt(at);
    if (!target)
        target = window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, at));
    return QStringLiteral("click at %1,%2 on %3").arg(at.x()).arg(at.y()).arg(target->objectName());
}

// The record after a RUN, whatever the run did or refused.
void TestMonkey::checkRun()
{
    ++m_runs;
    const ModelState& state = m_window->state();
    QStringList broken;
    // A length of 252 asks for a width of 101, since 0.4 x 252 = 100.8; a length of 0 asks for 0.
    // This is checked after refused runs as well.
    if (state.PlumeWidth != RoundHalfEvenToInt32(0.4 * state.PlumeLength).value_or(-1))
        broken << QStringLiteral("width %1 for length %2")
                      .arg(state.PlumeWidth)
                      .arg(state.PlumeLength);
    const auto* length = m_window->findChild<QLineEdit*>(QStringLiteral("FinalDistance"));
    const auto* width = m_window->findChild<QLineEdit*>(QStringLiteral("FinalWidth"));
    // A run that computed fills the length box; a refused one empties all five boxes.
    if (length->text().isEmpty()) {
        QStringList kept;
        for (const char* name : {"FinalWidth", "ExpirationDate", "YearsLeft", "CurrentDate"}) {
            if (!m_window->findChild<QLineEdit*>(QLatin1String(name))->text().isEmpty())
                kept << QLatin1String(name);
        }
        if (!kept.isEmpty())
            broken << QStringLiteral("a refused run kept %1").arg(kept.join(QStringLiteral(", ")));
    } else {
        const bool option1 = m_window->hydroPage()->option1Selected();
        // Compared without a tolerance: the velocity must be exactly the one stored for the
        // selected option, not a value close to it.
        if (!(state.Velocity == (option1 ? state.Vel1CmSec : state.Vel2CmSec)))
            broken << QStringLiteral("Velocity %1 is not the option %2 velocity")
                          .arg(state.Velocity.toDouble())
                          .arg(option1 ? 1 : 2);
    }
    // A length other than 0 must be on display. So this also catches a refused run that emptied
    // the boxes but left an old PlumeLength in the record.
    if (state.PlumeLength != 0 &&
        (length->text() != NumberText(double(state.PlumeLength), kEnglish) ||
         width->text() != NumberText(double(state.PlumeWidth), kEnglish)))
        broken << QStringLiteral("boxes show %1 and %2 for %3 and %4")
                      .arg(length->text(), width->text())
                      .arg(state.PlumeLength)
                      .arg(state.PlumeWidth);
    QFile file(m_path);
    // act() may have deleted the file or filled it with garbage just before, so this demands that
    // a readable file with two numbers is in place once RUN has been handled.
    if (!file.open(QIODevice::ReadOnly) || !ActionLevelFile::parse(file.readAll()))
        broken << QStringLiteral("Sav.txt does not read as two numbers");
    // All the broken invariants of one run become one entry, so several runs within one action
    // stay apart in the message.
    if (!broken.isEmpty())
        m_failures << broken.join(QStringLiteral("; "));
}

void TestMonkey::randomUse()
{
    // The whole 64-bit seed: read as an int, a seed above 2^31 - 1 became 0 and replayed
    // another run.
    quint64 seed = QRandomGenerator::global()->generate64();
    if (qEnvironmentVariableIsSet("OMBRELIX_MONKEY_SEED")) {
        bool ok = false;
        seed = qEnvironmentVariable("OMBRELIX_MONKEY_SEED").trimmed().toULongLong(&ok, 10);
        if (!ok)
            QFAIL("OMBRELIX_MONKEY_SEED must be a whole number from 0 to 18446744073709551615");
    }
    const int actions = qEnvironmentVariableIsSet("OMBRELIX_MONKEY_ACTIONS")
                            ? qEnvironmentVariableIntValue("OMBRELIX_MONKEY_ACTIONS")
                            : 5000;
    qInfo("monkey: seed %llu, %d actions (OMBRELIX_MONKEY_SEED=%llu replays it)",
          static_cast<unsigned long long>(seed), actions, static_cast<unsigned long long>(seed));
    m_random = MonkeyGenerator(seed);
    m_texts = HostileTexts();
    m_plausible = PlausibleTexts();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    m_path = dir.filePath(QStringLiteral("Sav.txt"));
    FakeMessageBoxes messages;
    int shownInAction = 0;
    m_window = std::make_unique<MainWindow>(
        messages, [] { return QDate(2020, 6, 15); }, m_path, kEnglish);
    m_window->commands()->setPrinterChooser(&m_chooser);
    QTemporaryDir sites;
    QVERIFY(sites.isValid());
    m_sites = sites.path();
    QVERIFY(
        QFile::link(QStringLiteral("a.ombrelix"), sites.filePath(QStringLiteral("link.ombrelix"))));
    m_files.random = &m_random;
    m_files.folder = m_sites;
    m_window->setFileChooser(&m_files);
    // Open answers whether to save the changes at random too.
    messages.whileShown = [&](const FakeMessageBoxes::Shown& shown) {
        ++shownInAction;
        if (shown.kind == FakeMessageBoxes::Kind::Question)
            messages.answers.append(m_random.bounded(2) == 0);
        if (shown.kind == FakeMessageBoxes::Kind::SaveChanges)
            messages.saveAnswers.append(UnsavedAnswer(m_random.bounded(3)));
    };
    connect(m_window->resultsPage(), &ResultsPage::runRequested, this, &TestMonkey::checkRun);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    // A hang lasts for good: a limit far above the slowest action under sanitizers on a loaded
    // two-core machine catches it without failing a run that is merely slow.
    Watchdog watchdog(std::chrono::seconds(10));
    const auto context = [&](int i, const QString& what) {
        return QStringLiteral("action %1 of %2 (seed %3): %4")
            .arg(i)
            .arg(actions)
            .arg(seed)
            .arg(what);
    };
    int slowest = 0;
    for (int i = 0; i < actions; ++i) {
        shownInAction = 0;
        messages.shown.clear();
        watchdog.start(QStringLiteral("action %1, seed %2").arg(i).arg(seed));
        QElapsedTimer timer;
        timer.start();
        const QString what = act();
        QCoreApplication::processEvents();
        const qint64 took = timer.elapsed();
        watchdog.stop();
        slowest = qMax(slowest, int(took));

        QVERIFY2(shownInAction <= 4,
                 qPrintable(context(i, what) +
                            QStringLiteral(" set off %1 message boxes: ").arg(shownInAction) +
                            messages.texts().join(QStringLiteral(" | "))));
        QVERIFY2(m_failures.isEmpty(), qPrintable(context(i, what) + QStringLiteral(": ") +
                                                  m_failures.join(QStringLiteral(" | "))));
        // Every site file is whole, the link stays a link, and no temporary file is left.
        for (const QFileInfo& entry : QDir(m_sites).entryInfoList(
                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            QVERIFY2(
                !entry.fileName().startsWith(u'.'),
                qPrintable(context(i, what) + QStringLiteral(": left behind ") + entry.fileName()));
            if (entry.isSymLink() || !entry.isFile())
                continue;
            QFile site(entry.filePath());
            QVERIFY(site.open(QIODevice::ReadOnly));
            QVERIFY2(!QJsonDocument::fromJson(site.readAll()).isNull(),
                     qPrintable(context(i, what) + QStringLiteral(": torn ") + entry.fileName()));
        }
        QVERIFY(QFileInfo(sites.filePath(QStringLiteral("link.ombrelix"))).isSymLink());
    }
    qInfo("monkey: %d actions, %d runs, %d prints cancelled, slowest action %d ms", actions, m_runs,
          m_chooser.asked, slowest);
    if (QWidget* form2 = dialog())
        form2->close();
    m_window.reset();
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
