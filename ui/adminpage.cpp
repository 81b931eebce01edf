#include "ui/adminpage.h"

#include "ui/enterkey.h"
#include "ui/hintline.h"
#include "ui/leaveguard.h"
#include "ui/pagecontext.h"
#include "ui/pagewidgets.h"
#include "ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextBoundaryFinder>

namespace ombrelix::ui {

namespace {

struct BoxRow {
    const char* name;
    const char* spoken; // the accessible name: its label's text
    int x, y, width, kept;
};

constexpr BoxRow Boxes[] = {
    {"Text1", "Site Name", 1200, 2280, 3855, 40},
    {"Text2", "Address", 1200, 2760, 3855, 40},
    {"Text3", "City", 1200, 3240, 2535, 25},
    {"Text4", "County", 1200, 3720, 1215, 10},
    {"Text5", "Case #", 6480, 2280, 1575, 16},
    {"Text6", "UST #", 6480, 2760, 855, 7},
    {"Text7", "Lot(s)", 1200, 4440, 1335, 12},
    {"Text8", "Block(s)", 1200, 4920, 1335, 12},
    {"Text9", "Latitude degrees", 5400, 4440, 375, 2},
    {"Text10", "Latitude minutes", 6000, 4440, 375, 2},
    {"Text11", "Latitude seconds", 6600, 4440, 495, 4},
    {"Text20", "Longitude degrees", 5400, 4920, 375, 2},
    {"Text12", "Longitude minutes", 6000, 4920, 375, 2},
    {"Text13", "Longitude seconds", 6600, 4920, 495, 4},
};

struct LabelRow {
    const char* name;
    const char* caption;
    int x, y, width;
};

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

QString KeepCharacters(const QString& text, int count)
{
    if (count <= 0)
        return {};
    if (text.size() <= count)
        return text; // never more characters than UTF-16 units
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int kept = 0;
    qsizetype end = 0;
    while (kept < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
        ++kept;
    }
    return text.left(end);
}

AdminPage::AdminPage(PageContext& context, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AdminPage"));

    PlaceLabel(this, QStringLiteral("Label12"), QStringLiteral("Administrative Data"), 240, 480,
               3375, 375, PageTitleStyle);

    QLabel* explanation =
        PlaceLabel(this, QStringLiteral("Label7"), ExplanationText, 240, 1200, 8535, 855, 9.75);
    explanation->setWordWrap(true);

    for (const LabelRow& row : Labels)
        PlaceLabel(this, QLatin1String(row.name), QString::fromUtf8(row.caption), row.x, row.y,
                   row.width, 255);

    for (const BoxRow& row : Boxes) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(row.name));
        box->setAccessibleName(QLatin1String(row.spoken));
        PlaceTwips(box, row.x, row.y, row.width, 285);
        const int kept = row.kept;
        context.leaveGuard.watch(box, [box, kept](bool) {
            const QString cut = KeepCharacters(box->text(), kept);
            if (cut != box->text())
                box->setText(cut);
            return false;
        });
    }

    for (const BoxRow& row : Boxes) {
        QLineEdit* current = box(QLatin1String(row.name));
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
    return findChild<QLineEdit*>(name, Qt::FindDirectChildrenOnly);
}

} // namespace ombrelix::ui
