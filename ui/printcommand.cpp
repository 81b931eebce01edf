#include "ui/printcommand.h"

#include "model/modelstate.h"
#include "report/pagecanvas.h"
#include "report/printercanvas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>

namespace ombrelix::ui {

bool PrintDialogChooser::choose(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    return dialog.exec() == QDialog::Accepted;
}

namespace {

QString BoxText(const QWidget& window, const char* name)
{
    const auto* box = window.findChild<QLineEdit*>(QLatin1String(name));
    return box ? box->text() : QString();
}

QString ListText(const QWidget& window, const char* name)
{
    const auto* list = window.findChild<QComboBox*>(QLatin1String(name));
    return list ? list->currentText() : QString();
}

bool IsSelected(const QWidget& window, const char* name)
{
    const auto* option = window.findChild<QRadioButton*>(QLatin1String(name));
    return option && option->isChecked();
}

} // namespace

report::ReportInputs GatherReportInputs(const QWidget& window, const model::ModelState& state,
                                        const QLocale& locale)
{
    report::ReportInputs in;
    in.Text1 = BoxText(window, "Text1");
    in.Text2 = BoxText(window, "Text2");
    in.Text3 = BoxText(window, "Text3");
    in.Text4 = BoxText(window, "Text4");
    in.Text5 = BoxText(window, "Text5");
    in.Text6 = BoxText(window, "Text6");
    in.Text7 = BoxText(window, "Text7");
    in.Text8 = BoxText(window, "Text8");
    in.Text9 = BoxText(window, "Text9");
    in.Text10 = BoxText(window, "Text10");
    in.Text11 = BoxText(window, "Text11");
    in.Text20 = BoxText(window, "Text20");
    in.Text12 = BoxText(window, "Text12");
    in.Text13 = BoxText(window, "Text13");

    in.Option1 = IsSelected(window, "Option1");
    in.GrdwtrVel1 = BoxText(window, "GrdwtrVel1");
    in.ConductivityBox = BoxText(window, "ConductivityBox");
    in.GradientBox = BoxText(window, "GradientBox");
    in.PorosityBox = BoxText(window, "PorosityBox");
    in.GrdwtrVel2 = BoxText(window, "GrdwtrVel2");
    in.Vel1Units = ListText(window, "Vel1Units");
    in.CondUnits = ListText(window, "CondUnits");
    in.Vel2Units = ListText(window, "Vel2Units");

    in.WellName = BoxText(window, "WellName");
    in.DistanceBox = BoxText(window, "DistanceBox");
    in.HistoricalBox = BoxText(window, "HistoricalBox");
    in.HighestDateBox = BoxText(window, "HighestDateBox");
    in.RecentResultsBox = BoxText(window, "RecentResultsBox");
    in.RecentDateBox = BoxText(window, "RecentDateBox");
    const auto* rely = window.findChild<QLabel*>(QStringLiteral("RelyNumber"));
    in.RelyNumber = rely ? rely->text() : QString();

    if (IsSelected(window, "MTBEOption(0)"))
        in.Contaminant = report::ReportContaminant::Mtbe;
    else if (IsSelected(window, "MTBEOption(1)"))
        in.Contaminant = report::ReportContaminant::Tba;
    else
        in.Contaminant = report::ReportContaminant::None;
    in.ActionLevel = report::ActionLevelText(state, in.Contaminant, locale);

    in.FinalDistance = BoxText(window, "FinalDistance");
    in.FinalWidth = BoxText(window, "FinalWidth");
    in.ExpirationDate = BoxText(window, "ExpirationDate");
    in.YearsLeft = BoxText(window, "YearsLeft");
    in.CurrentDate = BoxText(window, "CurrentDate");
    return in;
}

PrintOutcome PrintReport(QWidget& window, const model::ModelState& state, const QLocale& locale,
                         PrinterChooser& chooser)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Ombrelix summary report"));
    printer.setFullPage(false);
    if (!chooser.choose(printer, &window))
        return PrintOutcome::Cancelled;
    // One copy of one upright page, whatever else the dialog offered: the layout is portrait
    // and would lose its lower sections on a landscape page.
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageOrientation(QPageLayout::Portrait);

    const QList<report::ReportItem> items =
        report::ComposeReport(GatherReportInputs(window, state, locale));
    report::PrinterCanvas canvas(printer);
    return report::EmitReport(items, canvas) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

PrintOutcome PrintReport(QWidget& window, const model::ModelState& state, const QLocale& locale)
{
    PrintDialogChooser chooser;
    return PrintReport(window, state, locale, chooser);
}

} // namespace ombrelix::ui
