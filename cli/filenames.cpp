/*
 * Turns ids into PDF names: the stem depends on the id alone, while the namer remembers names
 * already given, so call order decides which gets a number.
 */
#include "cli/filenames.h"

#include <QCryptographicHash>

namespace ombrelix::cli {

namespace {

constexpr qsizetype MaxStem = 100;

bool IsSafe(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'_' || c == u'.';
}

} // namespace

QString SafeFileStem(const QString& id)
{
    QString stem;
    stem.reserve(id.size());
    for (QChar c : id)
        stem += IsSafe(c) ? c : QLatin1Char('_');
    // A leading dot would hide the file, and "." or ".." are no file at all.
    if (stem.startsWith(u'.'))
        stem[0] = u'_';
    if (stem.isEmpty())
        stem = QStringLiteral("_");
    if (stem == id && stem.size() <= MaxStem)
        return stem;
    // Hashed from the whole id, so long ids alike in their first 100 characters still get
    // different suffixes, barring a collision.
    const QByteArray hash =
        QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
    // The cut comes before the suffix, so this can reach 109 characters.
    return stem.left(MaxStem) + u'-' + QString::fromLatin1(hash);
}

QString PdfNamer::nameFor(const QString& id)
{
    const QString stem = SafeFileStem(id);
    QString name = stem + QStringLiteral(".pdf");
    // After "a", the id "A" gets "A~2.pdf"; stems never contain '~', so numbered names cannot meet
    // a plain one.
    for (int n = 2; m_taken.contains(name.toCaseFolded()); ++n)
        name = stem + u'~' + QString::number(n) + QStringLiteral(".pdf");
    m_taken.insert(name.toCaseFolded());
    return name;
}

} // namespace ombrelix::cli
