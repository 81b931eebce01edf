#include "ui/pictures/pictures.h"

#include <QFile>
#include <QList>
#include <QXmlStreamReader>
#include <cmath>

namespace ombrelix::ui::Pictures {

namespace {

// One text element of a picture, where it stands, or a group's own description.
struct Piece {
    QString text;
    double x = 0, y = 0, size = 12;
    bool bold = false;
    bool described = false; // a description: a line of its own
};

struct Line {
    QStringList parts;
    Piece first;
    Piece last;
};

double Number(const QXmlStreamAttributes& attributes, const char* name, double fallback)
{
    bool ok = false;
    const double value = attributes.value(QLatin1String(name)).toDouble(&ok);
    return ok ? value : fallback;
}

// A rule drawn with characters ("=====") says nothing.
bool IsRule(const QString& text)
{
    return text.size() >= 3 && !text[0].isLetterOrNumber() && text.count(text[0]) == text.size();
}

QList<Piece> ReadPieces(QXmlStreamReader& reader, QString& ownDescription)
{
    QList<Piece> pieces;
    // For each open group, whether a description stands for its texts.
    QList<bool> groups;
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement()) {
            --depth;
            if (reader.name() == QLatin1String("g") && !groups.isEmpty())
                groups.removeLast();
            continue;
        }
        if (!reader.isStartElement())
            continue;
        ++depth;
        const auto name = reader.name();
        const bool hidden = groups.contains(true);
        if (name == QLatin1String("g")) {
            groups.append(false);
        } else if (name == QLatin1String("desc")) {
            const QString text =
                reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            --depth;
            if (depth == 1) {
                ownDescription = text; // the whole picture's, given by its author
            } else if (!groups.isEmpty() && !hidden) {
                groups.last() = true;
                Piece piece;
                piece.text = text;
                piece.described = true;
                pieces.append(piece);
            }
        } else if (name == QLatin1String("text")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            Piece piece;
            piece.x = Number(attributes, "x", 0);
            piece.y = Number(attributes, "y", 0);
            piece.size = Number(attributes, "font-size", 12);
            piece.bold = attributes.value(QLatin1String("font-weight")) == QLatin1String("bold");
            piece.text =
                reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            --depth;
            if (!hidden && !piece.text.isEmpty() && !IsRule(piece.text))
                pieces.append(piece);
        }
    }
    return pieces;
}

// A row ending a sentence or a list item ends its paragraph too.
bool EndsClause(const QString& text)
{
    return !text.isEmpty() && QStringLiteral(".;:!?").contains(text.back());
}

// The pieces on one baseline (a subscript a little lower counts as on it) make a line; a line
// that wraps the one before it (one piece, under the last piece of the row above or a little
// right of it, the same size and weight, the next row down, the row above not ending a clause)
// continues its sentence.
QString Compose(const QList<Piece>& pieces)
{
    QList<Line> lines;
    for (const Piece& piece : pieces) {
        if (!lines.isEmpty() && !piece.described && !lines.last().first.described &&
            std::abs(piece.y - lines.last().first.y) <= lines.last().first.size / 2) {
            lines.last().parts << piece.text;
            lines.last().last = piece;
            continue;
        }
        lines.append({{piece.text}, piece, piece});
    }
    QStringList paragraphs;
    const Line* previous = nullptr;
    for (const Line& line : lines) {
        // A numbered item's text wraps under its text, not under its number.
        const Piece& a = previous ? previous->last : line.first;
        const Piece& b = line.first;
        const bool continues = previous && line.parts.size() == 1 && !a.described && !b.described &&
                               !EndsClause(previous->parts.last()) && b.x > a.x - 0.5 &&
                               b.x < a.x + 3 * a.size && a.size == b.size && a.bold == b.bold &&
                               b.y > a.y && b.y - a.y <= 1.6 * a.size;
        const QString text = line.parts.join(QLatin1Char(' '));
        if (continues)
            paragraphs.last() += QLatin1Char(' ') + text;
        else
            paragraphs << text;
        previous = &line;
    }
    return paragraphs.join(QLatin1Char('\n'));
}

} // namespace

QString SpokenText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    QString ownDescription;
    const QList<Piece> pieces = ReadPieces(reader, ownDescription);
    if (!ownDescription.isEmpty())
        return ownDescription;
    return reader.hasError() ? QString() : Compose(pieces);
}

} // namespace ombrelix::ui::Pictures
