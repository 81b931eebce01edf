/*
 * Builds the page for the site's administrative data from two constant tables, one of captions and
 * one of entry boxes with the model field behind each. Every box is tied to its field of the
 * shared site through MirrorBox and watched by the leave guard, so that the site can hand back a
 * shortened text when the focus goes. The list of created boxes runs parallel to the box table,
 * and both the lookup by field and the display of another site rely on the two having the same
 * order.
 */
#include "ui/pages/adminpage.h"

#include "model/site.h"
#include "ui/base/controlnames.h"
#include "ui/base/pagecontext.h"
#include "ui/base/pagewidgets.h"
#include "ui/base/twips.h"
#include "ui/entry/enterkey.h"
#include "ui/entry/hintline.h"
#include "ui/entry/leaveguard.h"
#include "ui/entry/sitemirror.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace ombrelix::ui {

namespace {

// The height is not part of a row, because the constructor gives every box 285.
struct BoxRow {
    model::Field field;
    const char* spoken; // the accessible name: its label's text
    int x, y, width;
};

// Row i describes m_boxes[i], and the boxes are created in this order, which is also Qt's default
// Tab order. The first and last rows decide where Enter wraps: from Longitude seconds back to Site
// Name.
constexpr BoxRow Boxes[] = {
    {model::Field::SiteName, "Site Name", 1200, 2280, 3855},
    {model::Field::Address, "Address", 1200, 2760, 3855},
    {model::Field::City, "City", 1200, 3240, 2535},
    {model::Field::County, "County", 1200, 3720, 1215},
    {model::Field::CaseNumber, "Case #", 6480, 2280, 1575},
    {model::Field::UstNumber, "UST #", 6480, 2760, 855},
    {model::Field::Lots, "Lot(s)", 1200, 4440, 1335},
    {model::Field::Blocks, "Block(s)", 1200, 4920, 1335},
    {model::Field::LatitudeDegrees, "Latitude degrees", 5400, 4440, 375},
    {model::Field::LatitudeMinutes, "Latitude minutes", 6000, 4440, 375},
    {model::Field::LatitudeSeconds, "Latitude seconds", 6600, 4440, 495},
    {model::Field::LongitudeDegrees, "Longitude degrees", 5400, 4920, 375},
    {model::Field::LongitudeMinutes, "Longitude minutes", 6000, 4920, 375},
    {model::Field::LongitudeSeconds, "Longitude seconds", 6600, 4920, 495},
};

struct LabelRow {
    const char* name;
    const char* caption;
    int x, y, width;
};

// A text caption sits 120 lower than its box, as Site Name does with 2400 against 2280. The
// degree, minute and second marks share the y of their boxes instead, 4440 or 4920.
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

    for (const LabelRow& row : Labels) {
        // The degree sign takes two bytes in UTF-8, so reading the caption as Latin-1, as is done
        // for the plain ASCII names, would show two characters in its place.
        const QString caption = QString::fromUtf8(row.caption);
        // The minute and second marks are single hairline strokes that antialiasing turns
        // grey; in bold they are as dark as the text beside them.
        const bool mark = !caption.contains(QRegularExpression(QStringLiteral("\\w")));
        // The degree captions hold no word character either, so they turn bold along with the
        // minute and second marks, while "Lot(s)" contains letters and stays regular.
        PlaceLabel(this, QLatin1String(row.name), caption, row.x, row.y, row.width, 255,
                   {8.25, mark});
    }

    for (const BoxRow& row : Boxes) {
        auto* box = new QLineEdit(this);
        box->setObjectName(ControlName(row.field));
        box->setAccessibleName(QLatin1String(row.spoken));
        PlaceTwips(box, row.x, row.y, row.width, 285);
        m_boxes.append(box);
        // The leave handler runs long after this loop has ended, so it captures the field by
        // value. It captures the context by reference, which therefore has to outlive the handler.
        const model::Field field = row.field;
        MirrorBox(box, context.site, field);
        // Each box keeps at most its number of characters, cut when the focus leaves it.
        context.leaveGuard.watch(box, [box, &context, field](bool) {
            // The optional is copied out of the temporary outcome, so it stays valid for the body.
            // Without a text the box is left alone, because setText would drop the user's
            // selection and undo history.
            if (const auto cut = context.site.leave(field).text)
                box->setText(*cut);
            // The result is the same whether or not the text was cut, and the handler's bool
            // argument is ignored.
            return false;
        });
    }

    // Enter in the last box goes back to the first; in the others it moves on as Tab does.
    for (QLineEdit* box : m_boxes) {
        // This needs the complete list, hence a second loop: inside the first one, each new box
        // would have been the last for a moment.
        if (box == m_boxes.back())
            InstallEnterMovesTo(box, m_boxes.front());
        else
            InstallEnterAsTab(box);
    }

    PlaceHintLine(this, QStringLiteral("Label45"),
                  QStringLiteral("Click on Hydro tab to continue entering data"), 2160, 5880, 4815,
                  255);
}

// Searches the table rather than the widgets, then uses the index found on m_boxes. A field
// without a row in Boxes gives nullptr, so callers must check the result.
QLineEdit* AdminPage::box(model::Field field) const
{
    for (qsizetype i = 0; i < m_boxes.size(); ++i)
        if (Boxes[i].field == field)
            return m_boxes[i];
    return nullptr;
}

// Reads from the site passed in, not from the context. Only the boxes are written; the labels are
// the same for every site.
void AdminPage::showSite(const model::Site& site)
{
    for (qsizetype i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setText(site.texts().text(Boxes[i].field));
}

} // namespace ombrelix::ui
