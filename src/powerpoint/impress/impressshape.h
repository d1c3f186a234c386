#pragma once

#include "impressdocument.h"

// A shape on a page of an Impress presentation.
class ImpressShape : public Automation::Shape
{
public:
    ImpressShape(std::shared_ptr<ImpressDocument> document,
                 css::uno::Reference<css::drawing::XShape> shape);

    void Select(int replace) override;

private:
    std::shared_ptr<ImpressDocument> m_document;
    css::uno::Reference<css::drawing::XShape> m_shape;
};
