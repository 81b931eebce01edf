#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace ombrelix::ui {

struct PageContext;

// Tab 2: the site's administrative data, read only by the report. Each box keeps at most its
// number of characters, cut when the focus leaves it.
class AdminPage : public QWidget {
    Q_OBJECT
public:
    AdminPage(PageContext& context, QWidget* parent = nullptr);

    // The box of that object name ("Text1" .. "Text13", "Text20").
    QLineEdit* box(const QString& name) const;
};

} // namespace ombrelix::ui
