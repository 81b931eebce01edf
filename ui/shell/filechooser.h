#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace ombrelix::ui {

// Asks which file to open or to write. Tests answer it; the program shows the file dialogs.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // A site file to open, starting in folder; nothing when cancelled.
    virtual std::optional<QString> openSite(QWidget* parent, const QString& folder) = 0;
    // Where to save the site, suggested is a whole path; the dialog has confirmed any overwrite.
    virtual std::optional<QString> saveSite(QWidget* parent, const QString& suggested) = 0;
    // Where to write the report as PDF, likewise.
    virtual std::optional<QString> savePdf(QWidget* parent, const QString& suggested) = 0;
    // Where to write the filing report as PDF, likewise.
    virtual std::optional<QString> saveFilingPdf(QWidget* parent, const QString& suggested)
    {
        return savePdf(parent, suggested);
    }
    // A monitoring history (CSV) to import; nothing when cancelled (or not asked).
    virtual std::optional<QString> openMonitoringData(QWidget*, const QString&)
    {
        return std::nullopt;
    }
};

// The file dialogs, modal over the window.
class DialogFileChooser final : public FileChooser {
public:
    std::optional<QString> openSite(QWidget* parent, const QString& folder) override;
    std::optional<QString> saveSite(QWidget* parent, const QString& suggested) override;
    std::optional<QString> savePdf(QWidget* parent, const QString& suggested) override;
    std::optional<QString> saveFilingPdf(QWidget* parent, const QString& suggested) override;
    std::optional<QString> openMonitoringData(QWidget* parent, const QString& folder) override;
};

} // namespace ombrelix::ui
