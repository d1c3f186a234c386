/*
 * Changes one slide through late-bound calls: its selection, a timed advance and a solid
 * background colour.
 */
#include "comslide.h"

#include <utility>

namespace {

// Office's tristate booleans, where true is -1 rather than 1.
constexpr int msoFalse = 0;
constexpr int msoTrue = -1;

} // namespace

ComSlide::ComSlide(DispatchObject slide) : m_slide(std::move(slide)) {}

void ComSlide::select()
{
    m_slide.call(L"Select");
}

void ComSlide::setAdvanceOnTime(float seconds)
{
    const DispatchObject transition = m_slide.getObject(L"SlideShowTransition");
    transition.put(L"AdvanceOnTime", ComVariant::fromInt(msoTrue));
    transition.put(L"AdvanceTime", ComVariant::fromFloat(seconds));
}

void ComSlide::setBackgroundFill(int rgb)
{
    // A slide that follows its master shows the master's background.
    m_slide.put(L"FollowMasterBackground", ComVariant::fromInt(msoFalse));
    const DispatchObject fill = m_slide.getObject(L"Background").getObject(L"Fill");
    // Solid makes the fill a plain colour, so the ForeColor set next alone decides what shows.
    fill.call(L"Solid");
    fill.getObject(L"ForeColor").put(L"RGB", ComVariant::fromInt(rgb));
}
