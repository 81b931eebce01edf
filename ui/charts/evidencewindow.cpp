/*
 * Presents the evidence of one well in a window with two pages: a message with an import button,
 * and the evidence itself with its tables. The constructor builds both pages once; showEvidence
 * refills the second and brings it forward, while showMessage sets the text of the first and
 * returns to it. The window computes nothing and loads nothing: it displays the view it is given,
 * and choosing a well, importing and calibrating leave it as signals. A new choice of well
 * therefore changes the tables only when showEvidence is called again.
 */
#include "ui/charts/evidencewindow.h"

#include "ui/dialogs/helpwindow.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ombrelix::ui {

namespace {

// A read-only table the keyboard reaches with Tab and leaves with Tab.
QTableWidget* Table(const QString& name, const QStringList& headers, QWidget* parent)
{
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setTabKeyNavigation(false);
    table->setWordWrap(true);
    table->verticalHeader()->hide();
    // Rows follow their wrapped text as the columns take the window's width.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    // Sets the mode of all columns, so it must come before the next call, which makes the last
    // column an exception. The headers must not be empty, as that column's index is their number
    // minus one.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(int(headers.size()) - 1, QHeaderView::Stretch);
    return table;
}

// Replaces the table's contents: setRowCount drops surplus rows, and setItem takes ownership of
// the new item and deletes the one it replaces. Fresh items also lose any bold font set on the
// earlier ones. Rows need one cell per column, since a missing cell would keep its old item.
void Fill(QTableWidget* table, const std::vector<QStringList>& rows)
{
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[r].size()); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
}

QGroupBox* Group(const QString& title, const QString& name, QWidget* content, QWidget* parent,
                 QWidget* below = nullptr)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(group);
    // Adding a widget to the layout makes the group its parent, so the page passed in at creation
    // does not stay the parent of the content or the note.
    layout->addWidget(content);
    if (below)
        layout->addWidget(below);
    return group;
}

} // namespace

QString EvidenceWindow::noHistoryMessage()
{
    return tr("This site holds no monitoring data of its contaminant. Import a history with "
              "File > Import Monitoring Data...");
}

