#pragma once

#include <QList>
#include <QString>

class QLocale;
namespace ombrelix::model {
class Site;
struct ModelState;
struct ResultTexts;
struct SiteTexts;
} // namespace ombrelix::model

namespace ombrelix::report {

enum class ReportContaminant { None, Mtbe, Tba };

// Everything the summary report prints, as the window's boxes, lists and labels show it at the
// moment of printing. Field names are the names of the controls they are read from.
struct ReportInputs {
    // Admin page
    QString Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8;
    QString Text9, Text10, Text11;  // latitude: degrees, minutes, seconds
    QString Text20, Text12, Text13; // longitude: degrees, minutes, seconds
    // Hydro page
    bool Option1 = false; // velocity entered directly
    QString GrdwtrVel1, ConductivityBox, GradientBox, PorosityBox, GrdwtrVel2;
    QString Vel1Units, CondUnits, Vel2Units; // the unit text shown in each list
    // Well Data page
    QString WellName, DistanceBox, HistoricalBox, HighestDateBox, RecentResultsBox, RecentDateBox;
    QString RelyNumber; // caption of the reliability label
    // Results page
    ReportContaminant Contaminant = ReportContaminant::Mtbe;
    QString ActionLevel; // the chosen contaminant's level held by the model record
    QString FinalDistance, FinalWidth, ExpirationDate, YearsLeft, CurrentDate;
};

// One thing drawn on the page. Coordinates are twips from the top-left of the printable area.
struct ReportItem {
    enum class Kind { Text, Rule };
    Kind kind = Kind::Text;
    int step = 0; // place in the report's fixed layout, 1 to 35
    int x = 0;    // text: left of the first character cell; rule: left end
    int y = 0;    // text: top of the line; rule: its height on the page
    int xEnd = 0; // rule only: right end
    int points = 0;
    bool bold = false;
    QString text;
    int penWidth = 0; // rule only, in the printer's device pixels

    bool operator==(const ReportItem&) const = default;
};

inline constexpr auto ReportTypeface = "Times New Roman";

// The report's items in the order they are printed. Steps 17 to 19 are left out with Option 1,
// step 32 when no contaminant is selected.
QList<ReportItem> ComposeReport(const ReportInputs& inputs);

// The report's inputs from what a site's boxes show: its texts, the solutions shown, the
// reliability caption, and the chosen contaminant's level held by the record.
ReportInputs ReportInputsOf(const model::SiteTexts& texts, const model::ResultTexts& results,
                            const QString& relyCaption, const model::ModelState& state,
                            const QLocale& locale);
ReportInputs ReportInputsOf(const model::Site& site);

// The level the contaminant line prints: the record's value, not the option's caption, which
// may already show a level saved since the last RUN. Empty when the record holds no level.
QString ActionLevelText(const model::ModelState& state, ReportContaminant contaminant,
                        const QLocale& locale);

} // namespace ombrelix::report
