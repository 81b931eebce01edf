/*
 * Measures the contrast of the user interface from rendered pictures instead of from palette
 * values. ApplyTheme sets style and palette, PagesFixture then builds the window, and ShowScene
 * brings it to the state wanted. MeasureWindow takes one picture and passes the text rectangle of
 * each active control to AreaContrast, while the arrow test does the same for a single rectangle.
 * Style and palette belong to the whole application, so they are saved before the first test and
 * put back after the last. The lowest ratios gather in g_lowest across the rows and are printed at
 * the end.
 */
#include "tests/support/contrast.h"
#include "tests/ui/pagesfixture.h"
#include "ui/base/twips.h"
#include "ui/pages/backgroundpage.h"
#include "ui/pages/resultspage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QtMath>
#include <algorithm>

// Every text of every page, and of the Customize window, rendered offscreen under a light and a
// dark palette and measured in pixels: the glyphs against the ground actually painted behind
// them reach 4.5:1, and the unit lists' arrows 3:1.
class TestContrast : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyTextReads_data();
    void everyTextReads();
    void arrowsShow_data();
    void arrowsShow();
    void measureSeesLowContrast();

private:
    // Palette and style as they were before the first test, for cleanupTestCase to restore.
    QPalette m_startPalette;
    QString m_startStyle;
};

namespace {

// The ground is the colour most pixels of the area have; the text is the pixel that stands out
// most from it. Their ratio is what the reader sees at the strokes' cores.
double AreaContrast(const QImage& image, const QRect& area)
{
    // A control may reach beyond the picture, and reading pixels out there is not valid.
    const QRect inside = area.intersected(image.rect());
    // Zero lies below both limits, so text that falls outside the picture fails and is not passed
    // over.
    if (inside.isEmpty())
        return 0;
    QHash<QRgb, int> counts;
    // The bounds are inclusive because QRect::bottom() and right() name the last row and column.
    // Setting the alpha byte makes pixels that differ only in it count as one colour.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    QRgb ground = 0;
    // Below any real count, so the first colour is taken whatever its number.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // The background has to outnumber each text colour in the area, or the text would be taken
        // for the ground. On a tie the colour met first in hash order stays.
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    // The ratio of a colour to itself. An area of one flat colour returns 1 and fails, which is
    // how invisible text shows up.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, PixelContrast(ground, it.key()));
    return best;
}

QPalette DarkPalette()
{
    // The common dark Fusion palette of desktop programs.
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(Qt::white), dim(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, QColor(25, 25, 25));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, dim);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Light, QColor(80, 80, 80));
    p.setColor(QPalette::Midlight, QColor(66, 66, 66));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(25, 25, 25));
    p.setColor(QPalette::Shadow, QColor(10, 10, 10));
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    // The calls above name no colour group and so set the disabled group too. This dimming has to
    // come after them, or they would overwrite it.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, dim);
    return p;
}

// DarkAfterStart builds the window under the light palette and switches afterwards. The values
// also index g_lowest, so a new theme needs an element there.
enum class Theme { Light, Dark, DarkAfterStart };

void ApplyTheme(Theme theme, const QString& style)
{
    // The style goes first, because the light case asks the style now in force for its standard
    // palette.
    QApplication::setStyle(style);
    QApplication::setPalette(theme == Theme::Light ? QApplication::style()->standardPalette()
                                                   : DarkPalette());
}

struct Measure {
    QString what;
    // As AreaContrast returns it: 1 for a flat area, 0 for one outside the picture.
    double ratio;
};

// The window must be an ancestor of the control, as mapTo requires. Only the position changes, not
// the size.
QRect InWindow(QWidget* control, const QRect& area, QWidget* window)
{
    return QRect(control->mapTo(window, area.topLeft()), area.size());
}

