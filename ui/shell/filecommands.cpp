/*
 * Carries out the File menu's commands and keeps the document's state: the path here, the modified
 * flag in the window's widget. Commands that would discard the site first go through
 * maybeKeepChanges; then the window is filled, and setDocument records the path, clears the flag
 * and refreshes the title and the recent files. Saving takes the reverse way, from the window's
 * document to bytes to the file, and ends in the same setDocument. The PDF commands and the
 * preview first have the focused box left and the report confirmed, and they leave the path and
 * the flag alone.
 */
#include "ui/shell/filecommands.h"

#include "report/paper.h"
#include "settings/atomicfile.h"
#include "ui/base/messages.h"
#include "ui/shell/filechooser.h"
#include "ui/shell/menubar.h"
#include "ui/shell/recentfiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QWidget>

namespace ombrelix::ui {

namespace {

const QString ProgramName = QStringLiteral("Ombrelix");

// A site name made fit for a file name: no folder separators or control characters.
QString FileNameFor(const QString& name)
{
    QString safe = name;
    // Characters that Windows refuses in file names go as well, so "Lot 5/6: north" becomes "Lot
    // 5_6_ north".
    safe.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")),
                 QStringLiteral("_"));
    safe = safe.trimmed();
    // A leading dot would hide the file on Unix. A name made of dots alone ends up empty, which
    // suggestedPath replaces by "Untitled".
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    return safe;
}

} // namespace

// m_chooser starts at the program's own dialogs and is not null from then on, so the commands use
// it unchecked. It is initialised from m_ownChooser, which must stay declared before it.
FileCommands::FileCommands(DocumentWindow& window, MessageBoxes& messages, WindowMenus& menus,
                           QObject* parent)
    : QObject(parent), m_window(window), m_messages(messages), m_menus(menus),
      m_ownChooser(std::make_unique<DialogFileChooser>()), m_chooser(m_ownChooser.get())
{
    connect(m_menus.newSite, &QAction::triggered, this, &FileCommands::newSite);
    connect(m_menus.open, &QAction::triggered, this, &FileCommands::open);
    connect(m_menus.save, &QAction::triggered, this, &FileCommands::save);
    connect(m_menus.saveAs, &QAction::triggered, this, &FileCommands::saveAs);
    connect(m_menus.exportPdf, &QAction::triggered, this, &FileCommands::exportPdf);
    connect(m_menus.exportFilingPdf, &QAction::triggered, this, &FileCommands::exportFilingPdf);
    connect(m_menus.printPreview, &QAction::triggered, this, &FileCommands::printPreview);
    // Open Recent is read from the settings when the File menu opens, not at start.
    connect(m_menus.file, &QMenu::aboutToShow, this, &FileCommands::fillRecentMenu);
}

// Defined here because deleting through the unique_ptr needs the complete FileChooser type, which
// the header only declares.
FileCommands::~FileCommands() = default;

void FileCommands::setFileChooser(FileChooser* chooser)
{
    // Null puts the program's own dialogs back. A chooser given here is not owned, so it must
    // outlive its use.
    m_chooser = chooser ? chooser : m_ownChooser.get();
}

void FileCommands::setRecentFiles(RecentFiles* recent)
{
    m_recent = recent;
}

// The flag is the widget's own windowModified property, which Qt also reads for the title's
// marker, so the two cannot disagree.
bool FileCommands::isModified() const
{
    return m_window.documentWidget()->isWindowModified();
}

void FileCommands::markModified()
{
    m_window.documentWidget()->setWindowModified(true);
    updateTitle();
}

QString FileCommands::displayName() const
{
    const QString name = m_window.siteName().trimmed();
    if (!name.isEmpty())
        return name;
    if (!m_path.isEmpty())
        return QFileInfo(m_path).fileName();
    return QStringLiteral("Untitled");
}

void FileCommands::updateTitle()
{
    // "[*]" is the title's modified marker; a name holding those characters shows them as such.
    QString name = displayName();
    // Qt shows a doubled marker as plain text. This comes before our own marker is appended, or
    // that one would be doubled too and shown literally.
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    m_window.documentWidget()->setWindowTitle(name + QStringLiteral("[*] - ") + ProgramName);
}

