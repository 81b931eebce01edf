#pragma once

#include <QWidget>

struct PageContext;

// Tab 3: how the ground-water velocity is given, its boxes' rules and the reference charts.
class HydroPage : public QWidget {
    Q_OBJECT
public:
    HydroPage(PageContext& context, QWidget* parent = nullptr);

    // Start-up: selects ft/day in Vel1Units, Vel2Units and CondUnits in this order, each
    // running its selection handling as a user's choice would.
    void SelectInitialUnits();
    bool option1Selected() const;

private:
    PageContext& m_context;
};
