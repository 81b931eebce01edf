#pragma once

#include "model/base/fields.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace ombrelix::model {
class Site;
}

namespace ombrelix::ui {

struct PageContext;

// Tab 2: the site's administrative data, read only by the report. Each box keeps at most its
// number of characters, cut when the focus leaves it.
class AdminPage : public QWidget {
    Q_OBJECT
public:
    AdminPage(PageContext& context, QWidget* parent = nullptr);

    // The box of an Admin field, or nullptr.
    QLineEdit* box(model::Field field) const;
    // The boxes in the page's order.
    const QList<QLineEdit*>& boxes() const { return m_boxes; }
    // Shows another site's texts (opening a file, New); runs no rule.
    void showSite(const model::Site& site);

private:
    QList<QLineEdit*> m_boxes;
};

} // namespace ombrelix::ui
