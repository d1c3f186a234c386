#include "slidefit.h"

#include <algorithm>

namespace {

QSizeF scaledToRoom(QSizeF natural, QSizeF room)
{
    if (natural.width() <= 0 || natural.height() <= 0)
        return natural;
    const double scale =
      std::min({ 1.0, room.width() / natural.width(), room.height() / natural.height() });
    return natural * scale;
}

} // namespace

PicturePlace FitToSlide(PlacementMode mode, QSizeF natural, QSizeF slide, QPointF place)
{
    PicturePlace result;
    if (mode == PlacementMode::OnePerSlide) {
        result.size = scaledToRoom(natural, slide);
        // Never left of or above the slide, not even by a rounding error.
        result.topLeft = QPointF(std::max(0.0, (slide.width() - result.size.width()) / 2),
                                 std::max(0.0, (slide.height() - result.size.height()) / 2));
        return result;
    }
    if (slide.width() - place.x() < slide.width() / 2 ||
        slide.height() - place.y() < slide.height() / 2) {
        place = QPointF(0, 0);
        result.restarted = true;
    }
    result.topLeft = place;
    result.size =
      scaledToRoom(natural, QSizeF(slide.width() - place.x(), slide.height() - place.y()));
    return result;
}
