/*
 * Turns each shape call into a call on the owning document, passing this shape's UNO reference;
 * the document does the office work.
 */
#include "impressshape.h"

#include "impressdocument.h"
#include "unohelpers.h"

#include <com/sun/star/drawing/XShape.hpp>

ImpressShape::ImpressShape(std::shared_ptr<ImpressDocument> document,
                           css::uno::Reference<css::drawing::XShape> shape)
  : m_document(std::move(document)), m_shape(std::move(shape))
{
}

ImpressShape::~ImpressShape() = default;

void ImpressShape::Select(int replace)
{
    // Every value other than msoFalse, msoTrue or any other number, becomes true.
    m_document->selectShape(m_shape, replace != Automation::msoFalse);
}

void ImpressShape::SetAlternativeText(const QString& text)
{
    m_document->setAlternativeText(m_shape, text);
}

void ImpressShape::SetTextColor(int rgb)
{
    m_document->setTextColor(m_shape, toUnoColor(rgb));
}
