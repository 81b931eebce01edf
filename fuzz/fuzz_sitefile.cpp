// Properties of the site-file reader: any bytes are refused or read without harm, a refusal
// always names its problem, and a document read writes bytes that read back to the same document
// and write the same bytes again.
#include "fuzz/fuzzcheck.h"
#include "model/files/sitefile.h"

using namespace ombrelix::model;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SiteFileResult read = ParseSiteFile(bytes, QStringLiteral("fuzz.ombrelix"));
    if (const auto* error = std::get_if<SiteFileError>(&read)) {
        FUZZ_CHECK(!error->problem.isEmpty() && error->message().contains(error->fileName),
                   error->message());
        return 0;
    }
    const SiteDocument& document = std::get<SiteDocument>(read);
    const QByteArray written = SiteFileBytes(document);
    FUZZ_CHECK(written.size() <= 8 * bytes.size() + 4096, QString::fromUtf8(written));
    const SiteFileResult again = ParseSiteFile(written, QStringLiteral("again.ombrelix"));
    const auto* reread = std::get_if<SiteDocument>(&again);
    FUZZ_CHECK(reread != nullptr, QString::fromUtf8(written));
    FUZZ_CHECK(*reread == document, QString::fromUtf8(written));
    FUZZ_CHECK(SiteFileBytes(*reread) == written, QString::fromUtf8(written));
    return 0;
}
