/*
 * Builds a submenu of exclusive, checkable actions bound to the shared UnitChoice. A pick runs
 * from triggered to choose(); the choice's changed signal sets the check marks.
 */
#include "ui/shell/unitsmenu.h"

#include "settings/unitchoice.h"

#include <QActionGroup>
#include <QMenu>

namespace ombrelix::ui {

QMenu* AddUnitsMenu(QMenu* view)
{
    QMenu* units = view->addMenu(QStringLiteral("&Units"));
    units->setObjectName(QStringLiteral("menuUnits"));
    auto* group = new QActionGroup(units);
    group->setExclusive(true);
    settings::UnitChoice& choice = settings::UnitChoice::instance();
    // Captures by reference serve only while this function runs; the connected lambdas run later,
    // so they copy what they use.
    const auto add = [&](const char* name, const QString& text, model::UnitSystem system) {
        QAction* action = units->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setChecked(choice.system() == system);
        group->addAction(action);
        // setChecked does not emit triggered, so following a change below does not call choose()
        // again.
        QObject::connect(action, &QAction::triggered, units,
                         [system] { settings::UnitChoice::instance().choose(system); });
        // A choice made elsewhere (another window's menu) shows here too.
        QObject::connect(
            &choice, &settings::UnitChoice::changed, action,
            [action, system](model::UnitSystem now) { action->setChecked(now == system); });
    };
    add("actionUnitsUs", QStringLiteral("&US Customary (feet, acres, ppb)"),
        model::UnitSystem::UsCustomary);
    add("actionUnitsMetric", QStringLiteral("&Metric (metres, hectares, µg/L)"),
        model::UnitSystem::Metric);
    return units;
}

} // namespace ombrelix::ui
