/*
 * Turns the records of a batch CSV into rows of cells addressed by column, whatever order the
 * file's columns stand in. The header record is read first and gives, for each known column, the
 * field that holds it; each later record is then read through that map. Mistakes in the header end
 * in one fatal text, while mistakes in a row are gathered on the row, so a caller can report them
 * and go on. Dates in ISO form are rewritten on the way as month/day/year, and other texts are
 * passed on as they stand.
 */
#include "cli/batchcolumns.h"

#include <QDate>
#include <QHash>
#include <type_traits>
#include <utility>

namespace ombrelix::cli {

namespace {

// Indexed by the value of Column, so the order here must be that of the enumerators. The names
// must be in lower case, since ColumnNamed lowers the header's text before it looks it up.
const std::array<const char*, ColumnCount> Names = {"id",
                                                    "site_name",
                                                    "address",
                                                    "city",
                                                    "county",
                                                    "case_number",
                                                    "ust_number",
                                                    "lots",
                                                    "blocks",
                                                    "lat_deg",
                                                    "lat_min",
                                                    "lat_sec",
                                                    "lon_deg",
                                                    "lon_min",
                                                    "lon_sec",
                                                    "option",
                                                    "velocity",
                                                    "velocity_unit",
                                                    "conductivity",
                                                    "conductivity_unit",
                                                    "gradient",
                                                    "porosity",
                                                    "calculated_velocity_unit",
                                                    "well_name",
                                                    "distance_ft",
                                                    "highest_ppb",
                                                    "highest_date",
                                                    "recent_ppb",
                                                    "recent_date",
                                                    "contaminant",
                                                    "velocity_low",
                                                    "velocity_high",
                                                    "conductivity_low",
                                                    "conductivity_high",
                                                    "gradient_low",
                                                    "gradient_high",
                                                    "porosity_low",
                                                    "porosity_high",
                                                    "distance_ft_low",
                                                    "distance_ft_high",
                                                    "highest_ppb_low",
                                                    "highest_ppb_high",
                                                    "recent_ppb_low",
                                                    "recent_ppb_high"};

// Tells which columns may not hold a comma. The default case relies on VelocityLow and all the low
// and high columns standing last in Column: a text column added after them would count as a
// number.
bool IsNumberColumn(Column c)
{
    switch (c) {
    case Column::Velocity:
    case Column::Conductivity:
    case Column::Gradient:
    case Column::Porosity:
    case Column::DistanceFt:
    case Column::HighestPpb:
    case Column::RecentPpb:
        return true;
    default:
        return c >= Column::VelocityLow;
    }
}

QString Quoted(const QString& text)
{
    return u'"' + text + u'"';
}

} // namespace

QString ColumnName(Column column)
{
    return QString::fromLatin1(Names[std::size_t(column)]);
}

// Blanks around the name and its case do not matter: " Velocity " finds velocity. The table is
// built once, on the first call.
std::optional<Column> ColumnNamed(const QString& name)
{
    static const QHash<QString, Column> byName = [] {
        QHash<QString, Column> map;
        for (int i = 0; i < ColumnCount; ++i)
            map.insert(QString::fromLatin1(Names[std::size_t(i)]), Column(i));
        return map;
    }();
    const auto it = byName.constFind(name.trimmed().toLower());
    if (it == byName.constEnd())
        return std::nullopt;
    return *it;
}

// Maps columns to fields. An unknown name is only noted, but a column named twice or a missing id
// sets fatal, and then the map is not to be relied on.
BatchHeader ReadBatchHeader(const model::CsvRecord& record)
{
    BatchHeader header;
    // -1 marks a column that the file does not have; RowOf skips it.
    header.fieldOf.fill(-1);
    header.fieldCount = int(record.fields.size());
    for (int i = 0; i < header.fieldCount; ++i) {
        const QString& name = record.fields[i];
        const std::optional<Column> column = ColumnNamed(name);
        if (!column) {
            header.unknownColumns << name;
            continue;
        }
        // A reference into the map, so that the assignment below records the field. A value of 0
        // or more means an earlier field has already claimed the column, as with "ID,id".
        int& field = header.fieldOf[std::size_t(*column)];
        if (field >= 0) {
            header.fatal =
                QStringLiteral("row 1: the column %1 is named twice").arg(ColumnName(*column));
            // Returning here keeps this message from being replaced by the one about the missing
            // id.
            return header;
        }
        field = i;
    }
    if (header.fieldOf[std::size_t(Column::Id)] < 0)
        header.fatal = QStringLiteral("row 1: the header has no id column");
    return header;
}

// Rewrites a valid ISO date as month/day/year without leading zeros: 2003-06-05 becomes 6/5/2003.
// Any other text comes back unchanged, with its blanks.
QString DateCellText(const QString& cell)
{
    // YYYY-MM-DD exactly, blanks around it allowed; anything else is a text for the box.
    const QStringView text = QStringView(cell).trimmed();
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return cell;
    int digits[8];
    int n = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        if (i == 4 || i == 7)
            continue;
        // Compared with the plain digits 0 to 9, because the subtraction below would give wrong
        // values for the digits of other scripts.
        if (text[i] < u'0' || text[i] > u'9')
            return cell;
        digits[n++] = text[i].unicode() - u'0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    // A well-formed but impossible date, such as 2003-02-30, is left as it was typed.
    if (!QDate::isValid(year, month, day))
        return cell;
    // Ten characters are enough for the longest result, such as 12/31/2003.
    char written[10];
    int size = 0;
    // A valid month is at most 12, so its tens digit can only be 1.
    if (month >= 10)
        written[size++] = '1';
    written[size++] = char('0' + month % 10);
    written[size++] = '/';
    if (day >= 10)
        written[size++] = char('0' + day / 10);
    written[size++] = char('0' + day % 10);
    written[size++] = '/';
    // The year without leading zeros; a valid date has no year 0.
    const int from = year >= 1000 ? 0 : year >= 100 ? 1 : year >= 10 ? 2 : 3;
    // Year 0987 starts at index 1 and is written as 987.
    for (int i = from; i < 4; ++i)
        written[size++] = char('0' + digits[i]);
    return QString::fromLatin1(written, size);
}

namespace {

// Each field holds at most one column, so a record of its own gives its texts up to the row.
template <typename Record> BatchRow RowOf(const BatchHeader& header, Record&& record)
{
    // Problems are added without stopping, so one pass reports everything wrong with the row.
    BatchRow row;
    row.row = record.number;
    // A row of the wrong length is still read as far as it goes, and the columns beyond its end
    // stay unset.
    if (record.fields.size() != header.fieldCount)
        row.addProblem(std::nullopt, QStringLiteral("the row has %1 fields, the header %2")
                                         .arg(record.fields.size())
                                         .arg(header.fieldCount));
    for (int i = 0; i < ColumnCount; ++i) {
        const int field = header.fieldOf[std::size_t(i)];
        if (field < 0 || field >= record.fields.size())
            continue;
        const auto column = Column(i);
        // The text is still stored below; the problem is what marks it as bad.
        if (field == record.badUtf8Field)
            row.addProblem(
                column, QStringLiteral("column %1: the text is not UTF-8").arg(ColumnName(column)));
        // An empty field leaves the cell unset, the same as a column the file lacks. A field of
        // blanks is kept as a text.
        if (record.fields.at(field).isEmpty())
            continue;
        // A const record is copied from; a record given up by the caller has its texts moved out.
        // at() is used for reading because the non-const [] may detach a shared list.
        if constexpr (std::is_const_v<std::remove_reference_t<Record>>)
            row.cells[std::size_t(i)] = record.fields.at(field);
        else
            row.cells[std::size_t(i)] = std::move(record.fields[field]);
    }
    // The id is missing if its field is empty or if the row is too short to reach it.
    if (const auto& id = row.cell(Column::Id))
        row.id = *id;
    else
        row.addProblem(Column::Id, QStringLiteral("column id: the id is missing"));

    // Compared exactly, so "1 " with a blank is a problem. An unset option is not one here.
    if (const auto& option = row.cell(Column::Option)) {
        if (*option != QLatin1String("1") && *option != QLatin1String("2"))
            row.addProblem(Column::Option,
                           QStringLiteral("column option: %1 is not 1 or 2").arg(Quoted(*option)));
    }
    // Case does not matter, so "mtbe" passes, and the cell keeps its own spelling.
    if (const auto& contaminant = row.cell(Column::Contaminant)) {
        if (contaminant->compare(QLatin1String("MTBE"), Qt::CaseInsensitive) != 0 &&
            contaminant->compare(QLatin1String("TBA"), Qt::CaseInsensitive) != 0)
            row.addProblem(Column::Contaminant,
                           QStringLiteral("column contaminant: %1 is not MTBE or TBA")
                               .arg(Quoted(*contaminant)));
    }
    for (int i = 0; i < ColumnCount; ++i) {
        const auto column = Column(i);
        auto& cell = row.cells[std::size_t(i)];
        if (!cell)
            continue;
        // The window would read "1,000" as a thousand; the batch's numbers take no separators,
        // so a comma is a mistake rather than a text for the box's rule to judge.
        if (IsNumberColumn(column) && cell->contains(u','))
            row.addProblem(column, QStringLiteral("column %1: %2 is not a number in C form (a "
                                                  "full stop for the decimals, no separators)")
                                       .arg(ColumnName(column), Quoted(*cell)));
        // The only change made to a text after it is stored. ISO dates take the month/day/year
        // form, and the rest stay as typed.
        if (column == Column::HighestDate || column == Column::RecentDate)
            *cell = DateCellText(*cell);
    }
    return row;
}

} // namespace

// Leaves the record intact, at the cost of copying its texts.
BatchRow ReadBatchRow(const BatchHeader& header, const model::CsvRecord& record)
{
    return RowOf(header, record);
}

// Takes the texts out of the record, so the caller must not read its fields afterwards before
// filling it again.
BatchRow ReadBatchRow(const BatchHeader& header, model::CsvRecord&& record)
{
    return RowOf(header, std::move(record));
}

} // namespace ombrelix::cli
