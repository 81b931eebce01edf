/*
 * Fills one set of report inputs by hand, so that a report can be composed without a window or a
 * model behind it.
 */
#pragma once

#include "report/report.h"

using namespace ombrelix::report;

// A filled-in site: every box holds a text that can be told apart from the others.
inline ReportInputs ExampleSite()
{
    ReportInputs in;
    in.Text1 = "Corner Service Station";
    in.Text2 = "12 Main Street";
    in.Text3 = "Springfield";
    in.Text4 = "Morris";
    in.Text5 = "98-03-11-1342";
    in.Text6 = "0123456";
    in.Text7 = "12, 14";
    in.Text8 = "305";
    in.Text9 = "40";
    in.Text10 = "47";
    in.Text11 = "12.3";
    // Text20 stands before Text12 because it holds the degrees of the longitude, which reads 74°
    // 28' 5.6".
    in.Text20 = "74";
    in.Text12 = "28";
    in.Text13 = "5.6";
    // With this off, the velocity line takes GrdwtrVel2 with Vel2Units, here 5.00E-01 ft/yr; the
    // first pair holds another number and unit, so a mix-up shows.
    in.Option1 = false;
    in.GrdwtrVel1 = "3.20E-02";
    in.Vel1Units = "cm/sec";
    in.ConductivityBox = "2.50E+01";
    in.CondUnits = "ft/day";
    in.GradientBox = "5.00E-03";
    in.PorosityBox = "0.25";
    in.GrdwtrVel2 = "5.00E-01";
    in.Vel2Units = "ft/yr";
    in.WellName = "MW-3";
    in.DistanceBox = "100";
    in.HistoricalBox = "1,200.00";
    in.HighestDateBox = "3/5/1998";
    in.RecentResultsBox = "350.00";
    in.RecentDateBox = "6/12/2003";
    in.RelyNumber = "83";
    in.Contaminant = ReportContaminant::Mtbe;
    in.ActionLevel = "70";
    in.FinalDistance = "412";
    in.FinalWidth = "96";
    in.ExpirationDate = "Mar. 5, 2011";
    in.YearsLeft = "7";
    in.CurrentDate = "Jun. 20, 2004";
    return in;
}
