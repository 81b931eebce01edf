#include "cli/siterun.h"

namespace ombrelix::cli {

SiteResult RunBatchRow(const BatchRow& row, const RunSettings&, const PdfRequest*)
{
    SiteResult result;
    result.name = row.id;
    result.status = SiteResult::Status::Refused;
    return result;
}

SiteResult RunSiteFile(const QString& path, const RunSettings&, const PdfRequest*)
{
    SiteResult result;
    result.name = path;
    result.status = SiteResult::Status::Error;
    result.messages.push_back(
        {SiteResult::Message::Kind::InputError, QStringLiteral("site files cannot be read yet")});
    return result;
}

QStringList CheckSiteFile(const QString&, QIODevice&, const QString& shown)
{
    return {QStringLiteral("%1: site files cannot be read yet").arg(shown)};
}

QStringList CheckBatchRow(const BatchRow&)
{
    return {};
}

} // namespace ombrelix::cli
