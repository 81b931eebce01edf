#pragma once

#include "model/plumefigures.h"
#include "model/runmodel.h"

#include <QLocale>

// The worked example's well after a RUN: 80 ft from the source, 5000 ppb on 1/15/1995, 1000 ppb
// on 6/15/1997, MTBE at 70 ppb, today 1 January 2000; the velocity in cm/s.
inline ombrelix::model::ModelState ExampleRunState(double velocity = 3.52e-5)
{
    using namespace ombrelix::model;
    ModelState s;
    s.Vel2CmSec = Value::real(velocity);
    s.VelocityReady = Value::whole16(1);
    s.DistanceCm = Value::real(80 * 30.48);
    s.PeakConc = Value::single(5000.0f);
    s.RecentConc = Value::single(1000.0f);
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
inline ombrelix::model::PlumeFigures ExampleRunFigures()
{
    using namespace ombrelix::model;
    return *ComputePlumeFigures(ExampleRunState(), Contaminant::Mtbe, QStringLiteral("1/15/1995"),
                                QStringLiteral("6/15/1997"),
                                QLocale(QLocale::English, QLocale::UnitedStates));
}
