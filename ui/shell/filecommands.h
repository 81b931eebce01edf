#pragma once

#include "model/files/sitefile.h"
#include "report/pdfdocument.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace ombrelix::ui {

class FileChooser;
class MessageBoxes;
class RecentFiles;
struct WindowMenus;

// What the file commands need of the window that shows the site.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;
    virtual QWidget* documentWidget() = 0;
    // The Admin page's site name as it stands.
    virtual QString siteName() const = 0;
    // The site the window shows, as a document.
    virtual model::SiteDocument document() const = 0;
    // Replaces the window's site by a fresh one filled from the document as if typed; the
    // entry rules' messages, one line each naming its field.
    virtual QStringList showDocument(const model::SiteDocument& document) = 0;
    // Lets the box that holds the focus be left, as a click on a button would, so the report
    // shows what its rule makes of the text; false when the rule took the focus back.
    virtual bool leaveFocusedBox() = 0;
    // Asked before the report goes anywhere, as PRINT asks; false when it must not.
    virtual bool confirmReport() = 0;
    // Paints the one-page report on the printer (the print preview); false when painting failed.
    virtual bool paintReport(QPrinter& printer) = 0;
    // The report as "Export Report as PDF..." writes it: the one page, and a window that has
    // charts of current solutions adds them on a second page.
    virtual report::ReportDocument exportedReport() = 0;
    // Why the filing report cannot be made now (no current RUN, no position or azimuth, a
    // system PROJ cannot place the site in); empty when it can.
    virtual QString filingProblem() { return QStringLiteral("This window makes no filing."); }
    // The filing report: the summary report, then the filing's pages.
    virtual report::ReportDocument filingReport() { return {}; }
};

// The File menu's commands and the document's state: its file, whether it has unsaved changes,
// and the window title that shows both.
class FileCommands : public QObject {
    Q_OBJECT
public:
    FileCommands(DocumentWindow& window, MessageBoxes& messages, WindowMenus& menus,
                 QObject* parent = nullptr);
    ~FileCommands() override;

    // Tests answer the file dialogs; the program shows them.
    void setFileChooser(FileChooser* chooser);
    FileChooser& fileChooser() const { return *m_chooser; }
    // Where the recent files are kept; without it the list is empty and nothing is kept.
    void setRecentFiles(RecentFiles* recent);

    const QString& filePath() const { return m_path; }
    bool isModified() const;
    // An edit: the title shows the modified marker until the next save.
    void markModified();
    // The title after the site name may have changed.
    void updateTitle();

    void newSite();
    void open();
    // Opens the file, or refuses it with one message and leaves the window as it was; false when
    // refused. Asks nothing about unsaved changes (the callers do).
    bool openFile(const QString& path);
    void openRecent(const QString& path);
    bool save();
    bool saveAs();
    void exportPdf();
    // "Export Filing Report as PDF...": refused with the reason before a file is asked for.
    void exportFilingPdf();
    void printPreview();
    // Save, Discard or Cancel when there are unsaved changes; true when the caller may go on.
    bool maybeKeepChanges();

signals:
    // The window is about to show another site (New or Open): the pending leave of the box that
    // holds the focus must not count.
    void siteReplaced();

private:
    bool saveTo(const QString& path);
    // Asks for a PDF file and writes the document there, drawn in memory and written whole.
    void writePdf(const std::function<report::ReportDocument()>& document, bool filing = false);
    void fillRecentMenu();
    QString suggestedPath(const QString& suffix) const;
    QString displayName() const;
    void setDocument(const QString& path);

    DocumentWindow& m_window;
    MessageBoxes& m_messages;
    WindowMenus& m_menus;
    std::unique_ptr<FileChooser> m_ownChooser; // the file dialogs
    FileChooser* m_chooser;
    RecentFiles* m_recent = nullptr;
    QString m_path;
};

} // namespace ombrelix::ui
