#pragma once

#include "cli/textout.h"
#include "model/base/measures.h"
#include "model/history/checks.h"
#include "model/history/trend.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace ombrelix::cli {

struct UncertaintyOutcome;

// What the tool reports of one site: the figures the Results page shows, typed, and the
// messages the window would have shown, in its order. A figure the run did not compute is empty.
struct SiteResult {
    enum class Status { Ok, Refused, Error };
    struct Message {
        enum class Kind { Warning, Question, InputError };
        Kind kind;
        QString text;
        // The site-file key or the CSV column the message concerns; empty when it concerns
        // none (an action level, the plume's length).
        QString field = {};
        bool operator==(const Message&) const = default;
    };
    // The Results page's own texts of the figures, for the text format.
    struct Shown {
        QString length, width, expiration, yearsLeft, asOf;
    };

    QString name; // the file named, or the row's id
    Status status = Status::Error;
    std::optional<int> lengthFt;
    std::optional<int> widthFt;
    std::optional<QDate> expiration;
    std::optional<double> yearsLeft; // tenths exact: 12.9, not 12.8999996
    std::optional<QDate> asOf;
    std::optional<int> reliabilityPct;
    std::optional<double> velocityCmS;
    std::optional<QString> calculatedVelocity;
    std::vector<Message> messages;
    Shown shown;
    // The unit system asked for: metric adds the reported feet in metres (length_m, width_m).
    model::UnitSystem units = model::UnitSystem::UsCustomary;
    // Why an output asked for (a report, a chart file) could not be written.
    QStringList outputFailures;
    // What an output written left out or may distort (a figure too small to map, a source
    // outside its coordinate system's area); the status stays.
    QStringList outputWarnings;
    // The texts cut to their boxes, as "field: message" lines for standard error: data lost on
    // the way in is said where it cannot be missed.
    QStringList cutTexts;
    // The band, corners and tornado, when --uncertainty asked for them.
    std::shared_ptr<const UncertaintyOutcome> uncertainty;

    // A version-2 site file's evidence: the calibration well's trend over its whole history
    // (empty without rounds of it) and the checks over its rounds from the peak.
    struct Evidence {
        QString well;
        model::Contaminant contaminant = model::Contaminant::Mtbe;
        std::optional<model::TrendStatistics> trend;
        std::vector<model::HistoryCheck> checks;
    };
    std::optional<Evidence> evidence;
};

QString StatusText(SiteResult::Status status);
QString KindText(SiteResult::Message::Kind kind);

// One JSON Lines record, newline included; keys in the order of the documented format, the
// first one ("file" or "id") named by nameKey.
QByteArray JsonLine(const SiteResult& result, const char* nameKey = "file");

// The output's header, its first column named nameKey, and one row (CR LF line ends, as
// RFC 4180 has them). Columns other options add follow messages, the units' first: length_m
// and width_m under metric units.
QByteArray CsvHeader(const char* nameKey, model::UnitSystem units = model::UnitSystem::UsCustomary);
// Its text cells (the name and the messages) as cells asks.
QByteArray CsvRow(const SiteResult& result, TextCells cells = TextCells::AsTheyAre);

// The Results page's four sentences, under the site's name; the messages follow.
QByteArray TextBlock(const SiteResult& result);

} // namespace ombrelix::cli
