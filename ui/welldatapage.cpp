/*
 * A QWidget page that keeps a reference to its PageContext, not a copy.
 */
#include "welldatapage.h"

#include "pagecontext.h"

WellDataPage::WellDataPage(PageContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
}

QString WellDataPage::highestDateText() const
{
    return {};
}

QString WellDataPage::recentDateText() const
{
    return {};
}
