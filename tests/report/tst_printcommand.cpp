#include "model/base/modelstate.h"
#include "model/site.h"
#include "report/report.h"
#include "tests/report/pdfreader.h"
#include "ui/base/controlnames.h"
#include "ui/dialogs/printcommand.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

using namespace ombrelix::model;
using namespace ombrelix::report;
using namespace ombrelix::ui;

namespace {

// Each name serves twice, as the control's object name and, in brackets, as its text. A report
// line that reads the wrong box therefore shows the name of that box.
const QStringList BoxNames{"Text1",         "Text2",         "Text3",          "Text4",
                           "Text5",         "Text6",         "Text7",          "Text8",
                           "Text9",         "Text10",        "Text11",         "Text20",
                           "Text12",        "Text13",        "GrdwtrVel1",     "ConductivityBox",
                           "GradientBox",   "PorosityBox",   "GrdwtrVel2",     "WellName",
                           "DistanceBox",   "HistoricalBox", "HighestDateBox", "RecentResultsBox",
                           "RecentDateBox", "FinalDistance", "FinalWidth",     "ExpirationDate",
                           "YearsLeft",     "CurrentDate"};
// The order matters, because the fixture selects by index: 2 is ft/yr, 3 is cm/sec and 5 is m/day.
const QStringList Units{"ft/day", "ft/sec", "ft/yr", "cm/sec", "m/sec", "m/day"};

// The window's controls that the report reads, by their names, each box holding its own name
// in brackets; the contaminant options carry the captions the Results page gives them.
class Fixture : public QWidget {
public:
    // The layout belongs to the window, so addWidget makes each control the window's child at
    // once. That gives it an owner and lets the find methods below see it while the constructor is
    // still running.
    Fixture()
    {
        setObjectName("Form1");
        auto* layout = new QVBoxLayout(this);
        for (const QString& name : BoxNames) {
            auto* box = new QLineEdit('[' + name + ']');
            box->setObjectName(name);
            layout->addWidget(box);
        }
        for (const char* name : {"Vel1Units", "CondUnits", "Vel2Units"}) {
            auto* list = new QComboBox;
            list->setObjectName(name);
            // Editable, so that a test can type a unit that is not in the list.
            list->setEditable(true);
            list->addItems(Units);
            layout->addWidget(list);
        }
        // The three lists get three different units, so a line that takes its unit from the wrong
        // list is noticed. These calls must stay outside the loop above, where the local variable
        // hides the method named list.
        list("Vel1Units")->setCurrentIndex(2);
        list("CondUnits")->setCurrentIndex(3);
        list("Vel2Units")->setCurrentIndex(5);
        auto* rely = new QLabel("83");
        rely->setObjectName("RelyNumber");
        layout->addWidget(rely);

        // Each pair of options is a group of its own, as on the Hydro and Results pages.
        auto* hydro = new QWidget(this);
        // Radio buttons exclude each other among the children of one parent. Without a parent of
        // their own, checking MTBEOption(0) below would clear Option2.
        auto* hydroLayout = new QVBoxLayout(hydro);
        for (const char* name : {"Option1", "Option2"}) {
            auto* option = new QRadioButton;
            option->setObjectName(name);
            hydroLayout->addWidget(option);
        }
        option("Option2")->setChecked(true);
        layout->addWidget(hydro);
        auto* results = new QWidget(this);
        auto* resultsLayout = new QVBoxLayout(results);
        for (const char* name : {"MTBEOption(0)", "MTBEOption(1)"}) {
            auto* option = new QRadioButton;
            option->setObjectName(name);
            resultsLayout->addWidget(option);
        }
        // The captions carry action levels as well, but the report must take its level from the
        // ModelState; the choices test sets the two apart.
        option("MTBEOption(0)")->setText("MTBE (Action Level 70 ppb)");
        option("MTBEOption(1)")->setText("TBA (Action Level 100 ppb)");
        option("MTBEOption(0)")->setChecked(true);
        layout->addWidget(results);
    }

