/*
 * Composes the summary report as a flat list of positioned texts and rules, and gathers the
 * strings that go into it. ReportInputsOf copies a site's texts and results into ReportInputs, and
 * ComposeReport places them on a fixed one-page layout in twips. No painting happens here: the
 * list is later emitted onto a canvas in its own order. Values arrive already formatted, apart
 * from the action level, which is put into text here for the given locale.
 */
#include "report/report.h"

#include "model/base/modelstate.h"
#include "model/site.h"
#include "model/text/textnumbers.h"

namespace ombrelix::report {

namespace {

// The basis of the text items: position in twips, size in points. The step number is carried along
// as a label; the items' place in the list comes from the order in which they are appended.
ReportItem Text(int step, int x, int y, int points, bool bold, QString text)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Text;
    item.step = step;
    item.x = x;
    item.y = y;
    item.points = points;
    item.bold = bold;
    item.text = std::move(text);
    return item;
}

ReportItem Body(int step, int x, int y, QString text)
{
    return Text(step, x, y, 10, false, std::move(text));
}

ReportItem Heading(int step, int y, QString text)
{
    return Text(step, 1440, y, 16, true, std::move(text));
}

// Rules share one horizontal span, 1350 to 10000 twips, starting slightly left of the headings at
// 1440. The pen width is in device pixels, unlike the positions, so its printed thickness depends
// on the resolution.
ReportItem Rule(int step, int y, int penWidth)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Rule;
    item.step = step;
    item.x = 1350;
    item.xEnd = 10000;
    item.y = y;
    item.penWidth = penWidth;
    return item;
}

// The Well Data and Results sections sit on rows of 240 twips below the second rule.
constexpr int Row(int r)
{
    // Row 1 lies at 8520 and row 20, the last one used, at 13080 twips, about 9.1 inches down the
    // printable area. Changing the base shifts both sections but not the rule at 8280, which is
    // placed by its own number.
    return 8280 + 240 * r;
}

// The degree and minute marks carry a trailing space, so the parts 40, 47 and 12 join as 40° 47'
// 12".
const QString Degree = QStringLiteral("\u00B0 ");
const QString Minute = QStringLiteral("' ");
const QString Second = QStringLiteral("\"");

} // namespace

// Builds the page from top to bottom. Labels and values form one string, so the runs of spaces
// inside the labels are part of the layout, as are the small differences in x between lines. Empty
// inputs are not skipped: their labels print with nothing after them.
QList<ReportItem> ComposeReport(const ReportInputs& in)
{
    QList<ReportItem> items;
    items << Text(1, 1440, 1040, 48, false, QStringLiteral("Ombrelix"))
          << Text(2, 1440, 2120, 20, false,
                  QStringLiteral("Advection/Dispersion Model For MTBE And TBA"))
          << Rule(3, 2600, 8);

    items << Heading(4, 3240, QStringLiteral("Administrative Data"))
          << Body(5, 1440, 3870, "Site Name:    " + in.Text1)
          << Body(6, 1470, 4110, "   Address:    " + in.Text2)
          << Body(7, 1470, 4350, "         City:    " + in.Text3)
          << Body(8, 1500, 4590, "    County:    " + in.Text4)
          << Body(9, 1500, 5070, "      Lot(s):    " + in.Text7)
          << Body(10, 1530, 5310, "  Block(s):    " + in.Text8)
          << Body(11, 6840, 3870, "Case No.:    " + in.Text5)
          << Body(12, 6860, 4110, "UST No.:    " + in.Text6)
          << Body(13, 6740, 5070,
                  "   Latitude:    " + in.Text9 + Degree + in.Text10 + Minute + in.Text11 + Second)
          << Body(14, 6740, 5310,
                  "Longitude:    " + in.Text20 + Degree + in.Text12 + Minute + in.Text13 + Second)
          << Rule(15, 5890, 2);

    items << Heading(16, 6140, QStringLiteral("Hydrogeologic Data"));
    // With Option1 set, the velocity was entered directly and prints alone. Otherwise the
    // conductivity, gradient and porosity are listed above the calculated velocity. Both branches
    // put the velocity at 7700 as step 20, so the sections below do not move; the first branch
    // leaves steps 17 to 19 out.
    if (in.Option1) {
        items << Body(20, 1440, 7700,
                      "Ground Water Velocity:      " + in.GrdwtrVel1 + "   " + in.Vel1Units);
    } else {
        items << Body(17, 1440, 6720,
                      "Hydraulic Conductivity:      " + in.ConductivityBox + "   " + in.CondUnits)
              << Body(18, 1440, 6960,
                      "Hydraulic Gradient:            " + in.GradientBox + "   ft/ft")
              << Body(19, 1440, 7200, "Porosity:                             " + in.PorosityBox)
              << Body(20, 1440, 7700,
                      "Ground Water Velocity:      " + in.GrdwtrVel2 + "   " + in.Vel2Units);
    }
    items << Rule(21, 8280, 2);

    // The units ft, % and ppb are fixed in these lines, so the values must come in those units and
    // without a sign of their own.
    items << Heading(22, Row(1), QStringLiteral("Well Data"))
          << Body(23, 1440, Row(3),
                  "Ground water monitoring well used to calibrate the model: " + in.WellName)
          << Body(24, 1440, Row(4),
                  "Distance from well " + in.WellName + " to source:   " + in.DistanceBox + "  ft")
          << Body(25, 1440, Row(5),
                  "The reliability of the calibration for your site is:   " + in.RelyNumber + "%")
          << Body(26, 1440, Row(7),
                  "Highest historical level for the contaminant of concern in well " + in.WellName +
                      ":   " + in.HistoricalBox + " ppb")
          << Body(27, 1440, Row(8), "Date for highest historical results:   " + in.HighestDateBox)
          << Body(28, 1440, Row(10),
                  "The most recent results for the contaminant of concern in well " + in.WellName +
                      ":   " + in.RecentResultsBox + " ppb")
          << Body(29, 1440, Row(11), "Date for the most recent results:   " + in.RecentDateBox)
          << Rule(30, Row(13), 2);

    items << Heading(31, Row(14), QStringLiteral("Results"));
    // For a contaminant that is neither of the two, the line is left out and its row stays blank,
    // since the rows below have fixed numbers.
    if (in.Contaminant == ReportContaminant::Mtbe) {
        items << Body(32, 1440, Row(16),
                      "Contaminant modeled: MTBE    Action Level: " + in.ActionLevel + " ppb");
    } else if (in.Contaminant == ReportContaminant::Tba) {
        items << Body(32, 1440, Row(16),
                      "Contaminant modeled: TBA     Action Level: " + in.ActionLevel + " ppb");
    }
    // These sentences are worded around the result texts, which are inserted as they are; an empty
    // result leaves a gap in the sentence.
    items << Body(33, 1440, Row(18),
                  "The plume will travel a maximum distance of " + in.FinalDistance +
                      " feet downgradient of the source.")
          << Body(34, 1440, Row(19),
                  "The plume will achieve a maximum width of " + in.FinalWidth + " feet.")
          << Body(35, 1440, Row(20),
                  "The plume will remain above the Action Level until " + in.ExpirationDate +
                      ", which is " + in.YearsLeft + " years from " + in.CurrentDate + ".");
    return items;
}

