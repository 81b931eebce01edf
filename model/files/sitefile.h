#pragma once

#include "model/base/placement.h"
#include "model/history/samples.h"
#include "model/runmodel.h"
#include "model/site.h"
#include "model/uncertainty/ranges.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <variant>

class QIODevice;

// The site file (.ombrelix): a site's every box, list, option and choice as UTF-8 JSON, the same
// under every locale. This reads and writes the document; filling a window or a site from it is
// the caller's business.

namespace ombrelix::model {

// The newest version read; a document is written as version 2 only when it holds something
// version 1 cannot (SiteDocument::needsVersion2).
inline constexpr int SiteFileVersion = 2;
// The largest site file of any version, and the largest of version 1.
inline constexpr qint64 MaxSiteFileBytes = 8 * 1024 * 1024;
inline constexpr qint64 MaxVersion1SiteFileBytes = 1024 * 1024;
// "ombrelix", the file name's extension without the dot.
QString SiteFileSuffix();

// A number box: the value of a valid entry, or the box's text as typed when it is not a number,
// so that an entry in error survives a save and reopen.
struct NumberEntry {
    std::optional<double> number;
    QString text; // meaningful only without a number

    static NumberEntry of(double value) { return {value, {}}; }
    static NumberEntry typed(QString text) { return {std::nullopt, std::move(text)}; }
    bool operator==(const NumberEntry&) const = default;
};

// A date box: the date it reads as, or its text as typed when it reads as no date (an empty box
// included).
struct DateEntry {
    std::optional<QDate> date;
    QString text; // meaningful only without a date

    static DateEntry of(QDate date) { return {date, {}}; }
    static DateEntry typed(QString text) { return {std::nullopt, std::move(text)}; }
    bool operator==(const DateEntry&) const = default;
};

// What a RUN that computed showed, written for the record only: never read back as results.
struct RecordedResults {
    int lengthFt = 0;
    int widthFt = 0;
    std::optional<QDate> expirationDate; // none when the date steps failed
    std::optional<double> yearsLeft;
    QDate asOf;
    int reliabilityPct = 0;
    double actionLevelPpb = 0;
    QString programVersion;

    bool operator==(const RecordedResults&) const = default;
};

// One site file. Default-constructed it is a freshly started window: every member holds its box's
// start text, which is also what a key missing from a file means.
struct SiteDocument : AdminTexts {
    // Hydro page. Units are the lists' texts: one of RateUnitTexts(), or a text typed into the
    // list.
    int option = 2;
    NumberEntry velocity = NumberEntry::of(1);
    QString velocityUnit = QStringLiteral("ft/day");
    NumberEntry conductivity = NumberEntry::of(1);
    QString conductivityUnit = QStringLiteral("ft/day");
    NumberEntry gradient = NumberEntry::of(1);
    NumberEntry porosity = NumberEntry::of(1);
    QString calculatedVelocityUnit = QStringLiteral("ft/day");

    // Well Data page.
    QString wellName;
    NumberEntry distanceFt = NumberEntry::of(1);
    NumberEntry highestPpb = NumberEntry::of(2);
    DateEntry highestDate = DateEntry::typed({});
    NumberEntry recentPpb = NumberEntry::of(1);
    DateEntry recentDate = DateEntry::typed({});

    Contaminant contaminant = Contaminant::Mtbe;
    PlumePlacement plume;
    std::optional<RecordedResults> results;

    // Version 2 only: a file holding none of these is written as version 1.
    MonitoringHistory history;
    std::optional<CalibrationSource> calibration;
    std::optional<UncertaintyRanges> uncertainty;

    // Whether the document holds anything of version 2: a history, a calibration source, ranges
    // or one of the plume's filing choices.
    bool needsVersion2() const;

    bool operator==(const SiteDocument&) const = default;
};

// Why a file was refused: the file as the user named it and one sentence on the problem.
struct SiteFileError {
    enum class Kind {
        Unreadable,
        TooLarge,
        NotJson,
        NotObject,
        OtherFormat,
        NewerVersion,
        BadValue
    };
    Kind kind;
    QString fileName;
    QString problem;
    // The key of the value refused ("hydro.option", "version"); empty when the file as a whole
    // is refused.
    QString key;

    // The one message that names the file and the problem.
    QString message() const;
};

using SiteFileResult = std::variant<SiteDocument, SiteFileError>;

// Reads a site file. Only a regular file of at most MaxSiteFileBytes is read (its size is checked
// before reading; a version 1 file may hold MaxVersion1SiteFileBytes); anything else is refused
// without blocking.
SiteFileResult ReadSiteFile(const QString& path);
// Reads a site file from a stream (standard input) to its end, at most MaxSiteFileBytes;
// fileName names it in an error.
SiteFileResult ReadSiteStream(QIODevice& in, const QString& fileName);
// Reads a site file's bytes; fileName names it in an error.
SiteFileResult ParseSiteFile(const QByteArray& bytes, const QString& fileName);
// The file's bytes: indented UTF-8 JSON, every key of its version written, ending with a line
// feed. A document that does not need version 2 gives a version 1 file.
QByteArray SiteFileBytes(const SiteDocument& document);

// The texts a document's boxes show under the locale, as a user there would type them: a number
// in the locale's own form that reads back to the same value, a date in the locale's short form
// with a four-digit year, any other entry as it was typed.
SiteTexts TextsOfDocument(const SiteDocument& document, const QLocale& locale);
// The document of a site's texts under the locale: a number box whose text reads as a number
// holds the number, a date box whose text reads as a date holds the date, any other box its text.
// The plume placement and the results are left as in a fresh document.
SiteDocument DocumentOfTexts(const SiteTexts& texts, const QLocale& locale);

// Opening: a fresh site filled from the document as if typed (Site::filled), with the entry
// rules' messages. The boxes of the option not chosen show their texts too, untyped, so that
// nothing in the file is lost.
FilledSite OpenSiteDocument(const SiteDocument& document, const QLocale& locale,
                            ActionLevelValues levels);
// Saving: the document of a site, where its plume lies, and the last RUN's figures when that RUN
// computed and the solutions are still those of the inputs shown (nothing otherwise).
SiteDocument DocumentOfSite(const Site& site, const PlumePlacement& plume,
                            const std::optional<RecordedResults>& results);
// The record of a RUN for the file; nothing when it did not compute.
std::optional<RecordedResults> RecordOfRun(const RunResult& run, const Site& site);

} // namespace ombrelix::model
