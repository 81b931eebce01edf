/*
 * Builds a form of captions and text boxes from two constant tables and ties each box to one field
 * of the shared site. The constructor places the captions, then creates the boxes, mirrors each to
 * its field and has the leave guard watch it. A last pass finds the boxes again by object name and
 * sets what Enter does in them. The page class has no data members, so a box is reached later
 * through its name.
 */
#include "ui/adminpage.h"

#include "model/site.h"
#include "ui/enterkey.h"
#include "ui/hintline.h"
#include "ui/leaveguard.h"
#include "ui/pagecontext.h"
#include "ui/pagewidgets.h"
#include "ui/sitemirror.h"
#include "ui/twips.h"

#include <QLabel>
#include <QLineEdit>

namespace ombrelix::ui {

namespace {

struct BoxRow {
    const char* name;
    model::Field field;
    const char* spoken; // the accessible name: its label's text
    int x, y, width;
};

// Row order matters: boxes are created in it and Qt's Tab order follows creation, so Text20 stands
// before Text12 to lead from latitude seconds to longitude degrees. Positions are twips, 1440 to
// the inch, so x 1200 is 5/6 inch.
constexpr BoxRow Boxes[] = {
    {"Text1", model::Field::SiteName, "Site Name", 1200, 2280, 3855},
    {"Text2", model::Field::Address, "Address", 1200, 2760, 3855},
    {"Text3", model::Field::City, "City", 1200, 3240, 2535},
    {"Text4", model::Field::County, "County", 1200, 3720, 1215},
    {"Text5", model::Field::CaseNumber, "Case #", 6480, 2280, 1575},
    {"Text6", model::Field::UstNumber, "UST #", 6480, 2760, 855},
    {"Text7", model::Field::Lots, "Lot(s)", 1200, 4440, 1335},
    {"Text8", model::Field::Blocks, "Block(s)", 1200, 4920, 1335},
    {"Text9", model::Field::LatitudeDegrees, "Latitude degrees", 5400, 4440, 375},
    {"Text10", model::Field::LatitudeMinutes, "Latitude minutes", 6000, 4440, 375},
    {"Text11", model::Field::LatitudeSeconds, "Latitude seconds", 6600, 4440, 495},
    {"Text20", model::Field::LongitudeDegrees, "Longitude degrees", 5400, 4920, 375},
    {"Text12", model::Field::LongitudeMinutes, "Longitude minutes", 6000, 4920, 375},
    {"Text13", model::Field::LongitudeSeconds, "Longitude seconds", 6600, 4920, 495},
};

struct LabelRow {
    const char* name;
    const char* caption;
    int x, y, width;
};

// A caption beside a box starts 120 twips below the box's top, as 2400 against 2280 for Site Name;
// the degree, minute and second marks share their box's y instead.
const LabelRow Labels[] = {
    {"Label2", "Site Name", 240, 2400, 855},  {"Label36", "Address", 240, 2880, 735},
    {"Label3", "City", 240, 3360, 375},       {"Label4", "County", 240, 3840, 615},
    {"Label8", "Lot(s)", 240, 4560, 615},     {"Label9", "Block(s)", 240, 5040, 735},
    {"Label6", "Case #", 5520, 2400, 735},    {"Label5", "UST #", 5520, 2880, 615},
    {"Label10", "Latitude", 4440, 4560, 735}, {"Label11", "Longitude", 4440, 5040, 855},
    {"Label52", " \u00B0", 5760, 4440, 255},  {"Label50", " '", 6360, 4440, 255},
    {"Label34", "\"", 7200, 4440, 255},       {"Label59", " \u00B0", 5760, 4920, 255},
    {"Label58", " '", 6360, 4920, 255},       {"Label54", "\"", 7200, 4920, 375},
};

const QString ExplanationText = QStringLiteral(
    "The information requested on this page is not required by the model to complete it's "
    "calculations.  However, if the information is provided, the program can provide a report "
    "with all the information needed to establish a CEA for an MTBE or TBA plume. ");

} // namespace

AdminPage::AdminPage(PageContext& context, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AdminPage"));

    PlaceLabel(this, QStringLiteral("Label12"), QStringLiteral("Administrative Data"), 240, 480,
               3375, 375, PageTitleStyle);

    QLabel* explanation =
        PlaceLabel(this, QStringLiteral("Label7"), ExplanationText, 240, 1200, 8535, 855, 9.75);
    explanation->setWordWrap(true);

    // Captions are read as UTF-8 because the degree sign takes two bytes there, which Latin-1
    // would turn into two characters.
    for (const LabelRow& row : Labels)
        PlaceLabel(this, QLatin1String(row.name), QString::fromUtf8(row.caption), row.x, row.y,
                   row.width, 255);

    for (const BoxRow& row : Boxes) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(row.name));
        box->setAccessibleName(QLatin1String(row.spoken));
        PlaceTwips(box, row.x, row.y, row.width, 285);
        // The watcher below runs after this loop has ended, so it holds its own copy of the field;
        // context is held by reference and must outlive the watch.
        const model::Field field = row.field;
        MirrorBox(box, context.site, field);
        // Each box keeps at most its number of characters, cut when the focus leaves it.
        context.leaveGuard.watch(box, [box, &context, field](bool) {
            // With no cut text the box is left alone, since setText would move the cursor and
            // clear the undo history.
            if (const auto cut = context.site.leave(field).text)
                box->setText(*cut);
            return false;
        });
    }

    for (const BoxRow& row : Boxes) {
        QLineEdit* current = box(QLatin1String(row.name));
        // Text13 is the last row, so Enter there wraps round to the first box; a new last row
        // needs this name changed.
        if (current->objectName() == QLatin1String("Text13"))
            InstallEnterMovesTo(current, box(QStringLiteral("Text1")));
        else
            InstallEnterAsTab(current);
    }

    PlaceHintLine(this, QStringLiteral("Label45"),
                  QStringLiteral("Click on Hydro tab to continue entering data"), 2160, 5880, 4815,
                  255);
}

QLineEdit* AdminPage::box(const QString& name) const
{
    // Null when no direct child line edit has that name; the constructor relies on a hit, asking
    // only for names its first loop has set.
    return findChild<QLineEdit*>(name, Qt::FindDirectChildrenOnly);
}

} // namespace ombrelix::ui
