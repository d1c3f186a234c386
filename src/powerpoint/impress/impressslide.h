/*
 * Declares the slide wrapper: a shared handle to its document plus the office's draw page, so a
 * slide keeps its document alive for as long as the slide lives.
 */
#pragma once

#include "powerpoint/automation.h"

#include <com/sun/star/uno/Reference.h>

#include <memory>

namespace com::sun::star::drawing {
class XDrawPage;
}

class ImpressDocument;

// A page of an Impress presentation.
class ImpressSlide : public Automation::Slide
{
public:
    ImpressSlide(std::shared_ptr<ImpressDocument> document,
                 css::uno::Reference<css::drawing::XDrawPage> page);
    ~ImpressSlide() override;

    void Select() override;
    void SetAdvanceOnTime(float seconds) override;
    void SetBackgroundFill(int rgb) override;

private:
    std::shared_ptr<ImpressDocument> m_document;
    // The office's draw page; each document call made by this wrapper acts on it.
    css::uno::Reference<css::drawing::XDrawPage> m_page;
};