    // These three search the whole tree of children, so they also reach the options inside the
    // nested widgets. An unknown name gives null.
    QLineEdit* box(const QString& name) { return findChild<QLineEdit*>(name); }
    QComboBox* list(const QString& name) { return findChild<QComboBox*>(name); }
    QRadioButton* option(const QString& name) { return findChild<QRadioButton*>(name); }

    // Every text the user can see, to show that printing changed none of them.
    QStringList snapshot()
    {
        // Children come in a fixed order, so two snapshots of an unchanged window are equal as
        // lists. The search covers children at any depth, including the line edits inside the
        // editable lists, and a checked option is marked with an asterisk.
        QStringList texts;
        for (auto* w : findChildren<QLineEdit*>())
            texts << w->objectName() + '=' + w->text();
        for (auto* w : findChildren<QComboBox*>())
            texts << w->objectName() + '=' + w->currentText();
        for (auto* w : findChildren<QRadioButton*>())
            texts << w->objectName() + '=' + w->text() + (w->isChecked() ? "*" : "");
        for (auto* w : findChildren<QLabel*>())
            texts << w->objectName() + '=' + w->text();
        return texts;
    }
};

// The two default levels differ, so a report that takes the level of the wrong contaminant shows
// it.
ModelState LoadedState(double mtbe = 70, double tba = 100)
{
    ModelState state;
    state.MtbeActionLevel = Value::real(mtbe);
    state.TbaActionLevel = Value::real(tba);
    return state;
}

// What PRINT reads, as the window's site would hold it with the fixture's controls showing
// their texts: every field's control found by its name.
ReportInputs Gather(const Fixture& window, const ModelState& state, const QLocale& locale)
{
    Site site = Site::fresh(locale);
    // Walks the fields by number up to and including Contaminant. A field added after Contaminant
    // in the enum would not be gathered.
    for (int i = 0; i <= int(Field::Contaminant); ++i) {
        const Field field = Field(i);
        const QString name = ControlName(field);
        // A field without a control keeps what the fresh site holds.
        if (name.isEmpty())
            continue;
        // Index and text are both passed on because they can disagree: after "furlongs" is typed
        // into the first list, the index is still 2 while the text is the typed word.
        if (const auto* list = window.findChild<QComboBox*>(name))
            site.setUnit(field, list->currentIndex(), list->currentText());
        else if (const auto* box = window.findChild<QLineEdit*>(name))
            site.setText(field, box->text());
    }
    const auto checked = [&](const char* name) {
        return window.findChild<QRadioButton*>(QLatin1String(name))->isChecked();
    };
    // The choices are read from the buttons' checked state and not from their captions.
    site.chooseOption1(checked("Option1"));
    site.chooseContaminant(checked("MTBEOption(1)") ? Contaminant::Tba : Contaminant::Mtbe);
    const auto text = [&](const char* name) {
        return window.findChild<QLineEdit*>(QLatin1String(name))->text();
    };
    // The results are copied as the boxes show them and no run takes place, so the report can be
    // checked against the bracketed names instead of computed figures.
    ResultTexts results;
    results.finalDistance = text("FinalDistance");
    results.finalWidth = text("FinalWidth");
    results.expirationDate = text("ExpirationDate");
    results.yearsLeft = text("YearsLeft");
    results.currentDate = text("CurrentDate");
    const QString rely = window.findChild<QLabel*>(QStringLiteral("RelyNumber"))->text();
    return ReportInputsOf(site.texts(), results, rely, state, locale);
}

// Returns the first item of that step, or null if the report leaves the step out. The pointer
// leads into the caller's list, so the list must be kept in a variable that outlives it.
const ReportItem* FindStep(const QList<ReportItem>& items, int step)
{
    for (const ReportItem& item : items)
        if (item.step == step)
            return &item;
    return nullptr;
}

// Answers the printer question without a dialog: cancel, or a PDF file.
class FileChooser final : public PrinterChooser {
public:
    // An empty path stands for the user cancelling. With landscapeTwice the chooser also turns the
    // page and asks for two copies, as a user might in the dialog.
    explicit FileChooser(QString path, bool landscapeTwice = false)
        : m_path(std::move(path)), m_landscapeTwice(landscapeTwice)
    {
    }
    bool choose(QPrinter& printer, QWidget* parent) override
    {
        // Counted before the decision, so a cancelled question counts as well.
        ++calls;
        this->parent = parent;
        if (m_path.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
        // Recorded before any change below, so the tests see the page as PrintReport set it up.
        layout = printer.pageLayout();
        if (m_landscapeTwice) {
            printer.setPageOrientation(QPageLayout::Landscape);
            printer.setCopyCount(2);
        }
        return true;
    }
    int calls = 0;
    QWidget* parent = nullptr;
    QPageLayout layout; // the page the dialog was shown

private:
    QString m_path;
    bool m_landscapeTwice;
};

// Runs `answer` on the first modal dialog that opens, from the event loop the dialog runs.
void AnswerNextDialog(std::function<void(QDialog*)> answer)
{
    // The timer has to outlive this function, so it is created on the heap without a parent and
    // deletes itself in either branch. Its ticks arrive once an event loop runs, here that of the
    // dialog which PrintReport opens. Whatever the answer captures by reference must live until
    // then.
    auto* timer = new QTimer;
    // The count must last from tick to tick. A plain captured int could not be raised, because the
    // lambda's call operator is const, so the lambda holds a shared pointer to it.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog) {
            // Stopped before the answer runs, so that one call answers one dialog and no tick can
            // answer a second time.
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        } else if (++*tries > 400) {
            // Gives up at the 401st tick without a dialog, about 10 seconds after the start at 25
            // ms a tick.
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(25);
}

// Gives bare file names in order of name, without the folder. A folder that does not exist gives
// an empty list.
QStringList PdfFiles(const QString& folder)
{
    return QDir(folder).entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

// Joins the words of all pages into one list, so page breaks are lost and the tests count pages
// separately. A word runs to the next space and keeps its punctuation, which is why they look for
// "[WellName]:" with the colon.
QStringList Words(const QString& pdf)
{
    QStringList words;
    const PdfPages pages = ReadPdfWords(pdf);
    for (const auto& page : pages.words)
        for (const PdfWord& word : page)
            words << word.text;
    return words;
}

} // namespace

// The slots are only declared here; each one is defined below, next to its data. Each test makes
// its own window and, where it prints to a file, its own temporary folder.
class TestPrintCommand : public QObject {
    Q_OBJECT
private slots:
    void gather_data();
    void gather();
    void choices_data();
    void choices();
    void cancelPrintsNothing();
    void dialogCancelPrintsNothing();
    void printsOnePage();
    void dialogSettingsIgnored();
    void paperOfTheLocale_data();
    void paperOfTheLocale();
    void failureEndsQuietly();
    void throughPrintQueue();
};

// Each line reads the controls it names, found in the window by their object names.
void TestPrintCommand::gather_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("text");

