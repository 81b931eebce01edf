#pragma once

#include "model/base/units.h"
#include "model/plumefigures.h"
#include "model/runmodel.h"
#include "model/site.h"

#include <QLocale>

// The worked example's well after a RUN: 80 ft from the source, 5000 ppb on 1/15/1995, 1000 ppb
// on 6/15/1997, MTBE at 70 ppb, today 1 January 2000; the velocity in cm/s.
inline ombrelix::model::ModelState ExampleRunState(double velocity = 3.52e-5, float peak = 5000.0f,
                                                   float recent = 1000.0f)
{
    using namespace ombrelix::model;
    ModelState s;
    s.Vel2CmSec = Value::real(velocity);
    s.VelocityReady = Value::whole16(1);
    s.DistanceCm = Value::real(80 * 30.48);
    s.PeakConc = Value::single(peak);
    s.RecentConc = Value::single(recent);
    s.MtbeActionLevel = Value::real(70);
    s.TbaActionLevel = Value::real(100);
    RunInputs in;
    in.highestDateText = QStringLiteral("1/15/1995");
    in.recentDateText = QStringLiteral("6/15/1997");
    in.today = QDate(2000, 1, 1);
    in.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    RunModel(s, in);
    return s;
}

// The plume window's figures for that run.
inline ombrelix::model::PlumeFigures
ExampleRunFigures(const ombrelix::model::ModelState& state = ExampleRunState())
{
    using namespace ombrelix::model;
    return *ComputePlumeFigures(state, Contaminant::Mtbe, QStringLiteral("1/15/1995"),
                                QStringLiteral("6/15/1997"),
                                QLocale(QLocale::English, QLocale::UnitedStates));
}

// The same well as the boxes show it, under Option 1 with the velocity typed in cm/sec.
inline ombrelix::model::SiteTexts
ExampleSiteTexts(const QString& cmPerSec = QStringLiteral("0.0000352"))
{
    using namespace ombrelix::model;
    SiteTexts t;
    t.option1 = true;
    t.velocity = cmPerSec;
    t.velocityUnit = UnitChoice{int(RateUnit::CmPerSec), {}};
    t.distance = QStringLiteral("80");
    t.highest = QStringLiteral("5000");
    t.highestDate = QStringLiteral("1/15/1995");
    t.recent = QStringLiteral("1000");
    t.recentDate = QStringLiteral("6/15/1997");
    return t;
}
