#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace ombrelix::model {

// Text and number conversions shared by the pages, the model and the settings file. Each takes
// the locale whose separators and date forms apply, so tests can pin one.

// Whether the text converts to a number by the locale's rules: blanks around it, a sign, the
// decimal separator, an exponent, and thousands separators only between whole groups of
// digits before the decimal separator (1.000,5 under de_DE, where 0.0000352 is no number).
// ASCII digits and the locale's own, its signs and marks; nan, inf, hex and an empty text are
// not numbers.
bool IsNumberText(const QString& text, const QLocale& locale);
// The number the text stands for (0 when IsNumberText is false).
double TextToNumber(const QString& text, const QLocale& locale);
// The same, rounded to single precision.
float TextToSingle(const QString& text, const QLocale& locale);

// General form without a leading blank: up to 15 significant digits (7 for a single), exponent
// form below 0.0001 and from 1E+15 up, whole numbers without a decimal point.
QString NumberText(double value, const QLocale& locale);
QString NumberText(float value, const QLocale& locale);

// One digit, two decimals and a signed exponent of at least two digits: 3.52E-04.
QString ScientificText(double value, const QLocale& locale);
// Thousands separators and exactly two decimals: 1,234.50.
QString StandardText(double value, const QLocale& locale);

// Reads a date by the locale's rules (two-digit years as 1930 to 2029), or in ISO 8601 form
// (1997-06-15) under any locale; digits ASCII or the locale's. Nothing if it does not read as a
// date or lies outside 1 Jan 100 to 31 Dec 9999.
std::optional<QDate> ReadDate(const QString& text, const QLocale& locale);
// A text that reads as a date, rewritten in the locale's short date form with a four-digit
// year; any other text unchanged.
QString ShortDateText(const QString& text, const QLocale& locale);
// The date boxes' hint: the fields of the locale's short date in its order and with its
// separators, "(mm/dd/yr)" under en_US, "(dd.mm.yr)" under de_DE.
QString DateHintText(const QLocale& locale);
// A number in scientific notation as the locale writes and reads it: 1.0E-3, 1,0E-3.
QString ScientificExampleText(const QLocale& locale);
// Three-letter month name, full stop, day, comma, four-digit year: Mar. 5, 2003.
QString LongDateText(QDate date, const QLocale& locale);

// Nearest whole number, halves to the even neighbour; nothing when not finite or out of range.
std::optional<std::int64_t> RoundHalfEven(double value);
std::optional<std::int32_t> RoundHalfEvenToInt32(double value);
std::optional<std::int16_t> RoundHalfEvenToInt16(double value);

} // namespace ombrelix::model
