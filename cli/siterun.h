#pragma once

#include "cli/batchcolumns.h"
#include "cli/siteresult.h"
#include "model/site.h"

#include <QDate>
#include <QString>

class QIODevice;

namespace ombrelix::cli {

// What every site of one invocation shares: today's date and the action levels.
struct RunSettings {
    QDate today;
    double mtbeLevel = 70;
    double tbaLevel = 100;
};

// A report to write after the run, or nothing.
struct PdfRequest {
    QString path;
    bool replace = false;
};

// The row's texts as the window's boxes, lists and choices would hold them once typed.
model::SiteTexts TextsOf(const BatchRow& row);

// Fills a fresh site from a batch row as if its texts had been typed, runs it, and writes its
// report when asked (a report that cannot be written adds its message to the result).
SiteResult RunBatchRow(const BatchRow& row, const RunSettings& settings,
                       const PdfRequest* pdf = nullptr);
// Opens a site file as the window does, runs it, and writes its report when asked.
SiteResult RunSiteFile(const QString& path, const RunSettings& settings,
                       const PdfRequest* pdf = nullptr);
// The problems of a site file read from in, each a line starting with its shown name; empty for
// a good file.
QStringList CheckSiteFile(const QString& path, QIODevice& in, const QString& shown);
// What the window's rules would say of a good row's texts, each naming its column.
QStringList CheckBatchRow(const BatchRow& row);

} // namespace ombrelix::cli
