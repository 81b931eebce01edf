#include "commands.h"

#include "pagecontext.h"

Commands::Commands(PageContext& context, HydroPage* hydro, WellDataPage* wellData,
                   ResultsPage* results, QObject* parent)
    : QObject(parent), m_context(context), m_hydro(hydro), m_wellData(wellData), m_results(results)
{
}

Commands::~Commands() = default;

void Commands::LoadActionLevels() {}
void Commands::RunModel() {}
void Commands::OpenCustomize() {}
void Commands::CloseDialog() {}