    // The row is named after its step, for example "step 05", so a failure names the report line
    // at once.
    auto row = [](int step, const QString& text) {
        QTest::addRow("step %02d", step) << step << text;
    };
    // The runs of spaces belong to the expected text and are compared exactly. Step numbers
    // missing from these rows are not checked by this test.
    row(5, "Site Name:    [Text1]");
    row(6, "   Address:    [Text2]");
    row(7, "         City:    [Text3]");
    row(8, "    County:    [Text4]");
    // The lines don't follow the numbers of the boxes: lot and block come from Text7 and Text8,
    // the case and UST numbers after them from Text5 and Text6.
    row(9, "      Lot(s):    [Text7]");
    row(10, "  Block(s):    [Text8]");
    row(11, "Case No.:    [Text5]");
    row(12, "UST No.:    [Text6]");
    row(13, QString::fromUtf8("   Latitude:    [Text9]° [Text10]' [Text11]\""));
    // The degrees of longitude come from Text20, the minutes and seconds from Text12 and Text13.
    row(14, QString::fromUtf8("Longitude:    [Text20]° [Text12]' [Text13]\""));
    row(17, "Hydraulic Conductivity:      [ConductivityBox]   cm/sec");
    row(18, "Hydraulic Gradient:            [GradientBox]   ft/ft");
    row(19, "Porosity:                             [PorosityBox]");
    // The fixture has Option2 checked, so the velocity is GrdwtrVel2 with the unit of the third
    // list, index 5, m/day.
    row(20, "Ground Water Velocity:      [GrdwtrVel2]   m/day");
    row(23, "Ground water monitoring well used to calibrate the model: [WellName]");
    row(24, "Distance from well [WellName] to source:   [DistanceBox]  ft");
    row(25, "The reliability of the calibration for your site is:   83%");
    row(26, "Highest historical level for the contaminant of concern in well [WellName]:   "
            "[HistoricalBox] ppb");
    row(27, "Date for highest historical results:   [HighestDateBox]");
    row(28, "The most recent results for the contaminant of concern in well [WellName]:   "
            "[RecentResultsBox] ppb");
    row(29, "Date for the most recent results:   [RecentDateBox]");
    // The 70 is the level in LoadedState. The fixture's caption happens to say the same, so this
    // row alone does not tell the two sources apart.
    row(32, "Contaminant modeled: MTBE    Action Level: 70 ppb");
    row(33, "The plume will travel a maximum distance of [FinalDistance] feet downgradient of "
            "the source.");
    row(34, "The plume will achieve a maximum width of [FinalWidth] feet.");
    row(35, "The plume will remain above the Action Level until [ExpirationDate], which is "
            "[YearsLeft] years from [CurrentDate].");
}

void TestPrintCommand::gather()
{
    QFETCH(int, step);
    QFETCH(QString, text);
    Fixture window;
    const QList<ReportItem> items =
        ComposeReport(Gather(window, LoadedState(), QLocale(QLocale::English)));
    // A step the report leaves out gives null, and the check below ends the test before the
    // pointer is used.
    const ReportItem* item = FindStep(items, step);
    QVERIFY(item);
    QCOMPARE(item->text, text);
}

// The options and lists as they stand at printing time; the level is the record's, whatever
// the option's caption already says.
void TestPrintCommand::choices_data()
{
    QTest::addColumn<bool>("option1");
    QTest::addColumn<bool>("tba");
    // An empty text keeps the unit selected in the list.
    QTest::addColumn<QString>("typedUnit");
    // This level is written into both captions, so a row with a value other than the expected
    // level shows that captions are not read.
    QTest::addColumn<QString>("captionLevel");
    QTest::addColumn<QString>("velocity");
    QTest::addColumn<QString>("contaminant");

    QTest::newRow("option 2, MTBE") << false << false << QString() << "70"
                                    << "Ground Water Velocity:      [GrdwtrVel2]   m/day"
                                    << "Contaminant modeled: MTBE    Action Level: 70 ppb";
    // Option 1 switches the line to GrdwtrVel1 and the first list, index 2, ft/yr. "TBA" is
    // followed by five spaces and "MTBE" by four, so "Action Level" starts at the same character
    // in both.
    QTest::newRow("option 1, TBA") << true << true << QString() << "100"
                                   << "Ground Water Velocity:      [GrdwtrVel1]   ft/yr"
                                   << "Contaminant modeled: TBA     Action Level: 100 ppb";
    // A typed unit is printed as it stands, even if the list does not know it.
    QTest::newRow("option 1, unit typed into the list")
        << true << false << "furlongs"
        << "70"
        << "Ground Water Velocity:      [GrdwtrVel1]   furlongs"
        << "Contaminant modeled: MTBE    Action Level: 70 ppb";
    // The captions say 55 but the report must print the 70 of the record.
    QTest::newRow("levels saved in the dialog, before RUN")
        << false << false << QString() << "55"
        << "Ground Water Velocity:      [GrdwtrVel2]   m/day"
        << "Contaminant modeled: MTBE    Action Level: 70 ppb";
    QTest::newRow("TBA after the dialog, before RUN")
        << false << true << QString() << "45"
        << "Ground Water Velocity:      [GrdwtrVel2]   m/day"
        << "Contaminant modeled: TBA     Action Level: 100 ppb";
}

void TestPrintCommand::choices()
{
    QFETCH(bool, option1);
    QFETCH(bool, tba);
    QFETCH(QString, typedUnit);
    QFETCH(QString, captionLevel);
    QFETCH(QString, velocity);
    QFETCH(QString, contaminant);

    Fixture window;
    // Checking one button clears the other of its group, so one call sets the pair.
    window.option(option1 ? "Option1" : "Option2")->setChecked(true);
    window.option(tba ? "MTBEOption(1)" : "MTBEOption(0)")->setChecked(true);
    if (!typedUnit.isEmpty()) {
        window.list("Vel1Units")->setEditText(typedUnit);
        QCOMPARE(window.list("Vel1Units")->currentIndex(), 2); // the text alone changed
    }
    // The dialog's OK renews the captions at once; the record keeps the levels of the last load.
    window.option("MTBEOption(0)")->setText("MTBE (Action Level " + captionLevel + " ppb)");
    window.option("MTBEOption(1)")->setText("TBA (Action Level " + captionLevel + " ppb)");

    const QList<ReportItem> items =
        ComposeReport(Gather(window, LoadedState(), QLocale(QLocale::English)));
    // Steps 20 and 32 belong to the report under either option, so the pointers are used directly.
    QCOMPARE(FindStep(items, 20)->text, velocity);
    QCOMPARE(FindStep(items, 32)->text, contaminant);
    // The hydraulic conductivity line is printed under option 2 only; with option 1 the item is
    // absent, not empty.
    QCOMPARE(FindStep(items, 17) != nullptr, !option1);
}

// A refused printer must end the command as Cancelled, after exactly one question asked on behalf
// of this window, with its controls unchanged and no message left open.
void TestPrintCommand::cancelPrintsNothing()
{
    QTemporaryDir dir;
    Fixture window;
    const QStringList before = window.snapshot();
    FileChooser chooser{QString()};
    const ModelState state = LoadedState();
    QCOMPARE(PrintReport(window, Gather(window, state, QLocale(QLocale::English)), chooser).outcome,
             PrintOutcome::Cancelled);
    QCOMPARE(chooser.calls, 1);
    QCOMPARE(chooser.parent, &window);
    QCOMPARE(window.snapshot(), before);
    QVERIFY(PdfFiles(dir.path()).isEmpty());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// The system dialog is the window's modal CommonDialog1; cancelling it ends the command.
void TestPrintCommand::dialogCancelPrintsNothing()
{
    Fixture window;
    window.show();
    const QStringList before = window.snapshot();
    QString name;
    bool modal = false;
    bool isPrintDialog = false;
    QWidget* parent = nullptr;
    // Must be set up before PrintReport, which blocks in the dialog's own event loop. The dialog's
    // properties are copied into locals here because the dialog may be gone by the time the call
    // returns.
    AnswerNextDialog([&](QDialog* dialog) {
        name = dialog->objectName();
        modal = dialog->isModal();
        isPrintDialog = qobject_cast<QPrintDialog*>(dialog) != nullptr;
        parent = dialog->parentWidget();
        dialog->reject();
    });
    const ModelState state = LoadedState();
    // Without a chooser argument PrintReport asks through the system's print dialog.
    QCOMPARE(PrintReport(window, Gather(window, state, QLocale(QLocale::English))).outcome,
             PrintOutcome::Cancelled);
    // The locals start out empty or false, so these checks fail if no dialog was ever seen.
    QCOMPARE(name, QStringLiteral("CommonDialog1"));
    QVERIFY(modal);
    QVERIFY(isPrintDialog);
    QCOMPARE(parent, &window);
    QCOMPARE(window.snapshot(), before);
}

void TestPrintCommand::printsOnePage()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    Fixture window;
    const QStringList before = window.snapshot();
    FileChooser chooser(pdf);
    const ModelState state = LoadedState();
    QCOMPARE(PrintReport(window, Gather(window, state, QLocale(QLocale::English)), chooser).outcome,
             PrintOutcome::Printed);
    QCOMPARE(ReadPdfWords(pdf).count, 1);
    const QStringList words = Words(pdf);
    // The words run from the title to "[CurrentDate].", the end of step 35, so a report cut off at
    // the bottom is noticed. Each one doubles as the failure message.
    for (const char* word : {"Ombrelix", "[Text1]", "[Text13]\"", "[GrdwtrVel2]", "m/day",
                             "[WellName]:", "83%", "[CurrentDate]."})
        QVERIFY2(words.contains(word), word);
    QCOMPARE(window.snapshot(), before);
}

// Orientation and copies chosen in the dialog do not change the report: one upright page.
void TestPrintCommand::dialogSettingsIgnored()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    Fixture window;
    // The second argument makes the chooser set landscape and two copies after the command has
    // prepared the printer.
    FileChooser chooser(pdf, true);
    const ModelState state = LoadedState();
    QCOMPARE(PrintReport(window, Gather(window, state, QLocale(QLocale::English)), chooser).outcome,
             PrintOutcome::Printed);
    const PdfPages pages = ReadPdfWords(pdf);
    QCOMPARE(pages.count, 1);
    // An upright page is higher than it is wide.
    QVERIFY2(pages.sizes.first().height() > pages.sizes.first().width(), "landscape page");
    QVERIFY(Words(pdf).contains("[CurrentDate]."));
}

