#include "comshape.h"

#include <utility>

ComShape::ComShape(DispatchObject shape) : m_shape(std::move(shape)) {}

void ComShape::select(int replace)
{
    m_shape.call(L"Select", { { L"Replace", ComVariant::fromInt(replace) } });
}
