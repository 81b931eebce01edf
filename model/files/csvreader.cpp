#include "model/files/csvreader.h"

#include <QIODevice>
#include <cstdlib>
#include <csv.h>

namespace ombrelix::model {

namespace {

constexpr qint64 ChunkBytes = 64 * 1024;

// Blanks are part of a field in RFC 4180; the library would trim them from unquoted fields.
int NoSpace(unsigned char)
{
    return 0;
}

// The library grows its field buffer with this; refusing beyond the limit stops a file with an
// unclosed quote from taking all memory.
void* BoundedRealloc(void* block, size_t size)
{
    if (size > size_t(CsvReader::MaxRecordBytes) + 1024)
        return nullptr;
    return std::realloc(block, size);
}

} // namespace

struct CsvCallbacks {
    static void field(void* bytes, size_t size, void* data)
    {
        static_cast<CsvReader*>(data)->addField(static_cast<const char*>(bytes), size);
    }
    static void record(int, void* data) { static_cast<CsvReader*>(data)->endRecord(); }
};

CsvReader::CsvReader(QIODevice& in)
    : m_in(in), m_parser(std::make_unique<csv_parser>()),
      // The file's byte order mark is dropped once, in fill(); the decoder restarts on every
      // cell and would otherwise drop a U+FEFF that starts one.
      m_decoder(QStringConverter::Utf8,
                QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
{
    csv_init(m_parser.get(), CSV_STRICT | CSV_STRICT_FINI);
    csv_set_space_func(m_parser.get(), NoSpace);
    csv_set_realloc_func(m_parser.get(), BoundedRealloc);
}

CsvReader::~CsvReader()
{
    csv_free(m_parser.get());
}

void CsvReader::addField(const char* bytes, size_t size)
{
    if (!m_error.isEmpty())
        return;
    m_recordBytes += qint64(size);
    if (m_current.fields.size() >= MaxFields) {
        m_error = QStringLiteral("row %1: more than %2 fields").arg(m_records + 1).arg(MaxFields);
        return;
    }
    if (m_recordBytes > MaxRecordBytes) {
        m_error = QStringLiteral("row %1: the row is larger than %2 bytes")
                      .arg(m_records + 1)
                      .arg(MaxRecordBytes);
        return;
    }
    const QByteArrayView view(bytes, qsizetype(size));
    bool ascii = true;
    for (char c : view) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Most cells are plain ASCII, which needs no decoder and cannot be malformed.
    if (ascii) {
        m_current.fields.append(QString::fromLatin1(view));
        return;
    }
    m_decoder.resetState();
    QString text = m_decoder.decode(view);
    if (m_decoder.hasError() && m_current.badUtf8Field < 0)
        m_current.badUtf8Field = int(m_current.fields.size());
    m_current.fields.append(std::move(text));
}

void CsvReader::endRecord()
{
    if (!m_error.isEmpty())
        return;
    m_current.number = ++m_records;
    const qsizetype fields = m_current.fields.size();
    m_ready.push_back(std::move(m_current));
    m_current = CsvRecord();
    // The next record most likely has as many fields: one allocation for the list.
    m_current.fields.reserve(fields);
    m_recordBytes = 0;
}

bool CsvReader::fill()
{
    char buffer[ChunkBytes];
    qint64 got = m_in.read(buffer, ChunkBytes);
    if (got < 0) {
        m_error = QStringLiteral("read error: %1").arg(m_in.errorString());
        return false;
    }
    const char* begin = buffer;
    if (!m_started && got > 0) {
        // Only the device's very first bytes can be a byte order mark; a short first read is
        // topped up so that the mark is never split.
        while (got < 3 && !m_in.atEnd()) {
            const qint64 more = m_in.read(buffer + got, 3 - got);
            if (more <= 0)
                break;
            got += more;
        }
        m_started = true;
        if (got >= 3 && QByteArrayView(buffer, 3) == "\xEF\xBB\xBF") {
            begin += 3;
            got -= 3;
        }
    }
    if (got == 0 && begin == buffer) {
        m_finished = true;
        if (csv_fini(m_parser.get(), CsvCallbacks::field, CsvCallbacks::record, this) != 0 &&
            m_error.isEmpty()) {
            m_error = QStringLiteral("row %1: a quoted field is not closed").arg(m_records + 1);
            return false;
        }
        return m_error.isEmpty();
    }
    const size_t used = csv_parse(m_parser.get(), begin, size_t(got), CsvCallbacks::field,
                                  CsvCallbacks::record, this);
    if (!m_error.isEmpty())
        return false;
    if (used != size_t(got)) {
        const int error = csv_error(m_parser.get());
        const qint64 at = m_records + 1;
        if (error == CSV_ENOMEM || error == CSV_ETOOBIG)
            m_error = QStringLiteral("row %1: a field is larger than %2 bytes")
                          .arg(at)
                          .arg(MaxRecordBytes);
        else
            m_error = QStringLiteral("row %1: a double quote inside a field that is not quoted, "
                                     "or text after a closing quote")
                          .arg(at);
        return false;
    }
    return m_error.isEmpty();
}

CsvReader::Status CsvReader::next(CsvRecord& record)
{
    // Records complete before a fault are still handed out; the fault comes after them.
    while (m_ready.empty()) {
        if (!m_error.isEmpty())
            return Status::Error;
        if (m_finished)
            return Status::End;
        fill();
    }
    record = std::move(m_ready.front());
    m_ready.pop_front();
    return Status::Record;
}

} // namespace ombrelix::model
