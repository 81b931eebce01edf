/*
 * Keeps the page's PageContext by reference, so the context it is given has to outlive the page.
 */
#include "resultspage.h"

#include "pagecontext.h"

ResultsPage::ResultsPage(PageContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
}

Contaminant ResultsPage::contaminant() const
{
    return Contaminant::Mtbe;
}

void ResultsPage::setContaminantCaptions(const QString&, const QString&) {}

void ResultsPage::showRunTexts(const RunTexts&) {}
