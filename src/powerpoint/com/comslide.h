#pragma once

#include "dispatchobject.h"

// A PowerPoint Slide reached through its IDispatch.
class ComSlide
{
public:
    explicit ComSlide(DispatchObject slide);

    // Slide.Select: the slide becomes the active window's selection.
    void select();

private:
    DispatchObject m_slide;
};
