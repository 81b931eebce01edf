#pragma once

#include "model/files/csvreader.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace ombrelix::cli {

// The batch CSV's columns, one per box, list or choice of the window.
enum class Column {
    Id,
    SiteName,
    Address,
    City,
    County,
    CaseNumber,
    UstNumber,
    Lots,
    Blocks,
    LatDeg,
    LatMin,
    LatSec,
    LonDeg,
    LonMin,
    LonSec,
    Option,
    Velocity,
    VelocityUnit,
    Conductivity,
    ConductivityUnit,
    Gradient,
    Porosity,
    CalculatedVelocityUnit,
    WellName,
    DistanceFt,
    HighestPpb,
    HighestDate,
    RecentPpb,
    RecentDate,
    Contaminant,
    // The ranges batch --uncertainty reads, low and high, in the order of model::RangedInput.
    VelocityLow,
    VelocityHigh,
    ConductivityLow,
    ConductivityHigh,
    GradientLow,
    GradientHigh,
    PorosityLow,
    PorosityHigh,
    DistanceFtLow,
    DistanceFtHigh,
    HighestPpbLow,
    HighestPpbHigh,
    RecentPpbLow,
    RecentPpbHigh,
};
inline constexpr int ColumnCount = int(Column::RecentPpbHigh) + 1;

// The low or high column of the i-th ranged input (model::RangedInput's order).
constexpr Column RangeColumn(int input, bool high)
{
    return Column(int(Column::VelocityLow) + 2 * input + (high ? 1 : 0));
}

// The column's name in a header: "id", "site_name"...
QString ColumnName(Column column);
std::optional<Column> ColumnNamed(const QString& name);

// A header row read: which field holds which column. Problems that make the file unusable
// (no id column, a column named twice, no header at all) are fatal; a column the tool does not
// know is reported and its cells are left alone.
struct BatchHeader {
    std::array<int, ColumnCount> fieldOf{}; // -1: the column is missing
    int fieldCount = 0;
    QStringList unknownColumns;
    QString fatal;
};
BatchHeader ReadBatchHeader(const model::CsvRecord& record);

// One row's cells, each as the text typed into its box, or nothing for the box's start text
// (a missing column or an empty cell). Dates are already in the M/D/YYYY form the boxes take.
struct BatchRow {
    qint64 row = 0;
    QString id;
    std::array<std::optional<QString>, ColumnCount> cells;
    const std::optional<QString>& cell(Column c) const { return cells[std::size_t(c)]; }
    // Problems that make the row an error, each naming its column in its text.
    struct Problem {
        std::optional<Column> column; // none for the row as a whole
        QString text;
    };
    std::vector<Problem> problems;
    void addProblem(std::optional<Column> column, QString text)
    {
        problems.push_back({column, std::move(text)});
    }
};
BatchRow ReadBatchRow(const BatchHeader& header, const model::CsvRecord& record);
// The same, taking the record's texts instead of sharing them.
BatchRow ReadBatchRow(const BatchHeader& header, model::CsvRecord&& record);

// A date cell for a date box: ISO 8601 (YYYY-MM-DD) rewritten as M/D/YYYY; any other text
// unchanged, so that the box's own rules judge it as they would a typed one.
QString DateCellText(const QString& cell);

} // namespace ombrelix::cli
