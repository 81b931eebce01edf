/*
 * Puts each question of the chooser interface to the user as one modal QFileDialog and hands back
 * the picked path, or nothing when the user cancels. The public methods choose the title, filters
 * and suffix, and one shared helper builds the dialog, runs it and reads the answer. No state is
 * kept between calls, so the caller brings the starting folder or the suggested path each time.
 */
#include "ui/shell/filechooser.h"

#include <QFileDialog>

namespace ombrelix::ui {

namespace {

const QString SiteFilter = QStringLiteral("Ombrelix sites (*.ombrelix)");
const QString AllFilter = QStringLiteral("All files (*)");

std::optional<QString> Ask(QWidget* parent, const QString& title, const QString& start,
                           QFileDialog::AcceptMode mode, const QStringList& filters,
                           const QString& suffix)
{
    QFileDialog dialog(parent, title, start);
    dialog.setAcceptMode(mode);
    // ExistingFile makes the dialog insist on a file that is there; a save has to accept a name
    // that does not exist yet.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // A name typed without the extension gets it, so the file opens with Ombrelix again.
    dialog.setDefaultSuffix(suffix);
    // The suggested name is selected for a save. For opening, start is a folder, so there is no
    // file to select.
    if (mode == QFileDialog::AcceptSave && !start.isEmpty())
        dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> DialogFileChooser::openSite(QWidget* parent, const QString& folder)
{
    // The empty suffix leaves a typed name as it is, since the user names a file that already
    // exists.
    return Ask(parent, QStringLiteral("Open Site"), folder, QFileDialog::AcceptOpen,
               {SiteFilter, AllFilter}, QString());
}

std::optional<QString> DialogFileChooser::saveSite(QWidget* parent, const QString& suggested)
{
    return Ask(parent, QStringLiteral("Save Site As"), suggested, QFileDialog::AcceptSave,
               {SiteFilter}, QStringLiteral("ombrelix"));
}

std::optional<QString> DialogFileChooser::savePdf(QWidget* parent, const QString& suggested)
{
    return Ask(parent, QStringLiteral("Export Report as PDF"), suggested, QFileDialog::AcceptSave,
               {QStringLiteral("PDF files (*.pdf)")}, QStringLiteral("pdf"));
}

std::optional<QString> DialogFileChooser::saveFilingPdf(QWidget* parent, const QString& suggested)
{
    return Ask(parent, QStringLiteral("Export Filing Report as PDF"), suggested,
               QFileDialog::AcceptSave, {QStringLiteral("PDF files (*.pdf)")},
               QStringLiteral("pdf"));
}

std::optional<QString> DialogFileChooser::openMonitoringData(QWidget* parent, const QString& folder)
{
    return Ask(parent, QStringLiteral("Import Monitoring Data"), folder, QFileDialog::AcceptOpen,
               {QStringLiteral("Monitoring data (*.csv *.txt)"), AllFilter}, QString());
}

} // namespace ombrelix::ui