// The rectangle the text of a control is drawn in, in the control's own coordinates; empty for
// a control without text.
QRect TextArea(QWidget* control)
{
    QStyle* style = control->style();
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->text().trimmed().isEmpty())
            return {};
        // Wrapped and single-line labels need different flags, otherwise the computed rectangle
        // would not match the lines as they are drawn.
        const int flags =
            int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
        // Clipped to the contents of the label, so that a text too long for it does not draw
        // neighbouring controls into the measure.
        return label->fontMetrics()
            .boundingRect(label->contentsRect(), flags, label->text())
            .intersected(label->contentsRect());
    }
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        if (box->text().isEmpty())
            return {};
        // Inside the frame, where only the ground and the text are.
        return box->rect().adjusted(3, 3, -3, -3);
    }
    if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        if (frame->title().isEmpty())
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        QRect caption =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        // The style supplies the height and width of the caption, while its left edge is set to 90
        // twips. moveLeft keeps the width.
        caption.moveLeft(ombrelix::ui::TwipsToPixels(90));
        return caption;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (button->text().isEmpty())
            return {};
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool radio = qobject_cast<QRadioButton*>(button);
        // The contents of a radio button leave out its round indicator, whose strong colours could
        // otherwise pass for those of the text. Other buttons are shrunk by two pixels to keep
        // their edges out.
        QRect area = style->subElementRect(radio ? QStyle::SE_RadioButtonContents
                                                 : QStyle::SE_PushButtonContents,
                                           &option, button);
        return radio ? area : area.adjusted(2, 2, -2, -2);
    }
    // Tab bars and menu bars end here too; MeasureWindow adds their texts one by one.
    return {};
}

// Boxes without text get a sample, so their text colour is measured too.
void FillEmptyBoxes(QWidget* root)
{
    for (QLineEdit* box : root->findChildren<QLineEdit*>()) {
        if (box->text().isEmpty())
            box->setText(QStringLiteral("Mg 1/5"));
    }
}

QImage Grab(QWidget* window)
{
    // Pending layout, palette and style changes have to be carried out before the picture is
    // taken.
    QApplication::processEvents();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Dump(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("OMBRELIX_CONTRAST_DUMP");
    // Without the environment variable nothing is written, so an ordinary run leaves no pictures
    // behind.
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        image.save(QDir(folder).filePath(name + ".png"));
    }
}

// Every enabled, visible text of the window, measured on its rendered picture.
QList<Measure> MeasureWindow(QWidget* window, const QString& dumpName)
{
    // One picture serves all the controls, so their ratios belong to the same state of the window.
    const QImage image = Grab(window);
    Dump(image, dumpName);
    QList<Measure> measures;
    const auto add = [&](QWidget* control, const QRect& area, const QString& what) {
        // An empty area means no text and is skipped here, since AreaContrast would return 0 for
        // it and report a failure.
        if (area.isEmpty())
            return;
        measures.append({what, AreaContrast(image, InWindow(control, area, window))});
    };
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Dimmed controls are inactive, which needs no contrast; each state is measured where
        // they are active.
        if (!control->isVisible() || !control->isEnabled())
            continue;
        add(control, TextArea(control), control->objectName());
        if (auto* tabs = qobject_cast<QTabBar*>(control)) {
            // A tab bar is one widget with several texts, so each tab gets its own measure. The
            // margins keep the borders of the tab out.
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs, tabs->tabRect(i).adjusted(4, 4, -4, -3), "tab " + tabs->tabText(i));
        }
        if (auto* bar = qobject_cast<QMenuBar*>(control)) {
            // The entries of a menu bar are actions and not child widgets, so their places come
            // from the bar.
            for (QAction* action : bar->actions())
                add(bar, bar->actionGeometry(action).adjusted(2, 2, -2, -2),
                    "menu " + action->text());
        }
    }
    return measures;
}

QString ThemeName(Theme theme)
{
    switch (theme) {
    case Theme::Light:
        return "light";
    case Theme::Dark:
        return "dark";
    case Theme::DarkAfterStart:
        return "dark-after-start";
    }
    // Reached only by a value outside the enumeration.
    return {};
}

// The window's states that show every control enabled once.
enum class Scene {
    Intro,
    Background1,
    Background7,
    Admin,
    HydroOption2,
    HydroOption1,
    WellData,
    Results,
    ResultsOutOfDate,
    Customize
};

