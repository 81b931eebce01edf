#pragma once

#include "model/base/measures.h"

#include <QObject>

class QLocale;
class QSettings;

namespace ombrelix::settings {

// The unit system the user chose under View > Units: a setting of the user's, kept in the
// user's configuration (never in a site file), US customary until one is chosen. One choice for
// the whole program, so every window that shows a length, an area or a concentration asks it
// here and follows its changes.
class UnitChoice : public QObject {
    Q_OBJECT
public:
    static UnitChoice& instance();

    model::UnitSystem system() const { return m_system; }
    // The chosen system's texts in a locale.
    model::Measures measures(const QLocale& locale) const;

    // Takes the user's choice from store, and keeps each later choice there; null keeps it in
    // memory only.
    void keepIn(QSettings* store);
    void choose(model::UnitSystem system);

signals:
    void changed(model::UnitSystem system);

private:
    UnitChoice() = default;

    model::UnitSystem m_system = model::UnitSystem::UsCustomary;
    QSettings* m_store = nullptr;
};

// What the user chose, and its texts: the one place every window asks.
inline model::UnitSystem ChosenUnitSystem()
{
    return UnitChoice::instance().system();
}
model::Measures ChosenMeasures(const QLocale& locale);

} // namespace ombrelix::settings
