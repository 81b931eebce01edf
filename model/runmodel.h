#pragma once

#include "modelstate.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

enum class Contaminant { Mtbe, Tba };

// A message the run shows, in the order it shows them.
struct RunMessage {
    enum class Kind { Warn, InputError };  // Warn: exclamation, "Ombrelix"; InputError: no icon
    Kind kind;
    QString text;
    bool operator==(const RunMessage&) const = default;
};

// What the run needs of the window's controls and of the clock.
struct RunInputs {
    bool option1Selected = false;
    Contaminant contaminant = Contaminant::Mtbe;
    QString highestDateText;  // HighestDateBox
    QString recentDateText;   // RecentDateBox
    QDate today;
    QLocale locale;
};

// Texts for the Results page's boxes; a box whose member is empty keeps its text.
struct RunTexts {
    std::optional<QString> finalDistance;
    std::optional<QString> finalWidth;
    std::optional<QString> expirationDate;
    std::optional<QString> currentDate;
    std::optional<QString> yearsLeft;
};

struct RunOutcome {
    std::vector<RunMessage> messages;
    std::optional<int> tabToFront;  // 3 (Hydro) when the run is refused
    RunTexts texts;
};

// The RUN command after the action levels have been re-read into the record: the velocity
// check, the source mass, the plume's extent and the expiration dates.
RunOutcome RunModel(ModelState& state, const RunInputs& inputs);
