#pragma once

#include "modelstate.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

// The model's steps, each on the record; RunModel calls them in order. They are public so
// tests can check the intermediate figures.

// Concentration in ppb at the well t seconds after the release.
double ConcentrationAt(const ModelState& state, double t);
void ComputeSourceMass(ModelState& state);

// Adds n days (rounded half to even) to the date in a box's text; nothing when the text is no
// date or the result leaves the dates the program holds.
std::optional<QDate> AddDaysToDateText(const QString& text, double n, const QLocale& locale);

// The time the recent-anchor search hits, or nothing when no time passes. Bounded in time for
// every input; gives the same hit as the literal search loops.
std::optional<double> FindRecentAnchorTime(const ModelState& state, double threshold);
