#pragma once

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace ombrelix::ui {

// Form1's menu bar and its actions. Each action is only built here; the window connects it.
struct WindowMenus {
    QMenuBar* bar = nullptr;
    QMenu* file = nullptr;
    QMenu* recent = nullptr; // Open Recent, filled each time the File menu opens
    QMenu* help = nullptr;

    QAction* newSite = nullptr;         // actionNew, Ctrl+N
    QAction* open = nullptr;            // actionOpen, Ctrl+O
    QAction* importHistory = nullptr;   // actionImportMonitoringData
    QAction* save = nullptr;            // actionSave, Ctrl+S
    QAction* saveAs = nullptr;          // actionSaveAs, Ctrl+Shift+S
    QAction* exportPdf = nullptr;       // actionExportPdf
    QAction* exportFilingPdf = nullptr; // actionExportFilingPdf
    QAction* printPreview = nullptr;    // actionPrintPreview
    QAction* print = nullptr;           // actionPrint, Ctrl+P: the PRINT command
    QAction* quit = nullptr;            // actionQuit, Ctrl+Q
    QAction* userGuide = nullptr;       // actionUserGuide, F1: the user guide at the page shown
    QAction* about = nullptr;           // actionAbout
    QAction* run = nullptr;             // actionRun, F5: the RUN command (in no menu)
};

// Builds the bar with its File and Help menus as a child of window, whose shortcuts they are.
WindowMenus BuildWindowMenus(QWidget* window);

} // namespace ombrelix::ui
