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

// "Caption pictures with their file names": a text box of one line under
// each picture. Its height holds a line at the font size with the text box's
// own margins (about 3.6 points above and below in both applications).
inline constexpr double CaptionFontSize = 12.0; // points
inline constexpr double CaptionHeight = 24.0;   // points
// A caption under a small picture is widened to this, so its name stays
// readable.
inline constexpr double CaptionMinWidth = 144.0; // points

// A fitted picture with its caption.
struct CaptionedPlace
{
    QRectF picture;
    QRectF caption;
};

// With the fit, a picture and its caption in their room (the slide for one
// per slide, else the picture's cell): the picture fitted into the room less
// the caption's height (never enlarged), the caption as wide as the room
// right under it, the pair centred in the room. In a room too low for it the
// caption takes a quarter of the height, so the picture keeps the most.
CaptionedPlace FitAboveCaption(QSizeF natural, const QRectF& room);

// Without the fit, the caption of a picture that lies where it was put: right
// under it and centred across it, as wide as the picture but at least
// CaptionMinWidth, moved only as far as it must to lie wholly on the slide
// (a picture reaching below the slide has its caption at the slide's
// bottom, over the picture).
QRectF CaptionUnder(const QRectF& picture, QSizeF slide);

// "Pair portrait photos", one picture per slide with the fit: the slides the
// pictures (their own sizes, in list order; empty for unknown) go on, each a
// list of one or two indexes into them. Two portrait pictures next to each
// other share a slide, in list order; a landscape or square picture, one of
// unknown size, or a portrait one without a portrait partner keeps a slide
// of its own.
QList<QList<int>> PairPortraits(const QList<QSizeF>& pictures);

// The rooms of a pair on a slide: its left and right halves, with the grid's
// gap between them and at the slide's edges.
QList<QRectF> PairRooms(QSizeF slide);
