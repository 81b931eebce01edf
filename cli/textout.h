#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace ombrelix::cli {

// Appends one CSV field, quoted as RFC 4180 asks when it holds a comma, a double quote or a line
// break, and also when it starts or ends with a blank, which some readers would trim.
void AppendCsvField(QByteArray& out, QStringView field);

// How a CSV writer puts text cells (ids, names, messages; never numbers or dates): as they are,
// or safe to open in a spreadsheet, where a cell starting with =, +, -, @, a tab or a carriage
// return would be run as a formula.
enum class TextCells { AsTheyAre, SpreadsheetSafe };

// The text with an apostrophe before it when a spreadsheet would take it for a formula; any
// other text unchanged.
QString SpreadsheetSafeText(QStringView text);

// Appends a text cell as AppendCsvField does, made spreadsheet-safe when asked.
void AppendCsvText(QByteArray& out, QStringView text, TextCells cells);

// Appends a JSON string: UTF-8, with the quote, the backslash and every control character
// escaped.
void AppendJsonString(QByteArray& out, QStringView text);

// The shortest text that reads back as exactly this double, as QJsonDocument writes numbers;
// not finite values have no JSON form and give null.
void AppendJsonNumber(QByteArray& out, double value);
void AppendJsonNumber(QByteArray& out, qint64 value);

// YYYY-MM-DD.
void AppendIsoDate(QByteArray& out, QDate date);

} // namespace ombrelix::cli
