#include "ui/shell/menubar.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>

namespace ombrelix::ui {

namespace {

QAction* AddAction(QMenu* menu, const char* objectName, const QString& text,
                   const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    action->setShortcut(shortcut);
    return action;
}

} // namespace

WindowMenus BuildWindowMenus(QWidget* window)
{
    WindowMenus m;
    // The bar's overflow button, hidden while the menus fit, reads its icon as it is made. With
    // no plugin folders Qt's own PNG reader reads it, instead of every image plugin being loaded
    // first to be asked whether it reads PNG. The style, which may come from a plugin, is made
    // before the folders are set aside, and they are back before anything else needs them.
    window->style();
    const QStringList pluginFolders = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    m.bar = new QMenuBar(window);
    QCoreApplication::setLibraryPaths(pluginFolders);
    m.bar->setObjectName(QStringLiteral("MenuBar"));
    // The bar belongs to the window itself, never to a desktop-wide menu: the window's height
    // counts it.
    m.bar->setNativeMenuBar(false);

    m.file = m.bar->addMenu(QStringLiteral("&File"));
    m.file->setObjectName(QStringLiteral("menuFile"));
    m.newSite = AddAction(m.file, "actionNew", QStringLiteral("&New"), QKeySequence::New);
    m.open = AddAction(m.file, "actionOpen", QStringLiteral("&Open..."), QKeySequence::Open);
    m.recent = m.file->addMenu(QStringLiteral("Open &Recent"));
    m.recent->setObjectName(QStringLiteral("menuRecent"));
    m.importHistory = AddAction(m.file, "actionImportMonitoringData",
                                QStringLiteral("&Import Monitoring Data..."));
    m.file->addSeparator();
    m.save = AddAction(m.file, "actionSave", QStringLiteral("&Save"), QKeySequence::Save);
    m.saveAs = AddAction(m.file, "actionSaveAs", QStringLiteral("Save &As..."),
                         QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    m.file->addSeparator();
    m.exportPdf = AddAction(m.file, "actionExportPdf", QStringLiteral("&Export Report as PDF..."));
    m.exportFilingPdf = AddAction(m.file, "actionExportFilingPdf",
                                  QStringLiteral("Export &Filing Report as PDF..."));
    m.printPreview = AddAction(m.file, "actionPrintPreview", QStringLiteral("Print Pre&view..."));
    m.print = AddAction(m.file, "actionPrint", QStringLiteral("&Print..."), QKeySequence::Print);
    m.file->addSeparator();
    m.quit = AddAction(m.file, "actionQuit", QStringLiteral("&Quit"),
                       QKeySequence(QStringLiteral("Ctrl+Q")));

    m.help = m.bar->addMenu(QStringLiteral("&Help"));
    m.help->setObjectName(QStringLiteral("menuHelp"));
    m.userGuide = AddAction(m.help, "actionUserGuide", QStringLiteral("Ombrelix &User Guide"),
                            QKeySequence(Qt::Key_F1));
    m.help->addSeparator();
    m.about = AddAction(m.help, "actionAbout", QStringLiteral("&About Ombrelix"));

    m.run = new QAction(QStringLiteral("RUN"), window);
    m.run->setObjectName(QStringLiteral("actionRun"));
    m.run->setShortcut(QKeySequence(Qt::Key_F5));
    window->addAction(m.run);

    // Menu shortcuts work wherever the focus is in the window, the bar's menus closed.
    for (QAction* action :
         {m.newSite, m.open, m.importHistory, m.save, m.saveAs, m.exportPdf, m.exportFilingPdf,
          m.printPreview, m.print, m.quit, m.userGuide, m.about, m.run})
        action->setShortcutContext(Qt::WindowShortcut);
    return m;
}

} // namespace ombrelix::ui
