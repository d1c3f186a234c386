/*
 * Changes one shape through late-bound calls; each throws ComError when PowerPoint fails it.
 */
#include "comshape.h"

#include <utility>

ComShape::ComShape(DispatchObject shape) : m_shape(std::move(shape)) {}

void ComShape::select(int replace)
{
    m_shape.call(L"Select", { { L"Replace", ComVariant::fromInt(replace) } });
}

void ComShape::setAlternativeText(const std::wstring& text)
{
    m_shape.put(L"AlternativeText", ComVariant::fromString(text));
}

void ComShape::setTextColor(int rgb)
{
    // Each step is its own server call, and the first that fails throws.
    m_shape.getObject(L"TextFrame")
      .getObject(L"TextRange")
      .getObject(L"Font")
      .getObject(L"Color")
      .put(L"RGB", ComVariant::fromInt(rgb));
}
