/*
 * Turns each slide call into a call on the owning document, passing this page's UNO reference; the
 * document does the office work.
 */
#include "impressslide.h"

#include "impressdocument.h"
#include "unohelpers.h"

#include <com/sun/star/drawing/XDrawPage.hpp>

ImpressSlide::ImpressSlide(std::shared_ptr<ImpressDocument> document,
                           css::uno::Reference<css::drawing::XDrawPage> page)
  : m_document(std::move(document)), m_page(std::move(page))
{
}

ImpressSlide::~ImpressSlide() = default;

void ImpressSlide::Select()
{
    m_document->selectPage(m_page);
}

void ImpressSlide::SetAdvanceOnTime(float seconds)
{
    // The float seconds are widened to double for the document's call.
    m_document->setAutomaticChange(m_page, double(seconds));
}

void ImpressSlide::SetBackgroundFill(int rgb)
{
    m_document->setBackground(m_page, toUnoColor(rgb));
}
