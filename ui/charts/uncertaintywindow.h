#pragma once

#include "model/site.h"
#include "model/uncertainty/engine.h"
#include "ui/base/messages.h"

#include <QDate>
#include <QLocale>
#include <QSize>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace ombrelix::ui {

class ChartView;

// The Uncertainty window: the ranges of the inputs the chosen option reads (low and high around
// each box's value, the number of draws and the seed), and the band, the corners and the tornado
// they give. It does not block the main window; once the site or the ranges change, it shows a
// message instead of results that no longer belong to them.
class UncertaintyWindow : public QWidget {
    Q_OBJECT
public:
    // The site as it stands: its boxes' texts as typed, the action levels, today.
    struct Inputs {
        model::SiteTexts texts;
        model::ActionLevelValues levels;
        QDate today;
    };

    UncertaintyWindow(MessageBoxes& messages, const QLocale& locale, QWidget* parent = nullptr);
    ~UncertaintyWindow() override;

    static constexpr QSize kPreferredSize{1240, 720};
    static constexpr QSize kMinimumSize{980, 600};

    // What the band is, shown beside it.
    static QString caveatText();
    static QString noResultMessage();
    static QString staleMessage();

    void setInputs(std::function<Inputs()> source);
    // Shows these ranges in the panel (a site opened, the unit list changed).
    void setRanges(const std::optional<model::UncertaintyRanges>& ranges);
    // The ranges the panel holds; nothing when a box holds what is no range.
    std::optional<model::UncertaintyRanges> panelRanges(QString* problem = nullptr,
                                                        QLineEdit** box = nullptr) const;
    // The site or its action levels may have changed: the boxes' values and units are shown
    // again, and results that no longer belong to them are taken away.
    void inputsChanged();

    // Runs the draws on the site and the panel's ranges; false (with the message shown and the
    // box concerned focused) when a range or a box refuses.
    bool runUncertainty();
    const std::optional<model::UncertaintyResult>& result() const { return m_result; }
    bool showsResults() const;
    QString message() const;
    QString problem() const;

    QLineEdit* lowBox(model::RangedInput input) const { return m_low[std::size_t(input)]; }
    QLineEdit* highBox(model::RangedInput input) const { return m_high[std::size_t(input)]; }
    ChartView* expirationChart() const { return m_expirationChart; }
    ChartView* lengthChart() const { return m_lengthChart; }
    ChartView* tornadoChart() const { return m_tornadoChart; }
    QTableWidget* bandTable() const { return m_bandTable; }
    QTableWidget* cornersTable() const { return m_cornersTable; }
    QTableWidget* tornadoTable() const { return m_tornadoTable; }
    QTabWidget* tabs() const { return m_tabs; }

signals:
    // The panel's ranges changed and read as ranges; the site keeps them.
    void rangesEdited(const std::optional<model::UncertaintyRanges>& ranges);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildPanel();
    QWidget* buildResults();
    void panelEdited();
    void showResult();
    void showMessage(const QString& text);
    void setProblem(const QString& text);
    bool current() const;

    MessageBoxes& m_messages;
    QLocale m_locale;
    std::function<Inputs()> m_source;
    Inputs m_shown; // the site the panel's values and units were last shown for

    std::array<QWidget*, model::kRangedInputCount> m_rowName{};
    std::array<QLabel*, model::kRangedInputCount> m_likely{};
    std::array<QLineEdit*, model::kRangedInputCount> m_low{};
    std::array<QLineEdit*, model::kRangedInputCount> m_high{};
    std::array<QLabel*, model::kRangedInputCount> m_unit{};
    std::array<QString, model::kRangedInputCount> m_units;
    QLineEdit* m_draws = nullptr;
    QLineEdit* m_seed = nullptr;
    QLabel* m_problem = nullptr;
    QPushButton* m_run = nullptr;

    QStackedWidget* m_stack = nullptr;
    QLabel* m_message = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_summary = nullptr;
    QTableWidget* m_bandTable = nullptr;
    ChartView* m_expirationChart = nullptr;
    ChartView* m_lengthChart = nullptr;
    QLabel* m_cornersSummary = nullptr;
    QTableWidget* m_cornersTable = nullptr;
    ChartView* m_tornadoChart = nullptr;
    QTableWidget* m_tornadoTable = nullptr;

    // What the results shown were computed from.
    std::optional<model::UncertaintyResult> m_result;
    std::optional<Inputs> m_computedInputs;
    model::UncertaintyRanges m_computedRanges;
    bool m_fitted = false;
};

} // namespace ombrelix::ui