EvidenceWindow::EvidenceWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("EvidenceWindow"));
    // F1: the guide's section on this window.
    auto* help = new QAction(this);
    help->setObjectName(QStringLiteral("actionEvidenceHelp"));
    help->setShortcut(QKeySequence::HelpContents);
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [] { ShowUserGuide(QStringLiteral("evidence")); });
    // A shortcut works only once its action is added to a widget; creating it with the window as
    // parent is not enough.
    addAction(help);
    setWindowTitle(tr("Evidence"));
    setAccessibleName(tr("Evidence of the well's history"));

    m_stack = new QStackedWidget(this);
    auto* messagePage = new QWidget(m_stack);
    auto* messageLayout = new QVBoxLayout(messagePage);
    m_message = new QLabel(noHistoryMessage(), messagePage);
    m_message->setObjectName(QStringLiteral("EvidenceMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMargin(24);
    auto* import = new QPushButton(tr("&Import Monitoring Data..."), messagePage);
    import->setObjectName(QStringLiteral("EvidenceImportButton"));
    connect(import, &QPushButton::clicked, this, &EvidenceWindow::importRequested);
    messageLayout->addStretch();
    messageLayout->addWidget(m_message);
    messageLayout->addWidget(import, 0, Qt::AlignCenter);
    messageLayout->addStretch();
    // The order of adding fixes the page numbers: this one is 0 and the evidence page is 1, as
    // showEvidence, showMessage and showsEvidence expect. The first page added is also the one
    // shown at the start.
    m_stack->addWidget(messagePage);

    auto* page = new QWidget(m_stack);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* wellLabel = new QLabel(tr("&Well:"), page);
    m_wells = new QComboBox(page);
    m_wells->setObjectName(QStringLiteral("EvidenceWellList"));
    m_wells->setAccessibleName(tr("Well"));
    m_wells->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The buddy makes the label's access key move the focus to the list.
    wellLabel->setBuddy(m_wells);
    // activated is emitted only for a choice by the user, so filling the list from showEvidence
    // does not come back as a chosen well.
    connect(m_wells, &QComboBox::activated, this,
            [this](int index) { emit wellChosen(m_wells->itemText(index)); });
    m_summary = new QLabel(page);
    m_summary->setObjectName(QStringLiteral("EvidenceSummary"));
    m_summary->setWordWrap(true);
    top->addWidget(wellLabel);
    top->addWidget(m_wells);
    top->addSpacing(12);
    top->addWidget(m_summary, 1);
    layout->addLayout(top);

    m_verdict = new QLabel(page);
    m_verdict->setObjectName(QStringLiteral("EvidenceVerdict"));
    QFont bold = m_verdict->font();
    bold.setBold(true);
    m_verdict->setFont(bold);
    m_verdict->setWordWrap(true);
    layout->addWidget(m_verdict);

    m_statistics =
        Table(QStringLiteral("EvidenceStatistics"), {tr("Statistic"), tr("Value")}, page);
    m_statistics->setAccessibleName(tr("Trend statistics"));
    m_samples = Table(QStringLiteral("EvidenceSamples"),
                      {tr("Date"), tr("Result"), tr("Kind"), tr("Calibration")}, page);
    m_samples->setAccessibleName(tr("Samples"));
    auto* tables = new QHBoxLayout;
    tables->addWidget(Group(tr("Trend statistics"), QStringLiteral("EvidenceStatisticsGroup"),
                            m_statistics, page),
                      1);
    tables->addWidget(Group(tr("Samples"), QStringLiteral("EvidenceSamplesGroup"), m_samples, page),
                      1);
    // With 3 here and 1 for the checks below, the two tables side by side get three parts of the
    // stretch for each one the checks get.
    layout->addLayout(tables, 3);

    m_checks = Table(QStringLiteral("EvidenceChecks"), {tr("Result"), tr("Check")}, page);
    m_checks->setAccessibleName(tr("Checks of the model's preconditions"));
    m_checksNote = new QLabel(page);
    m_checksNote->setObjectName(QStringLiteral("EvidenceChecksNote"));
    m_checksNote->setWordWrap(true);
    // The note belongs to the same group as the checks and sits beneath their table.
    layout->addWidget(Group(tr("Checks of the model's preconditions, from the highest result on"),
                            QStringLiteral("EvidenceChecksGroup"), m_checks, page, m_checksNote),
                      1);

    auto* buttons = new QHBoxLayout;
    m_use = new QPushButton(tr("&Use for Calibration"), page);
    m_use->setObjectName(QStringLiteral("UseForCalibrationButton"));
    m_use->setToolTip(tr("Types the well's highest detected result and its most recent result, "
                         "with their dates, into the Well Data page"));
    connect(m_use, &QPushButton::clicked, this, &EvidenceWindow::useForCalibrationRequested);
    auto* again = new QPushButton(tr("&Import Monitoring Data..."), page);
    again->setObjectName(QStringLiteral("EvidenceImportAgainButton"));
    connect(again, &QPushButton::clicked, this, &EvidenceWindow::importRequested);
    auto* close = new QPushButton(tr("Close"), page);
    close->setObjectName(QStringLiteral("EvidenceCloseButton"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(m_use);
    buttons->addWidget(again);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    m_stack->addWidget(page);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_stack);
    setMinimumSize(640, 480);
    resize(900, 660);

    auto* closeAction = new QAction(tr("Close"), this);
    closeAction->setShortcut(QKeySequence::Close);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
    // A plain widget, unlike a QDialog, does not close on Escape by itself, so it needs an action
    // of its own beside the platform's close shortcut.
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
}

void EvidenceWindow::showEvidence(const EvidenceView& view)
{
    {
        // Clearing and refilling the list changes its current index several times; the blocker
        // keeps the list silent about this until the end of the block.
        const QSignalBlocker quiet(m_wells);
        m_wells->clear();
        m_wells->addItems(view.wells);
        // A well missing from the list gives index -1, which leaves the list with nothing
        // selected.
        m_wells->setCurrentIndex(int(view.wells.indexOf(view.well)));
    }
    m_summary->setText(view.summary);
    m_verdict->setText(view.verdict);
    // One vector serves the three tables in turn, so it has to be cleared before each further use.
    std::vector<QStringList> rows;
    for (const model::EvidenceLine& line : view.statistics)
        rows.push_back({line.label, line.value});
    Fill(m_statistics, rows);
    rows.clear();
    for (const model::HistoryCheck& check : view.checks)
        rows.push_back({model::CheckResultText(check), check.text});
    Fill(m_checks, rows);
    m_checksNote->setText(view.checksNote);
    // An empty note is hidden so that it takes no room under the table.
    m_checksNote->setVisible(!view.checksNote.isEmpty());
    rows.clear();
    for (const EvidenceView::Sample& s : view.samples)
        rows.push_back({s.date, s.result, s.kind, s.calibration});
    Fill(m_samples, rows);
    // The rounds the calibration came from stand out.
    for (int r = 0; r < int(view.samples.size()); ++r) {
        // An empty calibration text marks a sample that played no part in the calibration. Row r
        // of the table is sample r of the view, which holds because Fill kept the order and the
        // table does not sort.
        if (view.samples[std::size_t(r)].calibration.isEmpty())
            continue;
        for (int c = 0; c < m_samples->columnCount(); ++c) {
            // The item exists because each sample row was filled with four cells for the four
            // columns; with fewer, item() would return null here.
            QFont f = m_samples->item(r, c)->font();
            f.setBold(true);
            m_samples->item(r, c)->setFont(f);
        }
    }
    m_use->setEnabled(view.canCalibrate);
    // The page comes forward after everything in it is set, and from here on showsEvidence returns
    // true.
    m_stack->setCurrentIndex(1);
}

// The evidence page keeps its former contents while hidden; the next showEvidence overwrites them.
void EvidenceWindow::showMessage(const QString& text)
{
    m_message->setText(text);
    m_stack->setCurrentIndex(0);
}

bool EvidenceWindow::showsEvidence() const
{
    return m_stack->currentIndex() == 1;
}

} // namespace ombrelix::ui