QWidget* ShowScene(PagesFixture& f, Scene scene)
{
    QWidget* window = f.window.get();
    auto* tabs = f.window->tabs();
    switch (scene) {
    case Scene::Intro:
        tabs->setCurrentIndex(IntroTab);
        break;
    case Scene::Background1:
        tabs->setCurrentIndex(BackgroundTab);
        break;
    case Scene::Background7:
        tabs->setCurrentIndex(BackgroundTab);
        // The page opens at its first part, so six steps forward lead to the seventh.
        for (int i = 0; i < 6; ++i)
            f.click("BtnNextpage");
        break;
    case Scene::Admin:
        tabs->setCurrentIndex(AdminTab);
        break;
    // No option is picked here: the page is measured as a new window shows it.
    case Scene::HydroOption2:
        tabs->setCurrentIndex(HydroTab);
        break;
    case Scene::HydroOption1:
        tabs->setCurrentIndex(HydroTab);
        f.find<QRadioButton>("Option1")->setChecked(true);
        break;
    case Scene::WellData:
        tabs->setCurrentIndex(WellDataTab);
        break;
    case Scene::Results:
        tabs->setCurrentIndex(ResultsTab);
        break;
    case Scene::ResultsOutOfDate:
        // A RUN, then a changed distance: the figures greyed and the notice above them.
        tabs->setCurrentIndex(ResultsTab);
        f.window->commands()->RunModel();
        tabs->setCurrentIndex(WellDataTab);
        f.enter("DistanceBox", "120");
        tabs->setCurrentIndex(ResultsTab);
        QApplication::processEvents();
        // Null tells the caller that the state was not reached. everyTextReads checks for it, so a
        // scene without greyed figures fails instead of being measured as plain results.
        if (!f.window->resultsPage()->solutionsGreyed())
            return nullptr;
        break;
    case Scene::Customize:
        f.window->commands()->OpenCustomize();
        // The dialog replaces the main window as the thing to fill and measure. OpenCustomize has
        // to return while the dialog is still there.
        window = f.window->commands()->dialog();
        break;
    }
    // Comes after the switch, because only then is it settled whether the main window or the
    // dialog is meant.
    FillEmptyBoxes(window);
    // The focus frame and cursor stay out of the measured areas.
    f.window->tabs()->tabBar()->setFocus();
    return window;
}

// The rows of everyTextReads come from this table and not from the enumeration, so a new scene is
// tested only once it is listed here. The names become part of the row names and picture files.
const std::pair<Scene, const char*> Scenes[] = {
    {Scene::Intro, "intro"},
    {Scene::Background1, "background"},
    {Scene::Background7, "background-7"},
    {Scene::Admin, "admin"},
    {Scene::HydroOption2, "hydro"},
    {Scene::HydroOption1, "hydro-option1"},
    {Scene::WellData, "welldata"},
    {Scene::Results, "results"},
    {Scene::ResultsOutOfDate, "results-out-of-date"},
    {Scene::Customize, "customize"},
};

// Lowest ratio for each Theme, by its number. The highest possible contrast is 21, so the first
// measure replaces the 100; a theme that was not run still prints 100.
double g_lowest[3] = {100, 100, 100};

} // namespace

void TestContrast::initTestCase()
{
    m_startPalette = QApplication::palette();
    m_startStyle = QApplication::style()->name();
}

void TestContrast::cleanupTestCase()
{
    for (Theme theme : {Theme::Light, Theme::Dark, Theme::DarkAfterStart})
        qInfo("lowest text contrast, %s: %.2f:1", qPrintable(ThemeName(theme)),
              g_lowest[int(theme)]);
    // The style is restored before the palette, as in ApplyTheme, so that the saved palette has
    // the last word.
    QApplication::setStyle(m_startStyle);
    QApplication::setPalette(m_startPalette);
}

// Fusion, Qt's own desktop style, in every case; the plainer Windows style, which a desktop may
// ask for, in a light and a dark palette.
const std::pair<const char*, QList<Theme>> Styles[] = {
    {"Fusion", {Theme::Light, Theme::Dark, Theme::DarkAfterStart}},
    {"Windows", {Theme::Light, Theme::Dark}},
};

void TestContrast::everyTextReads_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<Scene>("scene");
    // Five pairs of style and theme times ten scenes make fifty rows.
    for (const auto& [style, themes] : Styles)
        for (Theme theme : themes)
            for (const auto& [scene, name] : Scenes)
                QTest::addRow("%s %s %s", style, qPrintable(ThemeName(theme)), name)
                    << QString(style) << theme << scene;
}

