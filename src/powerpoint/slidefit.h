#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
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

// The cells that several pictures on one slide are fitted into, when "Fit
// large pictures to the slide" is on: columns and rows are chosen so that the
// pictures, fitted into their cells, cover the most of the slide; cells run
// in list order left to right, top to bottom, with one even gap between
// them and at the slide's edges.
struct SlideGrid
{
    int columns = 1;
    int rows = 1;
    QList<QRectF> cells;
};

// The grid for a group of pictures (their own sizes, in list order) on a
// slide; a picture of unknown size counts as a 4:3 photo. Every group of a
// run uses the grid of its first, so a last, smaller one looks the same.
SlideGrid GridForGroup(const QList<QSizeF>& pictures, QSizeF slide);

// A picture fitted into its cell: scaled down to lie wholly in it, its aspect
// ratio kept, never enlarged, and centred there.
QRectF FitIntoCell(QSizeF natural, const QRectF& cell);
