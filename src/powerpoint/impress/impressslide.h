#pragma once

#include "impressdocument.h"

// A page of an Impress presentation.
class ImpressSlide : public Automation::Slide
{
public:
    ImpressSlide(std::shared_ptr<ImpressDocument> document,
                 css::uno::Reference<css::drawing::XDrawPage> page);

    void Select() override;

private:
    std::shared_ptr<ImpressDocument> m_document;
    css::uno::Reference<css::drawing::XDrawPage> m_page;
};
