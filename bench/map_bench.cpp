// The map files of the worked example: placing its three shapes (about 330 vertices) by PROJ in
// WGS 84, UTM and New Jersey's State Plane, and writing the shapefile, KML and GeoJSON in memory.
#include "geo/plumemap.h"
#include "geo/shapefile.h"
#include "tests/support/examplerun.h"

#include <benchmark/benchmark.h>

using namespace ombrelix;

namespace {

const std::vector<model::PlumeShape>& Shapes()
{
    static const std::vector<model::PlumeShape> shapes = [] {
        const model::PlumeFigures f = ExampleRunFigures();
        return geo::MapShapes(model::ShapesOf(f.envelope, 708, 283), true);
    }();
    return shapes;
}

geo::MapResult Place(const QString& crs)
{
    return geo::PlaceOnMap(Shapes(), model::CeaBoundary::Cea, 80, QStringLiteral("MW-2"),
                           {40.218, -74.7584, 135}, crs);
}

void BM_Place(benchmark::State& state, const char* crs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Place(QString::fromLatin1(crs)));
}
BENCHMARK_CAPTURE(BM_Place, wgs84, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Place, utm, "utm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Place, new_jersey, "EPSG:3424")->Unit(benchmark::kMillisecond);

void BM_Files(benchmark::State& state)
{
    const geo::PlacedMap map = *Place(QStringLiteral("EPSG:3424")).map;
    const model::FilingFacts facts =
        model::FilingFactsOf(ExampleRunFigures(), {}, QDate(2000, 1, 1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(geo::ShapefileBytes(map, facts));
        benchmark::DoNotOptimize(geo::PlumeKml(map, facts));
        benchmark::DoNotOptimize(geo::PlumeGeoJson(map, facts));
    }
}
BENCHMARK(BM_Files)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