QString ActionLevelText(const model::ModelState& state, ReportContaminant contaminant,
                        const QLocale& locale)
{
    const model::Value* level = nullptr;
    if (contaminant == ReportContaminant::Mtbe)
        level = &state.MtbeActionLevel;
    else if (contaminant == ReportContaminant::Tba)
        level = &state.TbaActionLevel;
    // An unknown contaminant and a level not yet set both give an empty text, which keeps an unset
    // level from being printed as a number.
    if (!level || level->isEmpty())
        return {};
    return model::NumberText(level->toDouble(), locale);
}

// A plain copy that ties the report's field names to the site's. The numbering of the Text fields
// does not follow the layout: lots and blocks are Text7 and Text8, and the longitude's degrees are
// Text20, apart from its minutes and seconds in Text12 and Text13.
ReportInputs ReportInputsOf(const model::SiteTexts& t, const model::ResultTexts& results,
                            const QString& relyCaption, const model::ModelState& state,
                            const QLocale& locale)
{
    ReportInputs in;
    in.Text1 = t.siteName;
    in.Text2 = t.address;
    in.Text3 = t.city;
    in.Text4 = t.county;
    in.Text5 = t.caseNumber;
    in.Text6 = t.ustNumber;
    in.Text7 = t.lots;
    in.Text8 = t.blocks;
    in.Text9 = t.latitudeDegrees;
    in.Text10 = t.latitudeMinutes;
    in.Text11 = t.latitudeSeconds;
    in.Text20 = t.longitudeDegrees;
    in.Text12 = t.longitudeMinutes;
    in.Text13 = t.longitudeSeconds;

    // Both velocities are copied whatever the option says, each with its own unit; ComposeReport
    // picks the one to print.
    in.Option1 = t.option1;
    in.GrdwtrVel1 = t.velocity;
    in.ConductivityBox = t.conductivity;
    in.GradientBox = t.gradient;
    in.PorosityBox = t.porosity;
    in.GrdwtrVel2 = t.calculatedVelocity;
    in.Vel1Units = t.velocityUnit.text();
    in.CondUnits = t.conductivityUnit.text();
    in.Vel2Units = t.calculatedVelocityUnit.text();

    in.WellName = t.wellName;
    in.DistanceBox = t.distance;
    in.HistoricalBox = t.highest;
    in.HighestDateBox = t.highestDate;
    in.RecentResultsBox = t.recent;
    in.RecentDateBox = t.recentDate;
    in.RelyNumber = relyCaption;

    // Whatever is not TBA is reported as MTBE, so inputs built here name one of the two and the
    // contaminant line is printed.
    in.Contaminant =
        t.contaminant == model::Contaminant::Tba ? ReportContaminant::Tba : ReportContaminant::Mtbe;
    // Reads the contaminant chosen just above, so it must follow that assignment.
    in.ActionLevel = ActionLevelText(state, in.Contaminant, locale);

    in.FinalDistance = results.finalDistance;
    in.FinalWidth = results.finalWidth;
    in.ExpirationDate = results.expirationDate;
    in.YearsLeft = results.yearsLeft;
    in.CurrentDate = results.currentDate;
    return in;
}

// The usual entry for a site: its own texts, results, reliability caption, state and locale feed
// the overload above.
ReportInputs ReportInputsOf(const model::Site& site)
{
    return ReportInputsOf(site.texts(), site.results(), site.reliabilityCaption(), site.state(),
                          site.locale());
}

} // namespace ombrelix::report
