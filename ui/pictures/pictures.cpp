/*
 * Builds the resource paths of the program's pictures and wraps the Intro pixels drawn by the
 * build in an image. The path functions only join strings and do not look whether the resource
 * exists; an index outside its table gives an empty path instead. AllSvgPictures goes through the
 * same tables and functions, so a file added to a table is listed there too.
 */
#include "ui/pictures/pictures.h"

#include <QResource>
#include <cstdint>
#include <iterator>

namespace ombrelix::ui {

namespace {

QString Resource(const char* name)
{
    return QStringLiteral(":/pictures/") + QLatin1String(name);
}

const char* const kBackgroundPages[] = {"background1.svg", "background2.svg", "background3.svg",
                                        "background4.svg", "background5.svg", "background6.svg",
                                        "background7.svg"};

// The position in this table is the unit index itself, so moving an entry changes the chart a unit
// gets.
const char* const kConductivityCharts[] = {"conductivity-ftday.svg", "conductivity-ftsec.svg",
                                           "conductivity-ftyr.svg",  "conductivity-cmsec.svg",
                                           "conductivity-msec.svg",  "conductivity-mday.svg"};

} // namespace

namespace Pictures {

QString Intro()
{
    return Resource("intro.svg");
}

QImage IntroDrawnAt(QSize pixels)
{
    const QSize drawn(OMBRELIX_INTRO_DRAWN_WIDTH, OMBRELIX_INTRO_DRAWN_HEIGHT);
    if (pixels != drawn)
        return {};
    const QResource resource(Resource("intro-drawn.argb32"));
    const qsizetype bytesPerLine = qsizetype(drawn.width()) * 4;
    // The pixels come without a header, so their length is the one sign that they fit the size: at
    // 4 bytes a pixel, 600 x 400 would need 2400 * 400 = 960000 bytes.
    if (!resource.isValid() || resource.size() != bytesPerLine * drawn.height())
        return {};
    const auto* data = resource.data();
    // Pixels are read 32 bits at a time; data the resource system packed or misaligned is copied.
    if (resource.compressionAlgorithm() != QResource::NoCompression ||
        reinterpret_cast<std::uintptr_t>(data) % alignof(quint32) != 0) {
        const QByteArray copy = resource.uncompressedData();
        if (copy.size() != bytesPerLine * drawn.height())
            return {};
        // This QImage only borrows the buffer of the local byte array; copy() gives the result its
        // own pixels before that array goes.
        return QImage(reinterpret_cast<const uchar*>(copy.constData()), drawn.width(),
                      drawn.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied)
            .copy();
    }
    return QImage(data, drawn.width(), drawn.height(), bytesPerLine,
                  QImage::Format_ARGB32_Premultiplied);
}

QString BackgroundPage(int page)
{
    // Pages count from 1 and the table from 0: page 7 reads entry 6, while 0 and 8 are refused.
    if (page < 1 || page > int(std::size(kBackgroundPages)))
        return {};
    return Resource(kBackgroundPages[page - 1]);
}

QString ConductivityChart(int unitIndex)
{
    if (unitIndex < 0 || unitIndex >= int(std::size(kConductivityCharts)))
        return {};
    return Resource(kConductivityCharts[unitIndex]);
}

QString PorosityChart()
{
    return Resource("porosity.svg");
}

QString ReliabilityChart()
{
    return Resource("reliability.svg");
}

QString Icon()
{
    return Resource("icon.svg");
}

QString Icon32()
{
    return Resource("icon-32.png");
}

QStringList AllSvgPictures()
{
    QStringList all{Intro()};
    for (int page = 1; page <= int(std::size(kBackgroundPages)); ++page)
        all << BackgroundPage(page);
    for (int unit = 0; unit < int(std::size(kConductivityCharts)); ++unit)
        all << ConductivityChart(unit);
    // Icon32 is left out because it is a PNG.
    all << PorosityChart() << ReliabilityChart() << Icon();
    return all;
}

} // namespace Pictures

} // namespace ombrelix::ui
