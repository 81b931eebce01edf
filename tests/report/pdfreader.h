#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QTest>

// A word of a PDF page as pdftotext -bbox reports it, in points from the page's top-left.
struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfPages {
    int count = 0;
    QList<QList<PdfWord>> words; // per page
    QList<QSizeF> sizes;         // per page, points
};

// Reads every word with its box; count is 0 when the tool fails or the file is no PDF.
inline PdfPages ReadPdfWords(const QString& path)
{
    PdfPages pages;
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return pages;
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression pageTag(QStringLiteral("<page "));
    static const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
        "(.*?)</word>"));
    const QStringList parts = html.split(pageTag);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        static const QRegularExpression sizeAttributes(
            QStringLiteral("^width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
        const auto size = sizeAttributes.match(parts.at(i));
        pages.sizes << QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
        QList<PdfWord> words;
        auto it = wordTag.globalMatch(parts.at(i));
        while (it.hasNext()) {
            const auto m = it.next();
            QString text = m.captured(5);
            text.replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&apos;"), QLatin1String("'"))
                .replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            words << PdfWord{text, m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble()};
        }
        pages.words << words;
    }
    pages.count = int(pages.words.size());
    return pages;
}

// The print service with its PDF queue, as the queue's start script leaves it.
struct PrintQueue {
    bool unavailable = false; // the service cannot be started on this machine
    QString error;            // the script failed otherwise
    QString folder;           // where the queue writes its PDF files
};

// Runs the queue's start script; the folder it names (the last line it prints) is created.
inline PrintQueue StartPrintQueue(const QString& script)
{
    PrintQueue queue;
    QProcess start;
    start.start(script, {});
    if (!start.waitForFinished(120000)) {
        queue.error = QStringLiteral("the print queue did not start within two minutes");
        return queue;
    }
    if (start.exitCode() == 2) {
        queue.unavailable = true;
        return queue;
    }
    if (start.exitCode() != 0) {
        queue.error = QString::fromUtf8(start.readAllStandardError());
        return queue;
    }
    queue.folder = QString::fromUtf8(start.readAllStandardOutput()).trimmed().split('\n').last();
    QDir().mkpath(queue.folder);
    return queue;
}

// Waits up to timeoutMs for a PDF file that is not in `before` to appear in the folder with
// `marker` among its words (the print queue converts a job in its own time, and other jobs may
// land there too); its path, or empty.
inline QString WaitForQueuedPdf(const QString& folder, const QStringList& before,
                                const QString& marker, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
            if (before.contains(name))
                continue;
            const PdfPages pages = ReadPdfWords(dir.filePath(name));
            for (const auto& page : pages.words)
                for (const PdfWord& word : page)
                    if (word.text == marker)
                        return dir.filePath(name);
        }
        QTest::qWait(100);
    }
    return {};
}
