/*
 * Holds the program's single unit system, loads it from a settings store given to keepIn(), and
 * tells listeners through changed() only when the value really differs.
 */
#include "settings/unitchoice.h"

#include <QLocale>
#include <QSettings>

namespace ombrelix::settings {

namespace {

const QString kKey = QStringLiteral("view/units");

} // namespace

UnitChoice& UnitChoice::instance()
{
    static UnitChoice choice;
    return choice;
}

model::Measures UnitChoice::measures(const QLocale& locale) const
{
    return model::Measures(m_system, locale);
}

void UnitChoice::keepIn(QSettings* store)
{
    m_store = store;
    if (!store)
        return;
    // A value this version does not know leaves the default, and is overwritten only by a choice.
    const std::optional<model::UnitSystem> kept =
        model::UnitSystemFromName(store->value(kKey).toString());
    const model::UnitSystem system = kept.value_or(model::UnitSystem::UsCustomary);
    if (system != m_system) {
        m_system = system;
        emit changed(m_system);
    }
}

void UnitChoice::choose(model::UnitSystem system)
{
    // Stored before the comparison, so choosing the system already in use still replaces a missing
    // or unknown stored name. Without a store the choice lasts only as long as the program.
    if (m_store) {
        m_store->setValue(kKey, model::UnitSystemName(system));
        m_store->sync();
    }
    if (system == m_system)
        return;
    m_system = system;
    emit changed(m_system);
}

model::Measures ChosenMeasures(const QLocale& locale)
{
    return UnitChoice::instance().measures(locale);
}

} // namespace ombrelix::settings
