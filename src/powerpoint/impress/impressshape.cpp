#include "impressshape.h"

#include "impressdocument.h"

#include <com/sun/star/drawing/XShape.hpp>

ImpressShape::ImpressShape(std::shared_ptr<ImpressDocument> document,
                           css::uno::Reference<css::drawing::XShape> shape)
  : m_document(std::move(document)), m_shape(std::move(shape))
{
}

ImpressShape::~ImpressShape() = default;

void ImpressShape::Select(int replace)
{
    m_document->selectShape(m_shape, replace != Automation::msoFalse);
}

void ImpressShape::SetAlternativeText(const QString&)
{
    throw Automation::Error(QStringLiteral("not implemented"));
}

void ImpressShape::SetTextColor(int)
{
    throw Automation::Error(QStringLiteral("not implemented"));
}
