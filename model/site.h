#pragma once

// A site's data flow: the window (or a file, or the command line) puts a box's text in with
// setText and leaves it with leave(), whose rule rewrites the text and writes the ModelState;
// run() reads the record and the texts and hands back the solutions' texts and figures.

#include "model/base/fields.h"
#include "model/base/modelstate.h"
#include "model/rules.h"
#include "model/runmodel.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace ombrelix::model {

// A unit list: the entry chosen (0..5, a RateUnit), or -1 with the text typed into the list.
// typed is empty while the list shows its entry's own text.
struct UnitChoice {
    int index = 0;
    QString typed;

    // The text the list shows.
    QString text() const;
    bool operator==(const UnitChoice&) const = default;
};

// The Admin page's free texts, which a site file keeps as they are typed.
struct AdminTexts {
    QString siteName, address, city, county, caseNumber, ustNumber, lots, blocks;
    QString latitudeDegrees, latitudeMinutes, latitudeSeconds;
    QString longitudeDegrees, longitudeMinutes, longitudeSeconds;

    bool operator==(const AdminTexts&) const = default;
};

// What every box, list and option the model or the report reads shows, with the boxes' start
// texts as defaults.
struct SiteTexts : AdminTexts {
    // Hydro
    bool option1 = false; // the velocity typed directly rather than calculated
    QString velocity = QStringLiteral("1");
    UnitChoice velocityUnit;
    QString conductivity = QStringLiteral("1");
    UnitChoice conductivityUnit;
    QString gradient = QStringLiteral("1");
    QString porosity = QStringLiteral("1");
    QString calculatedVelocity = QStringLiteral("1"); // read only: "Calculate" writes it
    UnitChoice calculatedVelocityUnit;
    // Well Data
    QString wellName;
    QString distance = QStringLiteral("1");
    QString highest = QStringLiteral("2");
    QString highestDate;
    QString recent = QStringLiteral("1");
    QString recentDate;
    // Results
    Contaminant contaminant = Contaminant::Mtbe;

    // The text of a box (a list's shown text); empty for Option and Contaminant.
    QString text(Field field) const;
    void setText(Field field, const QString& text);
    void setText(Field field, QString&& text);
    // The list of a unit field; nullptr for any other field.
    UnitChoice* unit(Field field);
    const UnitChoice* unit(Field field) const;

    bool operator==(const SiteTexts&) const = default;
};

// The Results page's solution boxes as the last run left them.
struct ResultTexts {
    QString finalDistance, finalWidth, expirationDate, yearsLeft, currentDate;
    bool operator==(const ResultTexts&) const = default;
};

// The action levels in force, ppb.
struct ActionLevelValues {
    double mtbe = 70;
    double tba = 100;
};

// A message of an entry rule, with the field whose rule said it.
struct FieldMessage {
    Field field;
    RunMessage message;
    bool operator==(const FieldMessage&) const = default;
};

// "Calculate Groundwater Velocity": the box to point at and its message when it cannot run.
struct CalculateOutcome {
    Vel2Problem problem = Vel2Problem::None;
    std::optional<QString> calculatedVelocityText; // GrdwtrVel2's new text, when it changes
    std::optional<Field> field;
    QString message;
};

// What RUN did: the boxes' texts and messages as the window shows them, and the same figures as
// numbers.
struct RunResult {
    RunOutcome outcome;              // messages in order, the field brought forward, the texts
    bool computed = false;           // false when refused before computing
    std::optional<int> lengthFt;     // whole feet
    std::optional<int> widthFt;      // whole feet
    std::optional<QDate> expiration; // the date shown
    std::optional<double> yearsLeft; // as shown, to one decimal
    std::optional<QDate> asOf;       // the date the years are counted from
    int reliabilityPct = 0;          // as RelyNumber shows it
    double velocityCmPerSec = 0;     // the velocity the run used
    QString calculatedVelocity;      // the text GrdwtrVel2 shows
    // The boxes of the Hydro and Well Data pages whose text RUN rewrote as their leave would
    // (a box not left since it was typed into or since the start is read by RUN itself).
    std::vector<Field> rewritten;
};

// The message of RUN for a unit list left at a typed text instead of one of its entries.
QString ChooseUnitsMessage();

class Site;

// A site filled from texts, with the entry rules' messages in the order they were said.
struct FilledSite;

// One site: the model record, the texts of its boxes and the solutions shown. Qt Core only, so
// the window, site files and the command line share it.
class Site {
public:
    // A freshly started site: the boxes' start texts, the first unit of every list, the
    // Option 2 calculation on the start texts, and the given action levels.
    static Site fresh(const QLocale& locale, ActionLevelValues levels = {});
    // A fresh site filled as if the user had chosen the option, typed every box whose text
    // differs from its start text and left it, page by page (Admin, Hydro: the chosen option's
    // boxes and lists, Calculate under Option 2; Well Data), the contaminant last. The distance
    // question counts as answered Yes. An Admin text longer than its box keeps is cut with a
    // warning, which typing would not give: there the cut is seen in the box.
    static FilledSite filled(SiteTexts texts, const QLocale& locale, ActionLevelValues levels = {});

