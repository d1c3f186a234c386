#include "comslide.h"

#include <utility>

ComSlide::ComSlide(DispatchObject slide) : m_slide(std::move(slide)) {}

void ComSlide::select()
{
    m_slide.call(L"Select");
}