// The common end of New, Open and Save. It is called after the window was filled or the file
// written, so a mark left by the filling is wiped here. An empty path means a site without a file
// and stays out of the recent files.
void FileCommands::setDocument(const QString& path)
{
    m_path = path;
    m_window.documentWidget()->setWindowModified(false);
    if (!path.isEmpty() && m_recent)
        m_recent->add(path);
    updateTitle();
    fillRecentMenu();
}

bool FileCommands::maybeKeepChanges()
{
    if (!isModified())
        return true;
    // A save that fails or is cancelled counts like Cancel, because its result is passed on: the
    // caller then stops and the changes stay in the window.
    switch (m_messages.AskSaveChanges(
        QStringLiteral("The site \"%1\" has changes that have not been saved.\n\nDo you want to "
                       "save them?")
            .arg(displayName()))) {
    case UnsavedAnswer::Save:
        return save();
    case UnsavedAnswer::Discard:
        return true;
    case UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void FileCommands::newSite()
{
    if (!maybeKeepChanges())
        return;
    emit siteReplaced();
    m_window.showDocument(model::SiteDocument{});
    setDocument(QString());
}

void FileCommands::open()
{
    if (!maybeKeepChanges())
        return;
    const QString folder = m_path.isEmpty() ? QDir::homePath() : QFileInfo(m_path).absolutePath();
    if (const std::optional<QString> path = m_chooser->openSite(m_window.documentWidget(), folder))
        openFile(*path);
}

bool FileCommands::openFile(const QString& path)
{
    const model::SiteFileResult read = model::ReadSiteFile(path);
    if (const auto* error = std::get_if<model::SiteFileError>(&read)) {
        m_messages.Warn(error->message());
        return false;
    }
    // Reached only when the file could be read, so a refused file leaves the window and its
    // pending leave untouched.
    emit siteReplaced();
    const QStringList said = m_window.showDocument(std::get<model::SiteDocument>(read));
    setDocument(path);
    if (!said.isEmpty()) {
        m_messages.Warn(QStringLiteral("Some values of \"%1\" do not meet the entry rules; typing "
                                       "them would have given these messages:\n\n%2")
                            .arg(QFileInfo(path).fileName(), said.join(QStringLiteral("\n\n"))));
    }
    return true;
}

void FileCommands::openRecent(const QString& path)
{
    // Checked before the question about unsaved changes, so a vanished file does not make the user
    // save or discard for nothing.
    if (!QFileInfo::exists(path)) {
        if (m_recent)
            m_recent->remove(path);
        fillRecentMenu();
        m_messages.Warn(QStringLiteral("The site file \"%1\" no longer exists. It has been removed "
                                       "from the recent files.")
                            .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!maybeKeepChanges())
        return;
    openFile(path);
}

bool FileCommands::save()
{
    if (m_path.isEmpty())
        return saveAs();
    return saveTo(m_path);
}

bool FileCommands::saveAs()
{
    const std::optional<QString> path =
        m_chooser->saveSite(m_window.documentWidget(), suggestedPath(model::SiteFileSuffix()));
    if (!path)
        return false;
    return saveTo(*path);
}

bool FileCommands::saveTo(const QString& path)
{
    // A site is kept in a file: a device, a FIFO or a folder would lose it or never hold it.
    const settings::OutputTarget target = settings::ResolveOutput(path);
    // An unreachable path passes this check and is left to the write below, whose error text then
    // goes into the message.
    if (target.kind != settings::OutputTarget::Kind::File &&
        target.kind != settings::OutputTarget::Kind::Unreachable) {
        m_messages.Warn(QStringLiteral("The site could not be saved to \"%1\": it is not a "
                                       "regular file.\n\nThe window keeps its data.")
                            .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    const QByteArray bytes = model::SiteFileBytes(m_window.document());
    QString error;
    if (!settings::WriteFileFromWindow(path, bytes, &error)) {
        m_messages.Warn(QStringLiteral("The site could not be saved to \"%1\": %2.\n\nThe window "
                                       "keeps its data and the file is as it was.")
                            .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    // Done after the write succeeded. A failed Save As thus keeps the former path and the modified
    // flag.
    setDocument(path);
    return true;
}

// Only the last extension is exchanged: with "/data/a.b.ombrelix" open, the suffix "pdf" gives
// "/data/a.b.pdf". Without a file, the cleaned site name is put in the home folder.
QString FileCommands::suggestedPath(const QString& suffix) const
{
    const QString folder = m_path.isEmpty() ? QDir::homePath() : QFileInfo(m_path).absolutePath();
    QString base =
        m_path.isEmpty() ? FileNameFor(m_window.siteName()) : QFileInfo(m_path).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("Untitled");
    return QDir(folder).filePath(base + QLatin1Char('.') + suffix);
}

void FileCommands::exportPdf()
{
    // The box is left first, so that its text has gone through its rule before the report is
    // confirmed and composed.
    if (!m_window.leaveFocusedBox() || !m_window.confirmReport())
        return;
    // The report is passed as a function and composed after a file was chosen, so a cancelled
    // dialog costs no composing.
    writePdf([this] { return m_window.exportedReport(); });
}

void FileCommands::exportFilingPdf()
{
    if (!m_window.leaveFocusedBox() || !m_window.confirmReport())
        return;
    if (const QString problem = m_window.filingProblem(); !problem.isEmpty()) {
        m_messages.Warn(problem);
        return;
    }
    writePdf([this] { return m_window.filingReport(); }, true);
}

void FileCommands::writePdf(const std::function<report::ReportDocument()>& document, bool filing)
{
    QWidget* parent = m_window.documentWidget();
    const QString suggested = suggestedPath(QStringLiteral("pdf"));
    const std::optional<QString> chosen = filing ? m_chooser->saveFilingPdf(parent, suggested)
                                                 : m_chooser->savePdf(parent, suggested);
    if (!chosen)
        return;
    const QString path = *chosen;
    // Drawn in memory on the locale's paper, as PRINT offers it, then written whole or not at
    // all: a failed export never replaces an older report nor poses as one.
    QString reason;
    // Both steps write their cause into the same reason. When drawing fails, the write is skipped,
    // so *pdf is read only when it holds bytes.
    const std::optional<QByteArray> pdf = report::RenderPdf(
        document(), report::ReportPageLayout(report::ReportPaper(QLocale())), &reason);
    if (!pdf || !settings::WriteFileFromWindow(path, *pdf, &reason))
        m_messages.Warn(QStringLiteral("The report could not be written to \"%1\": %2. No file "
                                       "was written.")
                            .arg(QDir::toNativeSeparators(path), reason));
}

void FileCommands::printPreview()
{
    if (!m_window.leaveFocusedBox() || !m_window.confirmReport())
        return;
    // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after the
    // dialog.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Ombrelix summary report"));
    QPrintPreviewDialog dialog(&printer, m_window.documentWidget());
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    // The dialog asks for a painting whenever it needs the pages again, for instance after a
    // change of paper, so the report is composed anew each time.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { m_window.paintReport(*p); });
    dialog.exec();
}

void FileCommands::fillRecentMenu()
{
    QMenu* menu = m_menus.recent;
    menu->clear();
    const QStringList files = m_recent ? m_recent->files() : QStringList();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        // The digit becomes the mnemonic and an ampersand in the name is doubled to show as one:
        // "A&B.ombrelix" in second place gives "&2 A&&B.ombrelix". The name is inserted last, so a
        // "%1" inside it is not taken for a place marker.
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QFileInfo(file).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"))));
        action->setObjectName(QStringLiteral("actionRecent%1").arg(i + 1));
        action->setToolTip(QDir::toNativeSeparators(file));
        action->setStatusTip(QDir::toNativeSeparators(file));
        action->setData(file);
        connect(action, &QAction::triggered, this, [this, file] { openRecent(file); });
    }
    // Without recent files the submenu is greyed instead of opening empty.
    menu->setEnabled(!files.isEmpty());
}

} // namespace ombrelix::ui
