/*
 * Lets the user give low and high values around the site's inputs, computes a band of results from
 * them and shows it on three tabs: percentiles, corners and a tornado. The ranges come from the
 * panel's boxes and the site's values from the function given to setInputs, which is asked anew at
 * each check, so the window holds no live link to the site. A run keeps the result together with
 * the inputs and ranges it was computed from. Edits and site changes compare the present state
 * with that record and, on a difference, put a message in place of the results. Once a message is
 * up, only a new successful run brings the tabs back.
 */
#include "ui/charts/uncertaintywindow.h"

#include "model/text/textnumbers.h"
#include "plot/uncertaintycharts.h"
#include "settings/unitchoice.h"
#include "ui/charts/chartview.h"
#include "ui/dialogs/helpwindow.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ombrelix::ui {

using model::RangedInput;

namespace {

// The order of the panel's rows, and of each loop over the inputs. The per-row arrays (m_low,
// m_high, m_unit and the others) are indexed by the enum's value and not by the position here, so
// an input missing from this list would leave its entries unset.
constexpr RangedInput kInputs[] = {RangedInput::Velocity,   RangedInput::Conductivity,
                                   RangedInput::Gradient,   RangedInput::Porosity,
                                   RangedInput::DistanceFt, RangedInput::HighestPpb,
                                   RangedInput::RecentPpb};

// The boxes' object names: velocityLow, distanceHigh...
QString BoxName(RangedInput input, bool high)
{
    // Indexed by the enum's value, so the stems must stand in the order of RangedInput. With
    // Velocity and high true the name is "velocityHigh".
    static const char* const stems[] = {"velocity", "conductivity", "gradient", "porosity",
                                        "distance", "highest",      "recent"};
    return QLatin1String(stems[std::size_t(input)]) +
           (high ? QStringLiteral("High") : QStringLiteral("Low"));
}

// The row's caption, with its mnemonic.
QString Caption(RangedInput input)
{
    // The letters after & must stay distinct within the window: the rows use v, c, g, p, d, h and
    // u, Draws w, Seed e, Run r and the tabs b, o and t. Qt treats a letter used twice as
    // ambiguous, and it would then only move the focus between its owners.
    switch (input) {
    case RangedInput::Velocity:
        return QStringLiteral("Ground water &velocity");
    case RangedInput::Conductivity:
        return QStringLiteral("Hydraulic &conductivity");
    case RangedInput::Gradient:
        return QStringLiteral("Hydraulic &gradient");
    case RangedInput::Porosity:
        return QStringLiteral("&Porosity");
    case RangedInput::DistanceFt:
        return QStringLiteral("&Distance from the source");
    case RangedInput::HighestPpb:
        return QStringLiteral("&Highest historical level");
    // Leaves the switch for the return at the end, so that every path returns a caption and the
    // compiler can still warn about an enumerator without a case.
    case RangedInput::RecentPpb:
        break;
    }
    return QStringLiteral("Most recent res&ult");
}

// A table without rows, to be filled through SetRow. Its columns follow their contents and the
// last one takes the remaining width.
QTableWidget* ReadOnlyTable(const QString& name, const QStringList& columns)
{
    auto* table = new QTableWidget(0, int(columns.size()));
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(columns);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab then leaves the table for the next widget instead of walking through the cells.
    table->setTabKeyNavigation(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

// Fills one row, adding rows when the table is too short. It never removes any, so showResult sets
// the row count to 0 first; otherwise a shorter result would keep the tail of the one before. The
// table owns the items and deletes those it replaces.
void SetRow(QTableWidget* table, int row, const QString& header, const QStringList& cells)
{
    if (table->rowCount() <= row)
        table->setRowCount(row + 1);
    table->setVerticalHeaderItem(row, new QTableWidgetItem(header));
    for (int c = 0; c < cells.size(); ++c)
        table->setItem(row, c, new QTableWidgetItem(cells[c]));
}

// A table as tall as its rows, so that the charts below it get the rest. Room is kept for the
// horizontal scroll bar a narrow window shows, which would otherwise cover the last row.
void FitHeight(QTableWidget* table)
{
    // The rows must have their final heights before they are summed below. A row changed after
    // this call could be cut or leave a gap, because the height is fixed; showResult therefore
    // calls this once each table is filled.
    table->resizeRowsToContents();
    // The frame counts twice, for the top and the bottom border.
    int h = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth() + 2 +
            table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    for (int r = 0; r < table->rowCount(); ++r)
        h += table->rowHeight(r);
    table->setFixedHeight(h);
}

// Exact comparison of both levels: the smallest change in either makes a computed band out of
// date.
bool SameLevels(const model::ActionLevelValues& a, const model::ActionLevelValues& b)
{
    return a.mtbe == b.mtbe && a.tba == b.tba;
}

} // namespace

// Builds the panel and the results side by side, the results taking all the extra width. With
// Qt::Window it is a window of its own even when it has a parent, which still owns it and deletes
// it.
UncertaintyWindow::UncertaintyWindow(MessageBoxes& messages, const QLocale& locale, QWidget* parent)
    : QWidget(parent, Qt::Window), m_messages(messages), m_locale(locale)
{
    setObjectName(QStringLiteral("UncertaintyWindow"));
    // F1: the guide's section on this window.
    auto* help = new QAction(this);
    help->setObjectName(QStringLiteral("actionUncertaintyHelp"));
    help->setShortcut(QKeySequence::HelpContents);
    // F1 works wherever the focus is in this window, and does not take the key from the
    // application's other windows.
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [] { ShowUserGuide(QStringLiteral("uncertainty")); });
    addAction(help);
    setWindowTitle(QStringLiteral("Uncertainty - Ombrelix"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildPanel());
    layout->addWidget(buildResults(), 1);
    resize(kPreferredSize);
    // Only after buildResults, which creates the stack and the label that showMessage uses.
    showMessage(noResultMessage());
    // View > Units shows the band's lengths in the units chosen.
    connect(&settings::UnitChoice::instance(), &settings::UnitChoice::changed, this, [this] {
        // Redraws only a band that is on screen. showResult ends by switching to the tabs, so
        // calling it while a message is shown would bring an out-of-date band back into view.
        if (m_result && showsResults())
            showResult();
    });
}

// Cuts the connections from the boxes to this object while its members still exist.
UncertaintyWindow::~UncertaintyWindow()
{
    // The window closes in QWidget's destructor, after this window's own part is gone: the box
    // that loses the focus then must not reach panelEdited.
    for (const auto& boxes : {m_low, m_high})
        for (QLineEdit* edit : boxes)
            if (edit)
                edit->disconnect(this);
    for (QLineEdit* edit : {m_draws, m_seed})
        if (edit)
            edit->disconnect(this);
}

QString UncertaintyWindow::caveatText()
{
    return QStringLiteral("This band is the spread of the results from the ranges entered, "
                          "under this model and its assumptions; it is not a confidence in the "
                          "model itself.");
}

QString UncertaintyWindow::noResultMessage()
{
    return QStringLiteral("Enter a low and a high value for the inputs you are unsure of, then "
                          "press Run.");
}

QString UncertaintyWindow::staleMessage()
{
    return QStringLiteral("The site or the ranges changed since the band was computed. Press "
                          "Run to compute it for the values shown.");
}

// Builds the left panel: one row for each input, then draws, seed, the note, the problem line and
// the buttons. The row widgets are kept by input so that inputsChanged can show, hide and fill
// them.
QWidget* UncertaintyWindow::buildPanel()
{
    auto* box = new QGroupBox(QStringLiteral("Ranges"));
    box->setObjectName(QStringLiteral("uncertaintyPanel"));
    auto* grid = new QGridLayout(box);
    int row = 0;
    const QStringList heads = {QStringLiteral("Input"), QStringLiteral("Box"),
                               QStringLiteral("Low"), QStringLiteral("High"),
                               QStringLiteral("Unit")};
    for (int c = 0; c < heads.size(); ++c) {
        auto* head = new QLabel(QStringLiteral("<b>%1</b>").arg(heads[c]));
        grid->addWidget(head, row, c);
    }
    ++row;
    for (RangedInput input : kInputs) {
        const std::size_t i = std::size_t(input);
        auto* name = new QLabel(Caption(input));
        // Shows the site's own value for the input, filled by inputsChanged and not editable here.
        // Its object name swaps the ending, as in "velocityLow" to "velocityLikely".
        auto* likely = new QLabel;
        likely->setObjectName(
            BoxName(input, false).replace(QStringLiteral("Low"), QStringLiteral("Likely")));
        auto* low = new QLineEdit;
        low->setObjectName(BoxName(input, false));
        auto* high = new QLineEdit;
        high->setObjectName(BoxName(input, true));
        // The caption without its mnemonic mark, which would otherwise become part of the name a
        // screen reader speaks.
        const QString plain = Caption(input).remove(u'&');
        low->setAccessibleName(QStringLiteral("Low %1").arg(plain));
        high->setAccessibleName(QStringLiteral("High %1").arg(plain));
        for (QLineEdit* edit : {low, high}) {
            edit->setMaximumWidth(110);
            connect(edit, &QLineEdit::editingFinished, this, &UncertaintyWindow::panelEdited);
            // textEdited comes with each key the user types, so the band disappears at the first
            // change and not only when the box loses the focus. It is not sent for setText, which
            // is why setRanges makes the same check itself. A half-typed number also counts as a
            // change, because panelRanges then gives nothing to compare.
            connect(edit, &QLineEdit::textEdited, this, [this] {
                if (m_result && !current())
                    showMessage(staleMessage());
            });
            // Enter has to be connected box by box: Qt lets a default button answer Enter only
            // inside a dialog, and this window is a plain widget.
            connect(edit, &QLineEdit::returnPressed, this, [this] { runUncertainty(); });
        }
        // The caption's mnemonic puts the focus in the low box; Tab leads on to the high one.
        name->setBuddy(low);
        auto* unit = new QLabel;
        grid->addWidget(name, row, 0);
        grid->addWidget(likely, row, 1);
        grid->addWidget(low, row, 2);
        grid->addWidget(high, row, 3);
        grid->addWidget(unit, row, 4);
        m_rowName[i] = name;
        m_likely[i] = likely;
        m_low[i] = low;
        m_high[i] = high;
        m_unit[i] = unit;
        ++row;
    }
    auto* drawsLabel = new QLabel(QStringLiteral("Dra&ws"));
    m_draws = new QLineEdit(QStringLiteral("10000"));
    m_draws->setObjectName(QStringLiteral("uncertaintyDraws"));
    m_draws->setMaximumWidth(110);
    drawsLabel->setBuddy(m_draws);
    auto* seedLabel = new QLabel(QStringLiteral("S&eed"));
    m_seed = new QLineEdit(QStringLiteral("1"));
    m_seed->setObjectName(QStringLiteral("uncertaintySeed"));
    m_seed->setMaximumWidth(110);
    seedLabel->setBuddy(m_seed);
    // Unlike the range boxes, these two are compared with the computed band only when editing
    // ends, through panelEdited.
    for (QLineEdit* edit : {m_draws, m_seed}) {
        connect(edit, &QLineEdit::editingFinished, this, &UncertaintyWindow::panelEdited);
        connect(edit, &QLineEdit::returnPressed, this, [this] { runUncertainty(); });
    }
    grid->addWidget(drawsLabel, row, 0);
    grid->addWidget(m_draws, row, 2);
    ++row;
    grid->addWidget(seedLabel, row, 0);
    grid->addWidget(m_seed, row, 2);
    ++row;

    auto* note = new QLabel(QStringLiteral(
        "A range holds the box's value: low \u2264 box \u2264 high, in the box's unit; leave both "
        "empty to keep an input fixed. Each draw is a RUN of the values drawn."));
    note->setWordWrap(true);
    grid->addWidget(note, row++, 0, 1, 5);
    m_problem = new QLabel;
    m_problem->setObjectName(QStringLiteral("uncertaintyProblem"));
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = m_problem->font();
    bold.setBold(true);
    m_problem->setFont(bold);
    grid->addWidget(m_problem, row++, 0, 1, 5);

    auto* buttons = new QHBoxLayout;
    m_run = new QPushButton(QStringLiteral("&Run"));
    m_run->setObjectName(QStringLiteral("uncertaintyRun"));
    m_run->setDefault(true);
    connect(m_run, &QPushButton::clicked, this, [this] { runUncertainty(); });
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("uncertaintyClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(m_run);
    buttons->addStretch(1);
    buttons->addWidget(close);
    grid->addLayout(buttons, row++, 0, 1, 5);
    // row is now the first unused row. Giving it the stretch keeps the rows above together at the
    // top when the window is tall.
    grid->setRowStretch(row, 1);
    box->setMaximumWidth(470);
    return box;
}

// Builds the right side: a stack of the message label and the tabs, of which one is visible at a
// time. Which one it is also serves as the state that showsResults reads, so there is no separate
// flag to keep in step.
QWidget* UncertaintyWindow::buildResults()
{
    m_stack = new QStackedWidget;
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("uncertaintyMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_stack->addWidget(m_message);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("uncertaintyTabs"));

    auto* band = new QWidget;
    auto* bandLayout = new QVBoxLayout(band);
    auto* caveat = new QLabel(caveatText());
    caveat->setObjectName(QStringLiteral("uncertaintyCaveat"));
    caveat->setWordWrap(true);
    QFont bold = caveat->font();
    bold.setBold(true);
    caveat->setFont(bold);
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("uncertaintySummary"));
    m_summary->setWordWrap(true);
    m_bandTable = ReadOnlyTable(QStringLiteral("bandTable"),
                                {QStringLiteral("P5"), QStringLiteral("P50"), QStringLiteral("P95"),
                                 QStringLiteral("Smallest"), QStringLiteral("Largest")});
    m_bandTable->setAccessibleName(QStringLiteral("Percentiles over the draws"));
    auto* charts = new QHBoxLayout;
    m_expirationChart = new ChartView;
    m_expirationChart->setObjectName(QStringLiteral("bandChart"));
    m_lengthChart = new ChartView;
    m_lengthChart->setObjectName(QStringLiteral("lengthChart"));
    charts->addWidget(m_expirationChart, 1);
    charts->addWidget(m_lengthChart, 1);
    bandLayout->addWidget(caveat);
    bandLayout->addWidget(m_summary);
    bandLayout->addWidget(m_bandTable);
    // The charts take the height left over, since FitHeight fixes that of the table above them.
    bandLayout->addLayout(charts, 1);
    m_tabs->addTab(band, QStringLiteral("&Band"));

    auto* corners = new QWidget;
    auto* cornersLayout = new QVBoxLayout(corners);
    m_cornersSummary = new QLabel;
    m_cornersSummary->setObjectName(QStringLiteral("cornersSummary"));
    m_cornersSummary->setWordWrap(true);
    m_cornersTable = ReadOnlyTable(QStringLiteral("cornersTable"),
                                   {QStringLiteral("Value"), QStringLiteral("At the corner")});
    m_cornersTable->setWordWrap(true);
    // The corner column takes the free width instead of the width of its text. A corner names
    // every ranged input, so the text can be long; with word wrap it breaks into lines rather than
    // running out of view.
    m_cornersTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_cornersTable->setAccessibleName(QStringLiteral("Corners"));
    cornersLayout->addWidget(m_cornersSummary);
    cornersLayout->addWidget(m_cornersTable, 1);
    m_tabs->addTab(corners, QStringLiteral("C&orners"));

    auto* tornado = new QWidget;
    auto* tornadoLayout = new QVBoxLayout(tornado);
    m_tornadoChart = new ChartView;
    m_tornadoChart->setObjectName(QStringLiteral("tornadoChart"));
    m_tornadoTable =
        ReadOnlyTable(QStringLiteral("tornadoTable"),
                      {QStringLiteral("Low"), QStringLiteral("High"), QStringLiteral("Unit"),
                       QStringLiteral("Date at\nlow"), QStringLiteral("Date at\nhigh"),
                       QStringLiteral("Swing\n(days)"), QStringLiteral("Length at\nlow (ft)"),
                       QStringLiteral("Length at\nhigh (ft)")});
    m_tornadoTable->setAccessibleName(QStringLiteral("Tornado"));
    tornadoLayout->addWidget(m_tornadoChart, 1);
    tornadoLayout->addWidget(m_tornadoTable);
    m_tabs->addTab(tornado, QStringLiteral("&Tornado"));

    m_stack->addWidget(m_tabs);
    return m_stack;
}

void UncertaintyWindow::showEvent(QShowEvent* event)
{
    // Fits the window to the screen once, on the first show made by the program. Spontaneous
    // events come from the window system, for example on restoring a minimised window, and must
    // not undo a size the user has chosen.
    if (!m_fitted && !event->spontaneous()) {
        m_fitted = true;
        if (const QScreen* where = screen()) {
            const QSize room = where->availableGeometry().size() - QSize(0, 32);
            // On a screen smaller than the minimum size, the minimum shrinks too; otherwise it
            // would hold the window larger than the screen. 32 pixels of the height are kept free.
            setMinimumSize(kMinimumSize.boundedTo(room));
            resize(size().boundedTo(room));
        }
    }
    // At every show, not just the first: the site, or the day, may have changed while the window
    // was hidden.
    inputsChanged();
    QWidget::showEvent(event);
}

// Keeps the function that gives the site's values and reads it at once. It is called again at each
// check, after a run even at each key typed in a range box, so it should be quick and must return
// the present state.
void UncertaintyWindow::setInputs(std::function<Inputs()> source)
{
    m_source = std::move(source);
    inputsChanged();
}

// Puts stored ranges into the boxes; without any, the defaults of UncertaintyRanges. An input
// without a range gets two empty boxes. Because setText sends neither textEdited nor
// editingFinished, rangesEdited is not emitted and loading a site does not count as an edit by the
// user.
void UncertaintyWindow::setRanges(const std::optional<model::UncertaintyRanges>& ranges)
{
    const model::UncertaintyRanges r = ranges.value_or(model::UncertaintyRanges{});
    const QLocale c = m_locale;
    for (RangedInput input : kInputs) {
        const std::optional<model::InputRange>& range = model::RangeOf(r, input);
        lowBox(input)->setText(range ? model::NumberText(range->low, c) : QString());
        highBox(input)->setText(range ? model::NumberText(range->high, c) : QString());
    }
    m_draws->setText(QString::number(r.draws));
    m_seed->setText(QString::number(r.seed));
    setProblem({});
    if (m_result && !current())
        showMessage(staleMessage());
}

// Reads the boxes into ranges, or returns nothing at the first box that cannot be read, with the
// reason and that box for callers that ask for them. It checks only that the texts are complete
// and numeric. Whether a range holds the site's value is left to CheckRanges in panelEdited and to
// prepare in runUncertainty.
std::optional<model::UncertaintyRanges> UncertaintyWindow::panelRanges(QString* problem,
                                                                       QLineEdit** box) const
{
    const auto fail = [&](QLineEdit* at, QString text) -> std::optional<model::UncertaintyRanges> {
        if (problem)
            *problem = std::move(text);
        if (box)
            *box = at;
        return std::nullopt;
    };
    model::UncertaintyRanges r;
    for (RangedInput input : kInputs) {
        QLineEdit* low = lowBox(input);
        QLineEdit* high = highBox(input);
        const QString name = model::InputName(input);
        const bool hasLow = !low->text().trimmed().isEmpty();
        const bool hasHigh = !high->text().trimmed().isEmpty();
        // Both empty means the input stays fixed, and r keeps no range for it. Rows that
        // inputsChanged has hidden are read here as well, with the text they last held.
        if (!hasLow && !hasHigh)
            continue;
        // Points at the empty box of the two, the one still to be filled in.
        if (!hasLow || !hasHigh)
            return fail(
                hasLow ? high : low,
                QStringLiteral("Enter both the low and the high %1, or neither.").arg(name));
        for (QLineEdit* edit : {low, high}) {
            if (!model::IsNumberText(edit->text(), m_locale))
                return fail(
                    edit,
                    QStringLiteral("The %1 %2 must be a number.")
                        .arg(edit == low ? QStringLiteral("low") : QStringLiteral("high"), name));
        }
        model::RangeOf(r, input) = model::InputRange{model::TextToNumber(low->text(), m_locale),
                                                     model::TextToNumber(high->text(), m_locale)};
    }
    bool ok = false;
    // Parsed as a 64-bit number and checked before it is narrowed to int, so that an entry too
    // large for an int is refused with the message instead of wrapping to some other count.
    const qlonglong draws = m_draws->text().trimmed().toLongLong(&ok);
    if (!ok || draws < 1 || draws > model::MaxDraws)
        return fail(m_draws, QStringLiteral("The number of draws must be a whole number from 1 to "
                                            "%1.")
                                 .arg(model::MaxDraws));
    r.draws = int(draws);
    const QString seedText = m_seed->text().trimmed();
    const qulonglong seed = seedText.toULongLong(&ok);
    // Qt's conversion accepts a leading plus sign, so it is refused separately: "+5" is an error
    // here, "5" is not.
    if (!ok || seedText.startsWith(u'+') || seed > model::MaxUncertaintySeed)
        return fail(m_seed, QStringLiteral("The seed must be a whole number from 0 to %1.")
                                .arg(model::MaxUncertaintySeed));
    r.seed = seed;
    return r;
}

// Takes the site's present values into the panel. Rows for inputs that the chosen option does not
// read are hidden, and the others get the site's value and unit. Without a source it does nothing,
// so the window can be shown before setInputs is called.
void UncertaintyWindow::inputsChanged()
{
    if (!m_source)
        return;
    m_shown = m_source();
    const model::SiteTexts& t = m_shown.texts;
    for (RangedInput input : kInputs) {
        const std::size_t i = std::size_t(input);
        const bool read = model::OptionReads(t.option1, input);
        for (QWidget* w : {static_cast<QWidget*>(m_rowName[i]), static_cast<QWidget*>(m_likely[i]),
                           static_cast<QWidget*>(m_low[i]), static_cast<QWidget*>(m_high[i]),
                           static_cast<QWidget*>(m_unit[i])})
            w->setVisible(read);
        m_likely[i]->setText(t.text(model::FieldOf(input)));
        m_units[i] = model::UnitOfInput(t, input);
        m_unit[i]->setText(m_units[i]);
    }
    if (m_result && !current())
        showMessage(staleMessage());
}

// Tells whether the stored result still belongs to what is shown: the same site texts, action
// levels, day and ranges. The day counts too, so a band computed yesterday is out of date today
// even if nothing was edited. Boxes that cannot be read make it false.
bool UncertaintyWindow::current() const
{
    if (!m_result || !m_computedInputs || !m_source)
        return false;
    const Inputs now = m_source();
    const std::optional<model::UncertaintyRanges> ranges = panelRanges();
    return now.texts == m_computedInputs->texts &&
           SameLevels(now.levels, m_computedInputs->levels) &&
           now.today == m_computedInputs->today && ranges && *ranges == m_computedRanges;
}

// Runs when a box is left or Enter is pressed. Unreadable boxes only set the problem line, and the
// ranges kept elsewhere stay as they were. Readable ones are passed on through rangesEdited even
// when they do not fit the site's values.
void UncertaintyWindow::panelEdited()
{
    QString problem;
    const std::optional<model::UncertaintyRanges> ranges = panelRanges(&problem);
    if (!ranges) {
        setProblem(problem);
        return;
    }
    // The fit to the boxes' values is told as soon as it is known, and kept all the same.
    std::optional<model::UncertaintyRefusal> misfit;
    if (m_source) {
        model::InputValues likely{};
        const Inputs in = m_source();
        for (RangedInput input : kInputs) {
            const QString text = in.texts.text(model::FieldOf(input));
            // The sign is dropped, as runUncertainty does when it looks for the box at fault: a
            // gradient entered as -0.005 is compared as 0.005. A text that is no number counts as
            // 0.
            likely[std::size_t(input)] = model::IsNumberText(text, m_locale)
                                             ? std::fabs(model::TextToNumber(text, m_locale))
                                             : 0.0;
        }
        misfit = model::CheckRanges(*ranges, in.texts.option1, likely);
    }
    setProblem(misfit ? misfit->message : QString());
    emit rangesEdited(*ranges);
    if (m_result && !current())
        showMessage(staleMessage());
}

void UncertaintyWindow::setProblem(const QString& text)
{
    m_problem->setText(text);
}

QString UncertaintyWindow::problem() const
{
    return m_problem->text();
}

// Reads the panel, lets the engine check it against the site, computes and shows the result; true
// only when a result is shown. The computation runs inside this call, so the window does not
// respond until it ends.
bool UncertaintyWindow::runUncertainty()
{
    QString text;
    QLineEdit* box = nullptr;
    const std::optional<model::UncertaintyRanges> ranges = panelRanges(&text, &box);
    if (!ranges) {
        setProblem(text);
        if (box) {
            // Selects the whole text of the box at fault, so that typing replaces it. A result
            // from an earlier run is kept on this path.
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
        }
        return false;
    }
    // Sent before the site is read and before the engine can refuse, so the ranges typed are
    // passed on even when no band comes of them.
    emit rangesEdited(*ranges);
    if (!m_source)
        return false;
    const Inputs in = m_source();
    auto prepared =
        model::UncertaintyEngine::prepare(in.texts, m_locale, in.levels, in.today, *ranges);
    if (const auto* refused = std::get_if<model::UncertaintyRefusal>(&prepared)) {
        setProblem(refused->message);
        // The old band is dropped, not just hidden. With no result left, later edits no longer
        // bring up the message about an out-of-date band.
        m_result.reset();
        showMessage(noResultMessage());
        if (refused->input) {
            // A range that does not fit: its box.
            const model::InputRange& r = *model::RangeOf(*ranges, *refused->input);
            const double likely = std::fabs(
                model::TextToNumber(in.texts.text(model::FieldOf(*refused->input)), m_locale));
            // Picks the end at fault. With a site value of 0.1, the range 0.2 to 0.4 has its low
            // end too high, so the low box gets the focus; with a site value of 0.5, the low end
            // is fine and the high box gets it. A low end of zero or less is also the low box's
            // fault.
            QLineEdit* at =
                r.low > likely || r.low <= 0 ? lowBox(*refused->input) : highBox(*refused->input);
            at->setFocus(Qt::OtherFocusReason);
            at->selectAll();
        } else if (refused->field) {
            // A box of the site refuses, as it refuses RUN.
            m_messages.Warn(refused->message);
        }
        return false;
    }
    setProblem({});
    // A reference into prepared, which must therefore live until the last use of engine below.
    const model::UncertaintyEngine& engine = std::get<model::UncertaintyEngine>(prepared);
    m_result = model::RunUncertainty(engine);
    // The same copy of the inputs that prepare was given, stored along with the result: current
    // compares against these two records, so they must change together with m_result.
    m_computedInputs = in;
    m_computedRanges = *ranges;
    // The units the engine computed with, which the tornado table and the charts label their
    // ranges with.
    for (RangedInput input : kInputs)
        m_units[std::size_t(input)] = engine.unitOf(input);
    showResult();
    return true;
}

bool UncertaintyWindow::showsResults() const
{
    return m_stack->currentWidget() == m_tabs;
}

QString UncertaintyWindow::message() const
{
    return showsResults() ? QString() : m_message->text();
}

void UncertaintyWindow::showMessage(const QString& text)
{
    m_message->setText(text);
    m_stack->setCurrentWidget(m_message);
}

// Writes m_result into the summary, the three tables and the charts, then switches to the tabs. It
// needs a result to be present. It computes nothing again, so it can be repeated when the length
// unit changes.
void UncertaintyWindow::showResult()
{
    const model::UncertaintyResult& r = *m_result;
    const QLocale& loc = m_locale;
    const auto date = [&](QDate d) { return model::LongDateText(d, loc); };
    // Years are kept as whole tenths: 37 is shown as 3.7.
    const auto years = [&](int tenths) { return model::NumberText(double(tenths) / 10.0, loc); };

    QStringList refusedBy;
    for (int i = 0; i < model::kDrawRefusalCount; ++i) {
        // Reasons that refused no draw are left out of the list.
        if (const int n = r.refusedBy[std::size_t(i)])
            refusedBy << QStringLiteral("%1: %2")
                             .arg(model::RefusalKey(model::DrawRefusal(i)).replace(u'_', u' '))
                             .arg(n);
    }
    // Accepted draws are the difference: of 10000 draws with 120 refused, 9880.
    QString summary = QStringLiteral("%1 draws from seed %2: %3 accepted, %4 refused")
                          .arg(r.draws)
                          .arg(r.seed)
                          .arg(r.draws - r.refusedDraws)
                          .arg(r.refusedDraws);
    if (!refusedBy.isEmpty())
        summary += QStringLiteral(" (") + refusedBy.join(QStringLiteral(", ")) + u')';
    if (r.undatedDraws > 0)
        summary += QStringLiteral("; %1 without an expiration date").arg(r.undatedDraws);
    summary += QStringLiteral(". The likely case, the boxes' own values: ");
    // Lengths in the user's unit system: the reported whole feet, or metres to one decimal.
    const model::Measures measures = settings::ChosenMeasures(loc);
    const QString lengthUnit = measures.lengthUnit();
    // The result holds whole feet throughout; the conversion happens only here, at display, so
    // switching units never alters what was computed.
    const auto feetOrMetres = [&](int feet) {
        return measures.metric() ? loc.toString(model::ReportedMetres(feet), 'f', 1)
                                 : QString::number(feet);
    };
    summary += r.likely.refusal ? QStringLiteral("refused by RUN.")
                                : QStringLiteral("%1 %2, until %3.")
                                      .arg(feetOrMetres(r.likely.lengthFt), lengthUnit)
                                      .arg(r.likely.expiration ? date(*r.likely.expiration)
                                                               : QStringLiteral("no date"));
    m_summary->setText(summary);

    const QString none = QStringLiteral("\u2014");
    // Without a band the row stays, with a dash in each of its five cells, so the table keeps the
    // same four rows for every result.
    const auto intBand = [&](const std::optional<model::Band<int>>& b) {
        return b ? QStringList{feetOrMetres(b->p5), feetOrMetres(b->p50), feetOrMetres(b->p95),
                               feetOrMetres(b->min), feetOrMetres(b->max)}
                 : QStringList(5, none);
    };
    m_bandTable->setRowCount(0);
    SetRow(m_bandTable, 0, QStringLiteral("Length (%1)").arg(lengthUnit), intBand(r.lengthFt));
    SetRow(m_bandTable, 1, QStringLiteral("Width (%1)").arg(lengthUnit), intBand(r.widthFt));
    const auto& y = r.yearsLeftTenths;
    SetRow(m_bandTable, 2, QStringLiteral("Years left"),
           y ? QStringList{years(y->p5), years(y->p50), years(y->p95), years(y->min), years(y->max)}
             : QStringList(5, none));
    const auto& e = r.expiration;
    SetRow(m_bandTable, 3, QStringLiteral("Expiration date"),
           e ? QStringList{date(e->p5), date(e->p50), date(e->p95), date(e->min), date(e->max)}
             : QStringList(5, none));
    FitHeight(m_bandTable);

    // Decodes a corner's number: bit i tells which end the i-th ranged input was at, 1 for high.
    // With three ranged inputs, corner 5 (binary 101) reads high, low, high. The bits follow the
    // order of r.ranged, so that list must not be sorted for display.
    const auto corner = [&](std::uint32_t c) {
        QStringList ends;
        for (std::size_t i = 0; i < r.ranged.size(); ++i)
            ends << QStringLiteral("%1 %2").arg(model::InputName(r.ranged[i]),
                                                (c >> i & 1) ? QStringLiteral("high")
                                                             : QStringLiteral("low"));
        return ends.join(QStringLiteral(", "));
    };
    m_cornersSummary->setText(
        r.ranged.empty()
            ? QStringLiteral("No input has a range: the one corner is the likely case.")
            : QStringLiteral("%1 corners (every low and high combination of the %2 ranged "
                             "inputs), %3 refused by RUN.")
                  .arg(r.cornerRuns)
                  .arg(r.ranged.size())
                  .arg(r.refusedCorners));
    m_cornersTable->setRowCount(0);
    int cornerRow = 0;
    // Adds two rows, the least and the greatest value, each with the corner it came from. The text
    // argument formats the value, so the same code serves lengths, years and dates. cornerRow
    // advances with each row, which makes the order of the calls the order of the table.
    const auto extremes = [&](const QString& least, const QString& most, const auto& ex,
                              auto text) {
        SetRow(m_cornersTable, cornerRow++, least,
               ex ? QStringList{text(ex->min), corner(ex->minCorner)} : QStringList(2, none));
        SetRow(m_cornersTable, cornerRow++, most,
               ex ? QStringList{text(ex->max), corner(ex->maxCorner)} : QStringList(2, none));
    };
    extremes(QStringLiteral("Shortest length (%1)").arg(lengthUnit),
             QStringLiteral("Longest length (%1)").arg(lengthUnit), r.cornerLength, feetOrMetres);
    extremes(QStringLiteral("Narrowest width (%1)").arg(lengthUnit),
             QStringLiteral("Widest width (%1)").arg(lengthUnit), r.cornerWidth, feetOrMetres);
    extremes(QStringLiteral("Fewest years left"), QStringLiteral("Most years left"),
             r.cornerYearsLeftTenths, years);
    extremes(QStringLiteral("Earliest expiration"), QStringLiteral("Latest expiration"),
             r.cornerExpiration, date);
    m_cornersTable->resizeRowsToContents();

    // Columns 6 and 7 are the two lengths; their headings carry the unit and are renewed each time
    // because it can change between calls.
    m_tornadoTable->setHorizontalHeaderItem(
        6, new QTableWidgetItem(QStringLiteral("Length at\nlow (%1)").arg(lengthUnit)));
    m_tornadoTable->setHorizontalHeaderItem(
        7, new QTableWidgetItem(QStringLiteral("Length at\nhigh (%1)").arg(lengthUnit)));
    m_tornadoTable->setRowCount(0);
    for (int i = 0; i < int(r.tornado.size()); ++i) {
        const model::TornadoBar& bar = r.tornado[std::size_t(i)];
        // The refusal is tested first: a refused run has no date or length to show, while an
        // accepted one can still lack an expiration date.
        const auto end = [&](const model::DrawOutcome& o) {
            if (o.refusal)
                return QStringLiteral("refused");
            return o.expiration ? date(*o.expiration) : QStringLiteral("no date");
        };
        const auto length = [&](const model::DrawOutcome& o) {
            return o.refusal ? QStringLiteral("refused") : feetOrMetres(o.lengthFt);
        };
        SetRow(m_tornadoTable, i, model::InputName(bar.input),
               {model::NumberText(bar.range.low, loc), model::NumberText(bar.range.high, loc),
                m_units[std::size_t(bar.input)], end(bar.atLow), end(bar.atHigh),
                bar.swingDays ? QString::number(*bar.swingDays) : none, length(bar.atLow),
                length(bar.atHigh)});
    }
    FitHeight(m_tornadoTable);

    const plot::UncertaintyCharts charts =
        plot::BuildUncertaintyCharts(r, m_units, loc, measures.metric());
    m_expirationChart->setChart(charts.expiration);
    m_lengthChart->setChart(charts.length);
    m_tornadoChart->setChart(charts.tornado);
    // Last, so that the tabs appear only once every table and chart holds the new result.
    m_stack->setCurrentWidget(m_tabs);
}

} // namespace ombrelix::ui