    const SiteTexts& texts() const { return m_texts; }
    const ResultTexts& results() const { return m_results; }
    const ModelState& state() const { return m_state; }
    ModelState& state() { return m_state; }
    const QLocale& locale() const { return m_locale; }
    // The caption of RelyNumber.
    const QString& reliabilityCaption() const { return m_relyCaption; }

    // A box shows this text (typed, not yet left).
    void setText(Field field, const QString& text);
    // A list shows this entry, or (index -1) this typed text; a shown text other than the
    // entry's own is kept as typed.
    void setUnit(Field field, int index, const QString& typed = {});
    void chooseOption1(bool option1);
    void chooseContaminant(Contaminant contaminant);

    // The focus leaves a box or Vel1Units: its rule rewrites the text and writes the record.
    RuleOutcome leave(Field field);
    // The user chose an entry of CondUnits or Vel2Units (Vel1Units takes effect when left):
    // CondUnits records its unit, Vel2Units recalculates the velocity.
    std::optional<CalculateOutcome> unitChosen(Field field);
    // "Calculate Groundwater Velocity" on the boxes and lists as they stand.
    CalculateOutcome calculateVelocity();

    void setActionLevels(ActionLevelValues levels);
    ActionLevelValues actionLevels() const;

    // RUN, with the action levels already in force. It first reads what it computes from,
    // Hydro first (the chosen option's boxes and lists in page order), then the distance and
    // the two concentrations: a box whose leave accepted its text keeps the value stored then,
    // any other box is read as its leave would read it, silently. The first box its rule
    // refuses, or list holding a typed text, stops the run (Refusal::Entry, bringForward the
    // field) with nothing stored or computed. Under Option 1 the stored velocity is converted
    // with the unit the list shows; under Option 2 the velocity is calculated from the boxes
    // as they stand. When both date boxes read as dates and the most recent is not after the
    // highest, the run stops the same way at RecentDate (DateOrderMessage). Every solution
    // starts the run empty, and a refused run leaves them so.
    RunResult run(QDate today);

    // True when a RUN has computed since the start and since the last refused RUN.
    bool hasSolutions() const { return m_lastRun.has_value(); }
    // True when the solutions shown belong to the inputs shown: a RUN has computed and nothing
    // it reads (the Hydro and Well Data texts but WellName, the chosen option's lists, the
    // option, the contaminant and its action level in force) differs from what it read then.
    // Typing an old text back makes them current again; Admin texts and WellName never count.
    bool solutionsCurrent() const;
    // The solutions shown, when they are current.
    std::optional<ResultTexts> currentResults() const;
    // The last RUN that computed, when its solutions are current.
    std::optional<RunResult> currentRun() const;

private:
    // Everything a RUN reads, as the boxes and lists show it.
    struct RunReads {
        bool option1 = false;
        QString velocity;
        UnitChoice velocityUnit;
        QString conductivity;
        UnitChoice conductivityUnit;
        QString gradient;
        QString porosity;
        UnitChoice calculatedVelocityUnit;
        QString distance, highest, highestDate, recent, recentDate;
        Contaminant contaminant = Contaminant::Mtbe;
        double actionLevel = 0;
        bool operator==(const RunReads&) const = default;
    };
    RunReads reads() const;
    // RUN's first step; the refused field and its message, if any.
    std::optional<FieldMessage> readInputs(std::vector<Field>& rewritten);
    // Reads a Hydro or Well Data box as its leave would, unless its leave accepted this text.
    std::optional<FieldMessage> readBox(Field field, std::vector<Field>& rewritten);
    bool acceptedNow(Field field) const;

    explicit Site(QLocale locale) : m_locale(std::move(locale)) {}

    static Site startedSite(const QLocale& locale, ActionLevelValues levels);

    QLocale m_locale;
    ModelState m_state;
    SiteTexts m_texts;
    ResultTexts m_results;
    QString m_relyCaption = QStringLiteral("00");
    // The text each box showed when its leave last accepted it (what its stored value is of).
    std::array<std::optional<QString>, std::size_t(Field::Contaminant) + 1> m_accepted;
    // The last computing RUN and what it read; empty from the start and after a refused RUN.
    std::optional<RunResult> m_lastRun;
    RunReads m_lastReads;
};

struct FilledSite {
    Site site;
    std::vector<FieldMessage> messages;
};

} // namespace ombrelix::model
