#pragma once

#include "dispatchobject.h"

// A PowerPoint Slide reached through its IDispatch.
class ComSlide
{
public:
    explicit ComSlide(DispatchObject slide);

    // Slide.Select: the slide becomes the active window's selection.
    void select();
    // Slide.SlideShowTransition.AdvanceOnTime = msoTrue, then .AdvanceTime =
    // seconds.
    void setAdvanceOnTime(float seconds);
    // Slide.FollowMasterBackground = msoFalse, Slide.Background.Fill.Solid,
    // then .Fill.ForeColor.RGB = rgb (0x00BBGGRR).
    void setBackgroundFill(int rgb);

private:
    DispatchObject m_slide;
};
