#pragma once

#include <QWidget>
#include <array>

class QPushButton;

namespace ombrelix::ui {

// Tab 1: seven picture pages paged with Previous and Next; the page shown survives tab changes.
class BackgroundPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int PageCount = 7;

    explicit BackgroundPage(QWidget* parent = nullptr);

    // The picture page shown, 1 to 7.
    int currentPage() const { return m_page; }

    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }

    void NextPage();
    void PreviousPage();

private:
    void showPage(int page);

    std::array<QWidget*, PageCount> m_pictures{};
    QPushButton* m_previous;
    QPushButton* m_next;
    int m_page = 1;
};

} // namespace ombrelix::ui