// The paper is the locale's usual one, and the report keeps its place in the printable area.
void TestPrintCommand::paperOfTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSizeF>("points");

    // A point is 1/72 inch, so 8.5 x 11 inches are 612 x 792. The A4 size works out at 595.28 x
    // 841.89 and is rounded to whole points.
    const QSizeF letter(612, 792); // 8.5 x 11 in
    const QSizeF a4(595, 842);     // 210 x 297 mm, as pdfinfo rounds it
    // The territory decides and not the language: es_MX and es_CO expect Letter while es_ES
    // expects A4, and both Canadian locales expect Letter.
    QTest::newRow("en_US") << "en_US" << letter;
    QTest::newRow("en_CA") << "en_CA" << letter;
    QTest::newRow("fr_CA") << "fr_CA" << letter;
    QTest::newRow("es_MX") << "es_MX" << letter;
    QTest::newRow("es_CO") << "es_CO" << letter;
    QTest::newRow("fil_PH") << "fil_PH" << letter;
    QTest::newRow("de_DE") << "de_DE" << a4;
    QTest::newRow("en_GB") << "en_GB" << a4;
    QTest::newRow("en_AU") << "en_AU" << a4;
    QTest::newRow("es_ES") << "es_ES" << a4;
    QTest::newRow("pt_BR") << "pt_BR" << a4;
    // The C locale names no territory and is expected to give A4.
    QTest::newRow("C") << "C" << a4;
}

