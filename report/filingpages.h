#pragma once

#include "model/base/placement.h"
#include "plot/chart.h"
#include "plot/plumecharts.h"
#include "report/pagedcanvas.h"
#include "report/pdfdocument.h"
#include "report/report.h"

#include <QDate>
#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace ombrelix::report {

// What heads every page of the filing report after the first.
struct FilingHeader {
    QString siteName;
    QString caseNumber;
    QDate prepared; // the run's day
    QString version;
};

// The fact sheet's figures as plain values; the window and the command line take the geographic
// ones from the geo layer, which this layer does not link.
struct CeaFacts {
    QString contaminant; // "MTBE"
    double highestPpb = 0;
    double actionLevelPpb = 0;
    model::CeaBoundary boundary = model::CeaBoundary::Cea;
    double lengthFt = 0;
    double widthFt = 0;
    double areaAcres = 0;
    QDate startDate;
    std::optional<QDate> expiration;
    // Whole years, then months; unset without an expiration date.
    std::optional<int> durationYears;
    std::optional<int> durationMonths;
    std::optional<double> depthFt;
    // The coordinate system: its name and code ("NAD83 / New Jersey (ftUS)", "EPSG:3424"), the
    // names of its two coordinates and their unit.
    QString systemName;
    QString systemCode;
    QString eastName = QStringLiteral("Easting");
    QString northName = QStringLiteral("Northing");
    QString unit; // "US survey foot", "metre", "degree"
    bool geographic = false;
    // The boundary's corners in the system (easting/longitude as x), in the ring's order; for
    // the envelope the corners of the flow-aligned rectangle around it.
    std::vector<QPointF> corners;
    int vertexCount = 0;     // of the filed ring
    double latitudeDeg = 0;  // the source, WGS84, north positive
    double longitudeDeg = 0; // east positive
    double flowAzimuthDeg = 0;
    QString operation;               // the transformation PROJ used
    std::optional<double> accuracyM; // its accuracy; unset when PROJ does not know it
};

// A page another part of the report paints below the header (the evidence page, the uncertainty
// page): the title set above its area (none when empty) and its painter; false when it could not
// be painted.
struct FilingExtraPage {
    QString title;
    std::function<bool(QPainter& painter, const QRectF& area)> paint;
};

// Every page of the filing report after the summary report.
struct FilingReport {
    FilingHeader header;
    CeaFacts facts;
    plot::Chart northUpMap;
    plot::PlumeCharts charts;
    std::vector<FilingExtraPage> extraPages; // in their order, after the charts
    QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates);
    // The units the fact sheet and the charts are stated in; metric gives the feet beside.
    model::UnitSystem units = model::UnitSystem::UsCustomary;
};

// The height of the header above every filing page's body, in points; a page painted below it
// by another part is laid out for the printable area less this.
inline constexpr double kFilingHeaderPoints = 40;
QSizeF FilingBodyPoints(QSizeF areaPoints);

// The number of pages of the filing, the summary report's page included.
int FilingPageCount(const FilingReport& report);

// "Page 2 of 6" and the rest of a page's header line.
QString FilingPageNumber(int page, int count);

// The filing's own pages, from page 2, each headed; and the whole document, the summary report
// of the items as page 1.
QList<PagePainter> FilingPages(const FilingReport& report);
ReportDocument FilingDocument(const QList<ReportItem>& items, const FilingReport& report);

// The pages' parts, each in an area of the painter's device coordinates.
void PaintFilingHeader(QPainter& painter, const QRectF& area, const FilingHeader& header, int page,
                       int count, const QLocale& locale);
void PaintFactSheet(QPainter& painter, const QRectF& area, const CeaFacts& facts,
                    const QLocale& locale,
                    model::UnitSystem units = model::UnitSystem::UsCustomary);
void PaintMethodPage(QPainter& painter, const QRectF& area, const QString& version);

// The fact sheet's lines, label and value, as printed.
std::vector<std::pair<QString, QString>>
FactSheetLines(const CeaFacts& facts, const QLocale& locale,
               model::UnitSystem units = model::UnitSystem::UsCustomary);
// The method page's paragraphs, as printed after its title.
QStringList MethodParagraphs(const QString& version);

// A WGS84 coordinate as the fact sheet writes it: degrees to six decimals with its hemisphere,
// "40.786750° N".
QString LatitudeText(double degrees, const QLocale& locale);
QString LongitudeText(double degrees, const QLocale& locale);

// The name the fact sheet and the map give each boundary choice.
QString BoundaryName(model::CeaBoundary boundary);

} // namespace ombrelix::report
