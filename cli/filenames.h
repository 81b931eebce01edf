#pragma once

#include <QSet>
#include <QString>

namespace ombrelix::cli {

// An id as a file name: letters, digits, '-', '_' and '.' kept, anything else (a slash, a blank,
// a control character, a letter outside ASCII) turned into '_', no leading dot, at most 100
// characters. An id that had to change gets eight hex digits of its own hash, so that "a/b" and
// "a_b" do not meet.
QString SafeFileStem(const QString& id);

// The PDF names of one batch: SafeFileStem plus ".pdf", and a "~2", "~3"... where an earlier
// row of the batch already took the name (compared without case, for folders that ignore it).
class PdfNamer {
public:
    QString nameFor(const QString& id);

private:
    QSet<QString> m_taken;
};

} // namespace ombrelix::cli