void TestPrintCommand::paperOfTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QSizeF, points);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    Fixture window;
    FileChooser chooser(pdf);
    const ModelState state = LoadedState();
    // The same locale goes into the inputs and into the command, so the texts and the paper agree.
    QCOMPARE(
        PrintReport(window, Gather(window, state, QLocale(locale)), chooser, {}, QLocale(locale))
            .outcome,
        PrintOutcome::Printed);

    QProcess info;
    // The page size is taken from pdfinfo, a second reader independent of the one for the words.
    // If the program is missing or fails, the check below fails the test.
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished(60000) && info.exitCode() == 0);
    static const QRegularExpression sizeLine("Page size: +([\\d.]+) x ([\\d.]+) pts");
    const auto size = sizeLine.match(QString::fromUtf8(info.readAllStandardOutput()));
    QVERIFY(size.hasMatch());
    // Both sides are rounded to whole points, so that 595.28 and 595 count as equal.
    QCOMPARE(qRound(size.captured(1).toDouble()), qRound(points.width()));
    QCOMPARE(qRound(size.captured(2).toDouble()), qRound(points.height()));

    // The title's top-left is one inch right of and 1040 twips below the printable area's
    // corner, and every word lies inside that area.
    const QRectF printable = chooser.layout.paintRectPoints();
    // The layout was recorded when the chooser was called, so this shows that the locale's paper
    // was already set when the question was asked.
    QCOMPARE(chooser.layout.fullRectPoints().width(), qRound(points.width()));
    const PdfPages pages = ReadPdfWords(pdf);
    QCOMPARE(pages.count, 1);
    // The title must be the first word read from the page, as its position is measured next.
    const PdfWord& title = pages.words.first().first();
    QCOMPARE(title.text, QStringLiteral("Ombrelix"));
    // One inch is 72 points. The 1040 twips of the next check are 52 points, at 20 twips to the
    // point. Each position may be off by less than one point.
    QVERIFY2(qAbs(title.xMin - (printable.left() + 72)) < 1,
             qPrintable(QString::number(title.xMin)));
    QVERIFY2(qAbs(title.yMin - (printable.top() + 52)) < 1,
             qPrintable(QString::number(title.yMin)));
    // The area is widened by one point on each side, so that rounding in the measured boxes does
    // not count as overflow.
    for (const PdfWord& word : pages.words.first())
        QVERIFY2(
            printable.adjusted(-1, -1, 1, 1)
                .contains(QRectF(QPointF(word.xMin, word.yMin), QPointF(word.xMax, word.yMax))),
            qPrintable(word.text));
}

