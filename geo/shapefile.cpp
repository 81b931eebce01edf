/*
 * Builds a polygon shapefile in memory, then writes its five files to disk as a separate step.
 * ShapefileBytes points the thread-local t_folder at a MemoryFolder, and shapelib's file calls
 * reach the Memory functions, which find their bytes there by name. Each shape becomes one
 * geometry record and one attribute row with the same index. The handles must be closed before the
 * bytes are taken, and the folder must outlive the handles. WriteShapefile takes the finished
 * bytes, checks the name and any existing files, and puts the .shp in place last.
 */
#include "geo/shapefile.h"

#include "settings/atomicfile.h"

#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <shapefil.h>
#include <string>

namespace ombrelix::geo {

using namespace model;

namespace {

// shapelib writes through the functions of an SAHooks, which take no context of their own: the
// files of the shapefile being made on this thread are kept here while it is made.
struct MemoryFile {
    // Handles on one name share the bytes in the folder, but each keeps its own position.
    std::string name;
    qint64 position = 0;
};
struct MemoryFolder {
    std::map<std::string, QByteArray> files;
    QStringList errors;
};
// Null except while ShapefileBytes runs. The Memory functions use it without a check, so shapelib
// must not call them at any other time.
thread_local MemoryFolder* t_folder = nullptr;

MemoryFile* FileOf(SAFile f)
{
    return reinterpret_cast<MemoryFile*>(f);
}

// A mode with a w makes the file or empties an existing one; other modes need the name to be there
// already and give null when it is not. The handle is allocated here and freed by MemoryClose.
SAFile MemoryOpen(const char* name, const char* access)
{
    const std::string key(name);
    const bool create = std::strchr(access, 'w') != nullptr;
    if (create)
        t_folder->files[key].clear();
    else if (!t_folder->files.count(key))
        return nullptr;
    return reinterpret_cast<SAFile>(new MemoryFile{key, 0});
}

// Copies whole items: with 10 bytes left and items of 4, it copies 8, moves the position by 8 and
// returns 2. At or past the end it returns 0 and leaves the position alone.
SAOffset MemoryRead(void* p, SAOffset size, SAOffset count, SAFile f)
{
    const QByteArray& data = t_folder->files[FileOf(f)->name];
    qint64& pos = FileOf(f)->position;
    const qint64 whole = std::min<qint64>(qint64(count), (data.size() - pos) / qint64(size));
    if (whole <= 0)
        return 0;
    std::memcpy(p, data.constData() + pos, std::size_t(whole) * size);
    pos += whole * qint64(size);
    return SAOffset(whole);
}

SAOffset MemoryWrite(void* p, SAOffset size, SAOffset count, SAFile f)
{
    QByteArray& data = t_folder->files[FileOf(f)->name];
    qint64& pos = FileOf(f)->position;
    const qint64 bytes = qint64(size * count);
    // A write past the end grows the file and fills the gap a seek left with zeros: 4 bytes at
    // position 100 of an empty file make 104 bytes. A write inside the file keeps its size.
    if (pos + bytes > data.size())
        data.resize(pos + bytes, '\0');
    std::memcpy(data.data() + pos, p, std::size_t(bytes));
    pos += bytes;
    return count;
}

// Moving past the end is allowed and changes no bytes; the file grows when something is written
// there.
SAOffset MemorySeek(SAFile f, SAOffset offset, int whence)
{
    const QByteArray& data = t_folder->files[FileOf(f)->name];
    qint64& pos = FileOf(f)->position;
    const qint64 base = whence == SEEK_CUR ? pos : whence == SEEK_END ? data.size() : 0;
    pos = base + qint64(offset);
    return 0;
}

SAOffset MemoryTell(SAFile f)
{
    return SAOffset(FileOf(f)->position);
}

int MemoryFlush(SAFile)
{
    return 0;
}

// Frees the handle but keeps the bytes in the folder, where ShapefileBytes collects them after
// closing.
int MemoryClose(SAFile f)
{
    delete FileOf(f);
    return 0;
}

int MemoryRemove(const char* name)
{
    t_folder->files.erase(name);
    return 0;
}

void MemoryError(const char* message)
{
    t_folder->errors << QString::fromUtf8(message);
}

// QByteArray reads numbers in the C locale, so the decimal separator is a point whatever locale
// the program runs in.
double MemoryAtof(const char* text)
{
    return QByteArray(text).toDouble();
}

// The struct starts uninitialised, so a hook dropped from this list would leave shapelib an
// indeterminate pointer to call.
SAHooks MemoryHooks()
{
    SAHooks hooks;
    hooks.FOpen = MemoryOpen;
    hooks.FRead = MemoryRead;
    hooks.FWrite = MemoryWrite;
    hooks.FSeek = MemorySeek;
    hooks.FTell = MemoryTell;
    hooks.FFlush = MemoryFlush;
    hooks.FClose = MemoryClose;
    hooks.Remove = MemoryRemove;
    hooks.Error = MemoryError;
    hooks.Atof = MemoryAtof;
    return hooks;
}

struct ShpCloser {
    void operator()(SHPInfo* h) const { SHPClose(h); }
};
struct DbfCloser {
    void operator()(DBFInfo* h) const { DBFClose(h); }
};
struct ObjectDestroyer {
    void operator()(SHPObject* o) const { SHPDestroyObject(o); }
};

// The values index kFields and are also shapelib's field numbers, because the fields are added in
// the table's order. An entry added or moved here needs the same change in kFields.
enum Field {
    Kind,
    SiteName,
    CaseNo,
    UstNo,
    Contam,
    StartDate,
    Expires,
    DurationYears,
    DurationMonths,
    Depth,
    Area,
    Length,
    Width,
    FieldCount
};
struct FieldDef {
    const char* name;
    char type;
    int width, decimals;
};
constexpr FieldDef kFields[FieldCount] = {
    {"KIND", 'C', 8, 0},      {"SITE_NAME", 'C', 254, 0}, {"CASE_NO", 'C', 16, 0},
    {"UST_NO", 'C', 16, 0},   {"CONTAM", 'C', 4, 0},      {"START_DT", 'D', 8, 0},
    {"EXPIRES", 'D', 8, 0},   {"DUR_YRS", 'N', 4, 0},     {"DUR_MOS", 'N', 4, 0},
    {"DEPTH_FT", 'N', 10, 1}, {"AREA_AC", 'N', 12, 3},    {"LENGTH_FT", 'N', 10, 1},
    {"WIDTH_FT", 'N', 10, 1},
};

// The longest start of a text that fits a field's bytes in UTF-8 without splitting a character.
QByteArray FittedUtf8(const QString& text, int bytes, bool* cut)
{
    QByteArray utf8 = text.toUtf8();
    *cut = utf8.size() > bytes;
    if (!*cut)
        return utf8;
    // The byte at end is the first one dropped. While it is a continuation byte (10xxxxxx), its
    // character began earlier and has to go whole. "abcé" is 5 bytes; cut to 4, byte 4 is a
    // continuation, so end steps back to 3 and "abc" is left.
    qsizetype end = bytes;
    while (end > 0 && (uchar(utf8[end]) & 0xC0) == 0x80)
        --end;
    return utf8.left(end);
}

} // namespace

ShapefileResult ShapefileBytes(const PlacedMap& map, const FilingFacts& facts)
{
    ShapefileResult result;
    MemoryFolder folder;
    t_folder = &folder;
    // Clears the pointer on every return. It is declared after folder and so destroyed before it,
    // while the handles of the inner block are closed earlier still, with the pointer valid.
    struct Reset {
        ~Reset() { t_folder = nullptr; }
    } reset;
    SAHooks hooks = MemoryHooks();
    {
        std::unique_ptr<SHPInfo, ShpCloser> shp(SHPCreateLL("cea", SHPT_POLYGON, &hooks));
        std::unique_ptr<DBFInfo, DbfCloser> dbf(DBFCreateLL("cea.dbf", "UTF-8", &hooks));
        if (!shp || !dbf) {
            result.error = QStringLiteral("shapelib could not make the shapefile: %1")
                               .arg(folder.errors.join(QStringLiteral("; ")));
            return result;
        }
        for (const FieldDef& f : kFields) {
            if (DBFAddNativeFieldType(dbf.get(), f.name, f.type, f.width, f.decimals) < 0) {
                result.error = QStringLiteral("shapelib could not add the field %1")
                                   .arg(QLatin1String(f.name));
                return result;
            }
        }
        // Gathers failed attribute writes over all the shapes for one message after the loop; a
        // number that does not fit ends the work after its own shape.
        bool fitted = true;
        for (const PlacedShape& s : map.shapes) {
            // A shapefile's outer ring runs clockwise, closed on its first vertex.
            std::vector<double> x, y;
            // Taking the vertices backwards reverses the ring, and the first one taken is repeated
            // at the end: A, B, C, D becomes D, C, B, A, D. The ring needs at least one vertex for
            // front() to be valid.
            for (auto it = s.projected.rbegin(); it != s.projected.rend(); ++it)
                x.push_back(it->x()), y.push_back(it->y());
            x.push_back(x.front());
            y.push_back(y.front());
            std::unique_ptr<SHPObject, ObjectDestroyer> object(
                SHPCreateSimpleObject(SHPT_POLYGON, int(x.size()), x.data(), y.data(), nullptr));
            // -1 appends a record. The index returned is used as the attribute row, which keeps
            // geometry and attributes paired.
            const int row = SHPWriteObject(shp.get(), -1, object.get());
            if (row < 0) {
                result.error = QStringLiteral("shapelib could not write the %1").arg(s.label);
                return result;
            }
            auto text = [&](Field field, const QString& value) {
                bool cut = false;
                // The text is cut before shapelib sees it, since shapelib counts bytes and could
                // split a character. A cut gives a warning and the work goes on.
                const QByteArray bytes = FittedUtf8(value, kFields[field].width, &cut);
                if (cut)
                    result.warnings << QStringLiteral("the shapefile's %1 field holds %2 bytes: "
                                                      "\"%3\" is cut to \"%4\"")
                                           .arg(QLatin1String(kFields[field].name))
                                           .arg(kFields[field].width)
                                           .arg(value, QString::fromUtf8(bytes));
                fitted &= DBFWriteStringAttribute(dbf.get(), row, field, bytes.constData()) != 0;
            };
            auto date = [&](Field field, const std::optional<QDate>& d) {
                if (!d || !d->isValid()) {
                    fitted &= DBFWriteNULLAttribute(dbf.get(), row, field) != 0;
                    return;
                }
                const QByteArray ymd = d->toString(QStringLiteral("yyyyMMdd")).toLatin1();
                // The field takes exactly eight digits, year first. A negative year adds a sign
                // and makes nine characters, which counts as a failed write.
                fitted &= ymd.size() == 8 &&
                          DBFWriteAttributeDirectly(dbf.get(), row, field,
                                                    const_cast<char*>(ymd.constData())) != 0;
            };
            auto number = [&](Field field, std::optional<double> v) {
                // An unset, infinite or not-a-number value is stored as null, so it cannot be
                // mistaken for a measured zero.
                if (!v || !std::isfinite(*v)) {
                    fitted &= DBFWriteNULLAttribute(dbf.get(), row, field) != 0;
                    return;
                }
                // shapelib fills a number too wide for its field with asterisks and says false.
                if (DBFWriteDoubleAttribute(dbf.get(), row, field, *v) == 0) {
                    // The width includes the point and the decimals: DEPTH_FT, 10 wide with 1
                    // decimal, takes 99999999.9 but not 100000000.0. If several numbers of one
                    // shape fail, the last message stands.
                    result.error = QStringLiteral("%1 of the %2 does not fit the shapefile's %3 "
                                                  "field")
                                       .arg(*v, 0, 'f', kFields[field].decimals)
                                       .arg(s.label, QLatin1String(kFields[field].name));
                    fitted = false;
                }
            };
            text(Kind, ShapeKindKey(s.shape.kind));
            text(SiteName, facts.siteName);
            text(CaseNo, facts.caseNumber);
            text(UstNo, facts.ustNumber);
            text(Contam, facts.contaminant);
            date(StartDate, facts.startDate);
            date(Expires, facts.expiration);
            number(DurationYears,
                   facts.duration ? std::optional<double>(facts.duration->years) : std::nullopt);
            number(DurationMonths,
                   facts.duration ? std::optional<double>(facts.duration->months) : std::nullopt);
            number(Depth, facts.depthFt);
            number(Area, s.shape.areaAcres());
            number(Length, s.shape.lengthFt);
            number(Width, s.shape.widthFt);
            if (!result.error.isEmpty())
                return result;
        }
        if (!fitted) {
            result.error = QStringLiteral("shapelib could not write the attributes: %1")
                               .arg(folder.errors.join(QStringLiteral("; ")));
            return result;
        }
    } // closing writes the headers and the record counts
    // A name shapelib never wrote gives empty bytes here, which the check on the three main files
    // below turns into an error.
    auto take = [&](const char* name) { return folder.files[name]; };
    ShapefileFiles files{take("cea.shp"), take("cea.shx"), take("cea.dbf"), map.crs.esriWkt, {}};
    files.cpg = folder.files.count("cea.cpg") ? take("cea.cpg") : QByteArray("UTF-8");
    if (files.shp.isEmpty() || files.shx.isEmpty() || files.dbf.isEmpty()) {
        result.error = QStringLiteral("shapelib wrote no shapefile: %1")
                           .arg(folder.errors.join(QStringLiteral("; ")));
        return result;
    }
    if (files.prj.isEmpty()) {
        result.error = QStringLiteral("PROJ has no ESRI description of %1 for the .prj file")
                           .arg(map.crs.code);
        return result;
    }
    // The files are set only here, after all the checks, so a result with an error has none.
    // Warnings can accompany either outcome.
    result.files = std::move(files);
    return result;
}

std::optional<QString> ShapefileNameProblem(const QString& shpPath)
{
    // The length test refuses a bare ".shp", which has a suffix but no name before it.
    if (!shpPath.endsWith(QLatin1String(".shp"), Qt::CaseInsensitive) ||
        QFileInfo(shpPath).fileName().size() <= 4)
        return QStringLiteral("a shapefile's name ends in .shp, not \"%1\"").arg(shpPath);
    return std::nullopt;
}

// Expects a name that passed ShapefileNameProblem, as it drops the last four characters unchecked.
// Only an all-capital .SHP gives capital suffixes; map.Shp gives map.shp and so on. WriteShapefile
// picks paths by position, so the order matters.
QStringList ShapefilePaths(const QString& shpPath)
{
    const QString stem = shpPath.left(shpPath.size() - 4);
    const bool upper = shpPath.endsWith(QLatin1String(".SHP"));
    QStringList paths;
    for (const char* suffix : {".shp", ".shx", ".dbf", ".prj", ".cpg"}) {
        const QString s = QLatin1String(suffix);
        paths << stem + (upper ? s.toUpper() : s);
    }
    return paths;
}

std::optional<QString> WriteShapefile(const QString& shpPath, const ShapefileFiles& files,
                                      bool replace, bool waitForReader)
{
    if (const std::optional<QString> problem = ShapefileNameProblem(shpPath))
        return problem;
    const QStringList paths = ShapefilePaths(shpPath);
    if (!replace) {
        for (const QString& path : paths) {
            // exists() follows links and is false for one whose target is gone, so links are
            // tested separately. All five paths are checked before anything is written.
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                return QStringLiteral("%1 exists; use --force to replace it").arg(path);
        }
    }
    // The sidecars first and the .shp last, so a reader that finds the new .shp finds its files.
    const std::pair<const QString*, const QByteArray*> order[] = {{&paths[1], &files.shx},
                                                                  {&paths[2], &files.dbf},
                                                                  {&paths[3], &files.prj},
                                                                  {&paths[4], &files.cpg},
                                                                  {&paths[0], &files.shp}};
    // The first failure ends the writing, and files already replaced stay replaced.
    for (const auto& [path, bytes] : order) {
        QString error;
        if (!settings::WriteFileAtomically(*path, *bytes, &error,
                                           settings::AtomicFile::Existing::Replace, nullptr,
                                           waitForReader))
            return QStringLiteral("cannot write %1: %2").arg(*path, error);
    }
    return std::nullopt;
}

} // namespace ombrelix::geo
