/*
 * Declares the shape wrapper: a shared handle to its document plus the office's shape, so a shape
 * keeps its document alive for as long as the shape lives.
 */
#pragma once

#include "powerpoint/automation.h"

#include <com/sun/star/uno/Reference.h>

#include <memory>

namespace com::sun::star::drawing {
class XShape;
}

class ImpressDocument;

// A shape on a page of an Impress presentation.
class ImpressShape : public Automation::Shape
{
public:
    ImpressShape(std::shared_ptr<ImpressDocument> document,
                 css::uno::Reference<css::drawing::XShape> shape);
    ~ImpressShape() override;

    void Select(int replace) override;
    void SetAlternativeText(const QString& text) override;
    void SetTextColor(int rgb) override;

private:
    std::shared_ptr<ImpressDocument> m_document;
    // The office's shape; each document call made by this wrapper acts on it.
    css::uno::Reference<css::drawing::XShape> m_shape;
};