// A printer that cannot be opened: the command ends without a message and writes nothing.
void TestPrintCommand::failureEndsQuietly()
{
    QTemporaryDir dir;
    // The folder does not exist, so the output file cannot be created. The chooser still accepts,
    // which makes the outcome Failed and not Cancelled.
    const QString pdf = dir.filePath("missing folder/report.pdf");
    Fixture window;
    window.show();
    // Hidden windows are counted too, so a message box that was opened and left behind would raise
    // the number.
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    FileChooser chooser(pdf);
    const ModelState state = LoadedState();
    QCOMPARE(PrintReport(window, Gather(window, state, QLocale(QLocale::English)), chooser).outcome,
             PrintOutcome::Failed);
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// The whole way to a real queue: the print service with a PDF queue, the system dialog accepted
// with that queue chosen, and the PDF file the queue writes.
void TestPrintCommand::throughPrintQueue()
{
    // The path of the script comes from the build as a macro.
    const PrintQueue queue = StartPrintQueue(QStringLiteral(OMBRELIX_PRINT_QUEUE_SCRIPT));
    // A machine that cannot start the print service skips the test, while a queue that reports an
    // error fails it, so the two are told apart here.
    if (queue.unavailable)
        QSKIP("cupsd cannot be started here (neither root nor password-less sudo)");
    QVERIFY2(queue.error.isEmpty(), qPrintable(queue.error));
    const QString folder = queue.folder;
    // Taken before printing, so that files already in the folder are known when the wait below
    // looks for the new one.
    const QStringList before = PdfFiles(folder);

    Fixture window;
    window.show();
    QString chosen;
    AnswerNextDialog([&](QDialog* dialog) {
        // The printer list is found by its content, since nothing here relies on the names of the
        // dialog's inner controls: any list with an entry "PDF" is set to it. If there is none,
        // the dialog is still accepted, `chosen` stays empty and the comparison below fails.
        for (auto* list : dialog->findChildren<QComboBox*>()) {
            const int pdfQueue = list->findText(QStringLiteral("PDF"));
            if (pdfQueue >= 0) {
                list->setCurrentIndex(pdfQueue);
                chosen = list->currentText();
            }
        }
        dialog->accept();
    });
    const ModelState state = LoadedState();
    QCOMPARE(PrintReport(window, Gather(window, state, QLocale(QLocale::English))).outcome,
             PrintOutcome::Printed);
    QCOMPARE(chosen, QStringLiteral("PDF"));

    // The queue writes its file in its own time, after PrintReport has returned, so the test waits
    // up to 60 seconds for a PDF that contains "[Text1]".
    const QString file = WaitForQueuedPdf(folder, before, QStringLiteral("[Text1]"), 60000);
    QVERIFY2(!file.isEmpty(), qPrintable("no PDF of this report from the queue in " + folder));
    QCOMPARE(ReadPdfWords(file).count, 1);
    const QStringList words = Words(file);
    for (const char* word :
         {"Ombrelix", "Administrative", "[Text1]", "[WellName]:", "downgradient", "[CurrentDate]."})
        QVERIFY2(words.contains(word), word);
    // The queue's folder is not a temporary folder of this test, so the file must be removed by
    // hand. When a check above fails, the test returns early and the file stays.
    QFile::remove(file);
}

// The tests need the QApplication that this macro creates, since they build widgets and run
// dialogs.
QTEST_MAIN(TestPrintCommand)
#include "tst_printcommand.moc"
