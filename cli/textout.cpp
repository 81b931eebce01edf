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
    for (QChar c : field) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            quote = true;
            break;
        }
    }
    const QByteArray bytes = field.toUtf8();
    if (!quote) {
        out += bytes;
        return;
    }
    out += '"';
    for (char c : bytes) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendJsonString(QByteArray& out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray bytes = text.toUtf8();
    out += '"';
    for (char c : bytes) {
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
    const int year = date.year();
    if (year < 1000 || year > 9999) {
        out += date.toString(Qt::ISODate).toLatin1();
        return;
    }
    char text[10] = {char('0' + year / 1000),
                     char('0' + year / 100 % 10),
                     char('0' + year / 10 % 10),
                     char('0' + year % 10),
                     '-',
                     char('0' + date.month() / 10),
                     char('0' + date.month() % 10),
                     '-',
                     char('0' + date.day() / 10),
                     char('0' + date.day() % 10)};
    out.append(text, sizeof text);
}

} // namespace ombrelix::cli
