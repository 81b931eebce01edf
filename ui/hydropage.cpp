/*
 * Holds the page context by reference, so the context must outlive the page.
 */
#include "hydropage.h"

#include "pagecontext.h"

HydroPage::HydroPage(PageContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
}

void HydroPage::SelectInitialUnits() {}

bool HydroPage::option1Selected() const
{
    return false;
}
