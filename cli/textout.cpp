/*
 * Builds CSV, JSON and date text by appending bytes to a caller's QByteArray, so that a row or an
 * object can be assembled piece by piece. The text-cell writer puts an apostrophe before a
 * formula-like text when asked, then hands it to the field writer, which alone decides on quoting.
 * No state is kept between calls, and no separators or line ends are written; those are left to
 * the caller.
 */
#include "cli/textout.h"

#include <QDate>
#include <charconv>
#include <cmath>

namespace ombrelix::cli {

void AppendCsvField(QByteArray& out, QStringView field)
{
    // A U+FEFF that opened the file would be read as its byte order mark; quoted, it is text.
    bool quote = !field.isEmpty() &&
                 (field.front() == u' ' || field.back() == u' ' || field.front() == u'\t' ||
                  field.back() == u'\t' || field.front() == QChar::ByteOrderMark);
    // Most fields are ASCII: one pass copies them a byte a character and notes what needs
    // quoting; the others go through UTF-8.
    const qsizetype at = out.size();
    // Room is made for one byte a character and filled in place; a character above 0x7F leaves a
    // wrong byte here, which the truncate below discards.
    out.resize(at + field.size());
    char* o = out.data() + at;
    bool ascii = true;
    for (QChar c : field) {
        const char16_t u = c.unicode();
        quote = quote || u == u',' || u == u'"' || u == u'\r' || u == u'\n';
        ascii = ascii && u < 0x80;
        *o++ = char(u);
    }
    if (ascii && !quote)
        return;
    // Back to the length on entry: the plain copy lacks its quotes or is not valid UTF-8.
    out.truncate(at);
    if (!quote) {
        out += field.toUtf8();
        return;
    }
    const QByteArray bytes = ascii ? QByteArray() : field.toUtf8();
    const auto write = [&](char c) {
        if (c == '"')
            out += '"';
        out += c;
    };
    out += '"';
    if (ascii) {
        for (QChar c : field)
            write(char(c.unicode()));
    } else {
        // Going byte by byte works because UTF-8 encodes everything outside ASCII in bytes from
        // 0x80 up, so a byte equal to '"' is a real quote.
        for (char c : bytes)
            write(c);
    }
    out += '"';
}

namespace {

bool StartsLikeFormula(QStringView text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

} // namespace

QString SpreadsheetSafeText(QStringView text)
{
    return StartsLikeFormula(text) ? QLatin1Char('\'') + text.toString() : text.toString();
}

void AppendCsvText(QByteArray& out, QStringView text, TextCells cells)
{
    // The apostrophe goes in before quoting, so it ends up inside the quotes: =A1,B1 is written as
    // "'=A1,B1".
    if (cells == TextCells::SpreadsheetSafe && StartsLikeFormula(text))
        AppendCsvField(out, SpreadsheetSafeText(text));
    else
        AppendCsvField(out, text);
}

void AppendJsonString(QByteArray& out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray bytes = text.toUtf8();
    out += '"';
    for (char c : bytes) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass a test for
        // less than 0x20; as unsigned they are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void AppendJsonNumber(QByteArray& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The shortest form that reads back as the same double (std::to_chars guarantees it).
    char text[32];
    // to_chars writes no terminating zero, so the length comes from end; the longest double in
    // this form takes 24 characters, within the 32.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    out.append(text, end - text);
}

void AppendJsonNumber(QByteArray& out, qint64 value)
{
    char text[24];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    out.append(text, end - text);
}

void AppendIsoDate(QByteArray& out, QDate date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // An invalid date leaves year 0 and comes here too; toString then gives an empty string and
    // nothing is appended.
    if (year < 1000 || year > 9999) {
        out += date.toString(Qt::ISODate).toLatin1();
        return;
    }
    char text[10] = {char('0' + year / 1000),
                     char('0' + year / 100 % 10),
                     char('0' + year / 10 % 10),
                     char('0' + year % 10),
                     '-',
                     char('0' + month / 10),
                     char('0' + month % 10),
                     '-',
                     char('0' + day / 10),
                     char('0' + day % 10)};
    out.append(text, sizeof text);
}

} // namespace ombrelix::cli
