#pragma once

#include <QByteArray>
#include <QDate>
#include <QStringView>
#include <optional>

namespace ombrelix::cli {

// Appends one CSV field, quoted as RFC 4180 asks when it holds a comma, a double quote or a line
// break, and also when it starts or ends with a blank, which some readers would trim.
void AppendCsvField(QByteArray& out, QStringView field);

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
