/*
 * Writes a placed map and its filing facts as GeoJSON or KML bytes. Both writers go through the
 * shapes and then the points, taking the WGS 84 coordinates and leaving the projected ones aside.
 * ShapeProperties supplies one list of keys and values to both, so a figure added there reaches
 * both formats. Rings are stored open, and each writer closes them by repeating the first corner.
 * Unknown figures travel as JSON nulls until they are written.
 */
#include "geo/plumemap.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamWriter>
#include <cmath>

namespace ombrelix::geo {

using namespace model;

namespace {

// The figures every shape of a map carries, in order, as (key, value); a null value is unknown.
QList<QPair<QString, QJsonValue>> ShapeProperties(const PlacedShape& s, const FilingFacts& f)
{
    // A missing or invalid date becomes a JSON null, like the other unknown figures.
    auto date = [](const std::optional<QDate>& d) {
        return d && d->isValid() ? QJsonValue(d->toString(Qt::ISODate)) : QJsonValue();
    };
    // This order is the row order in the KML; in GeoJSON it is lost, because QJsonObject keeps its
    // keys sorted. The keys' endings matter too: Shown picks its rounding by _ft and _acres.
    return {
        {QStringLiteral("kind"), ShapeKindKey(s.shape.kind)},
        {QStringLiteral("label"), s.label},
        {QStringLiteral("cea_boundary"), s.filed},
        {QStringLiteral("contaminant"), f.contaminant},
        {QStringLiteral("action_level_ppb"), f.actionLevelPpb},
        {QStringLiteral("reach_ft"), s.shape.lengthFt},
        {QStringLiteral("width_ft"), s.shape.widthFt},
        {QStringLiteral("area_acres"), s.shape.areaAcres()},
        {QStringLiteral("site_name"), f.siteName},
        {QStringLiteral("case_number"), f.caseNumber},
        {QStringLiteral("ust_number"), f.ustNumber},
        {QStringLiteral("start_date"), date(f.startDate)},
        {QStringLiteral("expiration_date"), date(f.expiration)},
        {QStringLiteral("duration_years"),
         f.duration ? QJsonValue(f.duration->years) : QJsonValue()},
        {QStringLiteral("duration_months"),
         f.duration ? QJsonValue(f.duration->months) : QJsonValue()},
        {QStringLiteral("depth_ft"), f.depthFt ? QJsonValue(*f.depthFt) : QJsonValue()},
    };
}

QJsonArray Position(const GeoPoint& p)
{
    return QJsonArray{p.longitudeDeg, p.latitudeDeg};
}

QJsonObject Feature(const QJsonObject& geometry, const QJsonObject& properties)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("Feature")},
                       {QStringLiteral("geometry"), geometry},
                       {QStringLiteral("properties"), properties}};
}

// A value as the KML description shows it: feet to a tenth, acres to a thousandth.
QString Shown(const QJsonValue& v, const QString& key = {})
{
    // The two suffix tests must come before the general number test below, which would otherwise
    // win. A reach_ft of 123.456 shows as 123.5 and an area_acres of 1.23456 as 1.235. An unknown
    // depth_ft is null, not a number, so it falls through to "unknown".
    if (v.isDouble() && key.endsWith(QLatin1String("_ft")))
        return QString::number(v.toDouble(), 'f', 1);
    if (v.isDouble() && key.endsWith(QLatin1String("_acres")))
        return QString::number(v.toDouble(), 'f', 3);
    if (v.isNull() || v.isUndefined())
        return QStringLiteral("unknown");
    if (v.isBool())
        return v.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 10);
    return v.toString();
}

QString KmlCoordinates(const std::vector<GeoPoint>& points, bool close)
{
    QStringList out;
    // Longitude -74.5 and latitude 40.25 become "-74.500000000,40.250000000,0". Nine decimals of a
    // degree are about 0.1 mm on the ground. A triple holds no spaces, since a space separates one
    // from the next.
    for (const GeoPoint& p : points)
        out << QStringLiteral("%1,%2,0")
                   .arg(p.longitudeDeg, 0, 'f', 9)
                   .arg(p.latitudeDeg, 0, 'f', 9);
    // Repeating the finished text makes the last triple equal the first to the digit. An empty
    // list has no first entry to repeat.
    if (close && !points.empty())
        out << out.front();
    return out.join(u' ');
}