void TestContrast::everyTextReads()
{
    QFETCH(QString, style);
    QFETCH(Theme, theme);
    QFETCH(Scene, scene);
    // Has to run before the fixture creates the window, so that light and dark count as set at the
    // start. The late switch begins in light.
    ApplyTheme(theme == Theme::DarkAfterStart ? Theme::Light : theme, style);
    PagesFixture f;
    // A theme changed while the program runs is followed as one set at its start.
    if (theme == Theme::DarkAfterStart)
        ApplyTheme(Theme::Dark, style);
    QWidget* window = ShowScene(f, scene);
    QVERIFY(window);
    // The row "Fusion dark admin" gives the picture name "Fusion-dark-admin".
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    const QList<Measure> measures = MeasureWindow(window, name);
    // With nothing measured the list of faint texts would stay empty too, and the test would pass
    // without having looked at anything.
    QVERIFY(!measures.isEmpty());
    QStringList faint;
    for (const Measure& m : measures) {
        // Recorded before the verdict, so the summary includes rows that fail.
        g_lowest[int(theme)] = std::min(g_lowest[int(theme)], m.ratio);
        // The unrounded ratio decides: 4.497 fails although it is printed as 4.50:1.
        if (m.ratio < 4.5)
            faint << QString("%1 %2:1").arg(m.what).arg(m.ratio, 0, 'f', 2);
    }
    // Checked after the loop, so one failure names all the faint texts of the scene.
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(", ")));
}

void TestContrast::arrowsShow_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QString>("list");
    // Two styles, two themes and three lists make twelve rows; the switch after the start is not
    // repeated here.
    for (const char* style : {"Fusion", "Windows"})
        for (Theme theme : {Theme::Light, Theme::Dark})
            for (const char* list : {"Vel1Units", "CondUnits", "Vel2Units"})
                QTest::addRow("%s %s %s", style, qPrintable(ThemeName(theme)), list)
                    << QString(style) << theme << QString(list);
}

void TestContrast::arrowsShow()
{
    QFETCH(QString, style);
    QFETCH(Theme, theme);
    QFETCH(QString, list);
    ApplyTheme(theme, style);
    PagesFixture f;
    // Vel1Units is measured with Option1 checked, the other two lists with the page as it opens.
    ShowScene(f, list == "Vel1Units" ? Scene::HydroOption1 : Scene::HydroOption2);
    auto* combo = f.find<QComboBox>(list);
    QStyleOptionComboBox option;
    // Copies the state, rectangle and palette of the widget only. What belongs to a combo box,
    // such as being editable, is set by hand below, before the style is asked for the arrow.
    option.initFrom(combo);
    option.editable = true;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxArrow, combo);
    // Tells a style that gives no arrow rectangle apart from an arrow that is too faint.
    QVERIFY(!arrow.isEmpty());
    const QImage image = Grab(f.window.get());
    // A graphic needs 3:1 against its ground to be seen.
    const double ratio =
        AreaContrast(image, InWindow(combo, arrow.adjusted(1, 1, -1, -1), f.window.get()));
    QVERIFY2(ratio >= 3, qPrintable(QString::number(ratio)));
}

void TestContrast::measureSeesLowContrast()
{
    // The measure itself: navy on a dark grey reads about 1.4:1, black on white 21:1.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(53, 53, 53));
    // One pixel among 800 is enough, because the measure looks for the colour that stands out most
    // and not for an average.
    image.setPixelColor(5, 5, QColor(0, 0, 128));
    // The expected value comes from PixelContrast directly, so this checks that the ground and the
    // text pixel were picked correctly.
    QVERIFY(qAbs(AreaContrast(image, image.rect()) -
                 PixelContrast(qRgb(53, 53, 53), qRgb(0, 0, 128))) < 1e-9);
    QVERIFY(AreaContrast(image, image.rect()) < 1.5);
    image.fill(Qt::white);
    image.setPixelColor(5, 5, Qt::black);
    // Rounded because the ratio is a floating-point result: (1 + 0.05) / (0 + 0.05) is 21.
    QCOMPARE(qRound(AreaContrast(image, image.rect())), 21);
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
