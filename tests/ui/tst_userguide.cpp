// The user guide: compiled into the program whole, its links and the sections F1 opens all
// there, its messages the program's own; F1 opens it at the page in front, and its search works
// by keyboard.
#include "tests/ui/pagesfixture.h"
#include "ui/charts/plumewindow.h"
#include "ui/dialogs/helpwindow.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

// Gives an empty string when the resource will not open; guideIsWholeAndLinked reports that with a
// text of its own.
QString GuideHtml()
{
    QFile file(QStringLiteral(":/guide/index.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Qt's own HTML reader drops the tags and resolves the entities, so an escaped ampersand in the
// guide compares as a plain one.
QString PlainText(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

// Puts both sides of a comparison in one form: the curly apostrophe U+2019 becomes the straight
// one, and a run of spaces and line breaks becomes one space, so a message wrapped in the guide
// still matches.
QString Simplified(QString text)
{
    return text.replace(QChar(0x2019), u'\'').simplified();
}

// Every string literal of the program's sources, adjacent literals joined, one per line.
QString ProgramLiterals()
{
    // Whole files are joined here, code as well as literals, because the caller just asks whether
    // a message occurs somewhere in the text.
    QString all;
    for (const char* folder : {"model", "ui", "cli", "settings", "report"}) {
        QDirIterator it(QStringLiteral(OMBRELIX_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QString source = QString::fromUtf8(file.readAll());
            // "...text " <newline> "more..." is one literal.
            source.replace(QRegularExpression(QStringLiteral("\"\\s*\\n\\s*\"")), QString());
            all += source;
        }
    }
    return all;
}

struct Heading {
    int tab;
    const char* anchor;
    const char* text;
};
// Shared by the link test and the rows of the F1 test. An anchor need not resemble its heading:
// the Background tab opens the anchor model.
const Heading Sections[] = {{IntroTab, "getting-started", "Getting started: the worked example"},
                            {BackgroundTab, "model", "Background"},
                            {AdminTab, "admin-page", "Admin"},
                            {HydroTab, "hydro-page", "Hydro"},
                            {WellDataTab, "well-data-page", "Well Data"},
                            {ResultsTab, "results-page", "Results"}};

QTextBrowser* Browser()
{
    return HelpWindow::instance().findChild<QTextBrowser*>("HelpBrowser");
}

// The text of the line at the top of the guide's view.
QString TopLine()
{
    // The point lies 8 pixels in from the corner of the view, and the whole block under it is
    // returned, so a heading that wraps is still compared in full.
    QTextBrowser* browser = Browser();
    return browser->cursorForPosition(QPoint(8, 8)).block().text().trimmed();
}

} // namespace

class TestUserGuide : public QObject {
    Q_OBJECT
private slots:
    // The help window is one shared instance that outlives each test. Closing it here lets
    // isVisible in the next F1 test prove that the key opened it.
    void cleanup() { HelpWindow::instance().close(); }
    void guideIsWholeAndLinked();
    void messagesAreTheProgramsOwn();
    void f1OpensThePagesSection_data();
    void f1OpensThePagesSection();
    void f1InThePlumeWindow();
    void searchByKeyboard();
};

// Collects the anchors first, then checks three sets against them: the links inside the guide, the
// sections F1 opens and a fixed list of further topics.
void TestUserGuide::guideIsWholeAndLinked()
{
    const QString html = GuideHtml();
    QVERIFY2(!html.isEmpty(), "the guide is not among the program's resources");
    QSet<QString> anchors;
    const QRegularExpression named(QStringLiteral("(?:name|id)=\"([^\"]+)\""));
    for (auto it = named.globalMatch(html); it.hasNext();)
        anchors.insert(it.next().captured(1));
    const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        QVERIFY2(anchors.contains(target), qPrintable("a link to #" + target + " finds nothing"));
    }
    for (const Heading& h : Sections) {
        QCOMPARE(GuideSectionOfTab(h.tab), QString(h.anchor));
        QVERIFY2(anchors.contains(h.anchor), h.anchor);
    }
    for (const char* anchor : {"plume-window", "units", "evidence", "uncertainty", "filing",
                               "command-line", "files", "limits", "run", "site-files"})
        QVERIFY2(anchors.contains(anchor), anchor);
    // Counts the words of the visible text, since tags would inflate the figure; empty parts are
    // skipped so that white space at either end adds nothing.
    const qsizetype words =
        PlainText(html).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).size();
    QVERIFY2(words >= 2000, qPrintable(QString::number(words)));
}

void TestUserGuide::messagesAreTheProgramsOwn()
{
    const QString html = GuideHtml();
    const QString literals = Simplified(ProgramLiterals());
    // The lazy group stops at the first closing tag, so two messages on one line stay separate;
    // the option lets a message run over a line break.
    const QRegularExpression message(QStringLiteral("<code class=\"message\">(.*?)</code>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    int checked = 0;
    for (auto it = message.globalMatch(html); it.hasNext();) {
        const QString text = Simplified(PlainText(it.next().captured(1)));
        QVERIFY2(literals.contains(text), qPrintable("not a text of the program: " + text));
        ++checked;
    }
    // Without this the test would pass on a guide in which the pattern matches nothing.
    QVERIFY(checked > 0);
}

void TestUserGuide::f1OpensThePagesSection_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("heading");
    for (const Heading& h : Sections)
        QTest::newRow(h.anchor) << h.tab << QString(h.anchor) << QString(h.text);
}

void TestUserGuide::f1OpensThePagesSection()
{
    QFETCH(int, tab);
    QFETCH(QString, anchor);
    QFETCH(QString, heading);
    PagesFixture f;
    f.window->resize(f.window->size());
    f.clickTab(tab);
    // The key goes to whichever widget has the focus on that page, as a user's key press would, so
    // a control that swallowed F1 would fail its row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    HelpWindow& help = HelpWindow::instance();
    QVERIFY(help.isVisible());
    QCOMPARE(help.section(), anchor);
    // TopLine reads from the laid-out view, so the window must be on the screen and its pending
    // events handled before the heading is compared.
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QApplication::processEvents();
    QCOMPARE(TopLine(), heading);
    // The page in front stays, and nothing was said.
    QCOMPARE(f.currentTab(), tab);
    QVERIFY(f.messages.shown.isEmpty());
}

void TestUserGuide::f1InThePlumeWindow()
{
    PagesFixture f;
    // Nothing has been calculated in this fresh fixture; Ctrl+G must open the plume window all the
    // same.
    QTest::keyClick(f.window.get(), Qt::Key_G, Qt::ControlModifier);
    PlumeWindow* plume = f.window->commands()->plumeWindow();
    QVERIFY(plume);
    // Qt fires a window's shortcuts while that window is active, so the activation is awaited
    // before the key is sent.
    plume->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(plume));
    QTest::keyClick(plume, Qt::Key_F1);
    QCOMPARE(HelpWindow::instance().section(), QString("plume-window"));
    QApplication::processEvents();
    QCOMPARE(TopLine(), QString("The plume window: charts, figures and exports"));
}

void TestUserGuide::searchByKeyboard()
{
    HelpWindow& help = HelpWindow::instance();
    help.showSection({});
    help.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    auto* search = help.findChild<QLineEdit*>("HelpSearchBox");
    auto* status = help.findChild<QLabel*>("HelpSearchStatus");
    QTextBrowser* browser = Browser();
    QVERIFY(search && status && browser);

    QTest::keyClick(browser, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), search);
    QTest::keyClicks(search, "reliability");
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(browser->textCursor().selectedText().toLower(), QString("reliability"));
    // Each match selects the same word, so the cursor's position is what tells one occurrence from
    // another.
    const int first = browser->textCursor().position();
    QTest::keyClick(search, Qt::Key_Return);
    const int second = browser->textCursor().position();
    QVERIFY(second > first);
    QTest::keyClick(search, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(browser->textCursor().position(), first);
    QVERIFY(status->text().isEmpty());
    // The focus stays in the box while searching.
    QCOMPARE(QApplication::focusWidget(), search);

    // Past the last match it starts again from the top.
    int previous = first;
    bool wrapped = false;
    // A position lower than the one before means the search went round. The limit of 50 steps
    // turns a search that does not wrap into a failure instead of an endless loop.
    for (int i = 0; i < 50 && !wrapped; ++i) {
        QTest::keyClick(search, Qt::Key_Return);
        wrapped = browser->textCursor().position() < previous;
        previous = browser->textCursor().position();
    }
    QVERIFY(wrapped);
    QCOMPARE(browser->textCursor().position(), first);

    // Selects the old word so that typing replaces it.
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(search, "qqzzxx");
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(status->text(), QString("Not in the guide"));

    // Escape works in two steps: from the box it hands the focus to the text and leaves the window
    // open, and from the text it closes the window.
    QTest::keyClick(search, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), browser);
    QVERIFY(help.isVisible());
    QTest::keyClick(browser, Qt::Key_Escape);
    QVERIFY(!help.isVisible());
}

QTEST_MAIN(TestUserGuide)
#include "tst_userguide.moc"