void KmlData(QXmlStreamWriter& xml, const QList<QPair<QString, QJsonValue>>& data)
{
    xml.writeStartElement(QStringLiteral("ExtendedData"));
    for (const auto& [key, value] : data) {
        xml.writeStartElement(QStringLiteral("Data"));
        xml.writeAttribute(QStringLiteral("name"), key);
        // Shown gets no key here, so values keep up to ten significant digits: 123.456 stays as it
        // is while the table shows 123.5. A null is written as an empty value, where the table
        // says "unknown".
        xml.writeTextElement(QStringLiteral("value"), value.isNull() ? QString() : Shown(value));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

QString KmlTable(const QList<QPair<QString, QJsonValue>>& data)
{
    QString html = QStringLiteral("<table>");
    // Keys and values are escaped because the table goes into CDATA, where markup characters are
    // not escaped for HTML: the & in a site name has to become an entity here. A single arg call
    // fills both places, so a "%2" inside a value is not taken for a marker.
    for (const auto& [key, value] : data)
        html += QStringLiteral("<tr><th align=\"left\">%1</th><td>%2</td></tr>")
                    .arg(key.toHtmlEscaped(), Shown(value, key).toHtmlEscaped());
    return html + QStringLiteral("</table>");
}

} // namespace

QByteArray PlumeGeoJson(const PlacedMap& map, const FilingFacts& facts)
{
    QJsonArray features;
    for (const PlacedShape& s : map.shapes) {
        QJsonArray ring;
        for (const GeoPoint& p : s.wgs84)
            ring.append(Position(p));
        // A GeoJSON ring must end on its first position, so four corners make five positions.
        if (!s.wgs84.empty())
            ring.append(Position(s.wgs84.front()));
        QJsonObject properties;
        for (const auto& [key, value] : ShapeProperties(s, facts))
            properties.insert(key, value);
        features.append(Feature({{QStringLiteral("type"), QStringLiteral("Polygon")},
                                 {QStringLiteral("coordinates"), QJsonArray{ring}}},
                                properties));
    }
    for (const PlacedPoint& p : map.points) {
        features.append(Feature({{QStringLiteral("type"), QStringLiteral("Point")},
                                 {QStringLiteral("coordinates"), Position(p.wgs84)}},
                                {{QStringLiteral("kind"), p.kind},
                                 {QStringLiteral("label"), p.label},
                                 {QStringLiteral("downgradient_ft"), p.downgradientFt},
                                 {QStringLiteral("site_name"), facts.siteName}}));
    }
    const QJsonObject collection{{QStringLiteral("type"), QStringLiteral("FeatureCollection")},
                                 {QStringLiteral("features"), features}};
    return QJsonDocument(collection).toJson(QJsonDocument::Indented);
}

QByteArray PlumeKml(const PlacedMap& map, const FilingFacts& facts)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("kml"));
    // Has to follow the kml start tag at once: it is an attribute of that element, and the
    // unprefixed elements inside inherit it.
    xml.writeDefaultNamespace(QStringLiteral("http://www.opengis.net/kml/2.2"));
    xml.writeStartElement(QStringLiteral("Document"));
    xml.writeTextElement(QStringLiteral("name"),
                         facts.siteName.trimmed().isEmpty()
                             ? QStringLiteral("CEA boundary")
                             : QStringLiteral("%1: CEA boundary").arg(facts.siteName.trimmed()));
    // The filed boundary stands out; the other shapes are drawn thinner, and none hides the
    // ground under it.
    const std::pair<const char*, const char*> styles[] = {
        {"boundary", "ff0000ff"}, {"envelope", "ffff7f00"}, {"reported", "ff7f7f7f"}};
    // The ids are the targets of the styleUrl links written below. KML orders colour bytes as
    // alpha, blue, green, red, so ff0000ff is opaque red.
    for (const auto& [id, colour] : styles) {
        xml.writeStartElement(QStringLiteral("Style"));
        xml.writeAttribute(QStringLiteral("id"), QLatin1String(id));
        xml.writeStartElement(QStringLiteral("LineStyle"));
        xml.writeTextElement(QStringLiteral("color"), QLatin1String(colour));
        xml.writeTextElement(QStringLiteral("width"), QLatin1String(id) == QLatin1String("boundary")
                                                          ? QStringLiteral("3")
                                                          : QStringLiteral("1.5"));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("PolyStyle"));
        xml.writeTextElement(QStringLiteral("fill"), QStringLiteral("0"));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    for (const PlacedShape& s : map.shapes) {
        const auto data = ShapeProperties(s, facts);
        // The children keep the order KML's schema sets: name, description, styleUrl,
        // ExtendedData, then the geometry.
        xml.writeStartElement(QStringLiteral("Placemark"));
        xml.writeTextElement(QStringLiteral("name"), s.label);
        xml.writeStartElement(QStringLiteral("description"));
        xml.writeCDATA(KmlTable(data));
        xml.writeEndElement();
        // The filed shape takes the boundary style whatever its kind. Another shape links by its
        // kind's key, which must be one of the style ids above.
        xml.writeTextElement(QStringLiteral("styleUrl"),
                             s.filed ? QStringLiteral("#boundary")
                                     : QStringLiteral("#") + ShapeKindKey(s.shape.kind));
        KmlData(xml, data);
        xml.writeStartElement(QStringLiteral("Polygon"));
        xml.writeTextElement(QStringLiteral("tessellate"), QStringLiteral("1"));
        xml.writeStartElement(QStringLiteral("outerBoundaryIs"));
        xml.writeStartElement(QStringLiteral("LinearRing"));
        xml.writeTextElement(QStringLiteral("coordinates"), KmlCoordinates(s.wgs84, true));
        // Closes LinearRing, outerBoundaryIs, Polygon and Placemark, in that order.
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    }
    for (const PlacedPoint& p : map.points) {
        const QList<QPair<QString, QJsonValue>> data{
            {QStringLiteral("kind"), p.kind},
            {QStringLiteral("label"), p.label},
            {QStringLiteral("downgradient_ft"), p.downgradientFt},
            {QStringLiteral("site_name"), facts.siteName}};
        xml.writeStartElement(QStringLiteral("Placemark"));
        xml.writeTextElement(QStringLiteral("name"), p.label);
        xml.writeStartElement(QStringLiteral("description"));
        xml.writeCDATA(KmlTable(data));
        xml.writeEndElement();
        KmlData(xml, data);
        xml.writeStartElement(QStringLiteral("Point"));
        // A point is a single triple, so nothing is repeated to close it.
        xml.writeTextElement(QStringLiteral("coordinates"), KmlCoordinates({p.wgs84}, false));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace ombrelix::geo
