#pragma once

#include <QPointF>
#include <QSizeF>

#include "insertionhost.h"

// Where a picture goes, and how large, when "Fit large pictures to the slide"
// is on. Points throughout.
struct PicturePlace
{
    QPointF topLeft;
    QSizeF size;
    // The cascade started again at the top left for this picture.
    bool restarted = false;
};

// A picture larger than its room is scaled down, its aspect ratio kept, to
// lie wholly on the slide; one that fits keeps its own size (never enlarged).
// One per slide: the room is the slide, and the picture is centred on it.
// The cascades: the picture keeps its cascade place and its room is the part
// of the slide right of and below that place; when that room is less than
// half the slide in either direction, the cascade starts again at the top
// left, so a long run never shrinks pictures to nothing.
PicturePlace FitToSlide(PlacementMode mode, QSizeF natural, QSizeF slide, QPointF place);
