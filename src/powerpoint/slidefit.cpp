/*
 * Computes where pictures go on a slide, in points: one scaled and centred per slide, several
 * placed on from a running position, a grid of equal cells for a group, a picture above its
 * caption, a caption under a picture, and portrait pairs side by side. GridForGroup and PairRooms
 * share the gap and cell rules, so their cells line up alike.
 */
#include "slidefit.h"

#include <algorithm>
#include <cmath>

namespace {

QSizeF scaledToRoom(QSizeF natural, QSizeF room)
{
    if (natural.width() <= 0 || natural.height() <= 0)
        return natural;
    // Capped at 1, so a picture is never enlarged: 800×600 in a 400×400 room scales by 0.5 to
    // 400×300.
    const double scale =
      std::min({ 1.0, room.width() / natural.width(), room.height() / natural.height() });
    return natural * scale;
}

// The gap of a grid: a fiftieth of the slide's shorter side, less when the
// cells are so many that it would take a tenth of one.
double gridGap(QSizeF slide, int columns, int rows)
{
    // Example: a 960×540 slide gives 540 / 50 = 10.8; a 3 × 2 grid allows 270 / 10 = 27, so 10.8
    // stays.
    const double gap = std::min(slide.width(), slide.height()) / 50.0;
    return std::min(gap, std::min(slide.width() / columns, slide.height() / rows) / 10.0);
}

QSizeF cellSize(QSizeF slide, int columns, int rows)
{
    const double gap = gridGap(slide, columns, rows);
    // Gaps lie between cells and at both edges: 3 columns on 960 with a gap of 10.8 give (960 −
    // 43.2) / 3 = 305.6.
    return { (slide.width() - (columns + 1) * gap) / columns,
             (slide.height() - (rows + 1) * gap) / rows };
}

// The area the pictures cover when each is scaled to fill its cell as far as
// its shape allows.
double coveredArea(const QList<QSizeF>& shapes, QSizeF cell)
{
    double area = 0;
    for (const QSizeF& shape : shapes) {
        // The scale may exceed 1 here, as it rates a layout rather than placing a picture; shapes
        // must be positive.
        const double scale = std::min(cell.width() / shape.width(), cell.height() / shape.height());
        area += shape.width() * shape.height() * scale * scale;
    }
    return area;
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
    // When less than half the slide's width or height remains past the position, placing restarts
    // at the top left and is flagged: on a 960-wide slide, x = 600 leaves 360 < 480.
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

SlideGrid GridForGroup(const QList<QSizeF>& pictures, QSizeF slide)
{
    QList<QSizeF> shapes;
    for (const QSizeF& picture : pictures)
        shapes.append(picture.width() > 0 && picture.height() > 0 ? picture : QSizeF(4, 3));
    const int count = std::max(1, int(shapes.size()));
    if (shapes.isEmpty())
        shapes.append(QSizeF(4, 3));

    SlideGrid grid;
    double best = -1;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const QSizeF cell = cellSize(slide, columns, rows);
        if (cell.width() <= 0 || cell.height() <= 0)
            continue;
        const double covered = coveredArea(shapes, cell);
        // Strictly greater, so a tie keeps the fewer columns tried first.
        if (covered > best) {
            best = covered;
            grid.columns = columns;
            grid.rows = rows;
        }
    }
    const double gap = gridGap(slide, grid.columns, grid.rows);
    const QSizeF cell = cellSize(slide, grid.columns, grid.rows);
    for (int i = 0; i < count; ++i) {
        const int column = i % grid.columns;
        const int row = i / grid.columns;
        grid.cells.append(QRectF(gap + column * (cell.width() + gap),
                                 gap + row * (cell.height() + gap),
                                 cell.width(),
                                 cell.height()));
    }
    return grid;
}

QRectF FitIntoCell(QSizeF natural, const QRectF& cell)
{
    const QSizeF size = scaledToRoom(natural, cell.size());
    return QRectF(cell.left() + (cell.width() - size.width()) / 2,
                  cell.top() + (cell.height() - size.height()) / 2,
                  size.width(),
                  size.height());
}

CaptionedPlace FitAboveCaption(QSizeF natural, const QRectF& room)
{
    // The caption takes at most a quarter of the room, leaving the picture at least three
    // quarters.
    const double captionHeight = std::min(CaptionHeight, room.height() / 4);
    const QSizeF size = scaledToRoom(natural, QSizeF(room.width(), room.height() - captionHeight));
    // Never out of the room, not even by a rounding error.
    const double top =
      room.top() + std::max(0.0, (room.height() - size.height() - captionHeight) / 2);
    const double left = room.left() + std::max(0.0, (room.width() - size.width()) / 2);
    CaptionedPlace place;
    place.picture = QRectF(left, top, size.width(), size.height());
    // The caption spans the room's width right under the picture, so both stay together when the
    // picture is centred.
    place.caption = QRectF(room.left(), top + size.height(), room.width(), captionHeight);
    return place;
}

QRectF CaptionUnder(const QRectF& picture, QSizeF slide)
{
    // At least CaptionMinWidth wide but never wider than the slide, centred under the picture and
    // moved back in where it would leave the slide.
    const double width = std::min(slide.width(), std::max(picture.width(), CaptionMinWidth));
    const double height = std::min(CaptionHeight, slide.height());
    const double left = std::clamp(picture.center().x() - width / 2, 0.0, slide.width() - width);
    const double top = std::clamp(picture.bottom(), 0.0, slide.height() - height);
    return QRectF(left, top, width, height);
}

QList<QList<int>> PairPortraits(const QList<QSizeF>& pictures)
{
    auto portrait = [](const QSizeF& size) {
        return size.width() > 0 && size.height() > size.width();
    };
    QList<QList<int>> slides;
    for (int index = 0; index < pictures.size(); ++index) {
        // Only consecutive portraits pair, and a paired picture is skipped: P, P, P, L give {0,
        // 1}, {2}, {3}; a square is no portrait.
        if (index + 1 < pictures.size() && portrait(pictures[index]) &&
            portrait(pictures[index + 1])) {
            slides.append(QList<int>{ index, index + 1 });
            ++index;
        } else {
            slides.append(QList<int>{ index });
        }
    }
    return slides;
}

QList<QRectF> PairRooms(QSizeF slide)
{
    // The two rooms are the cells of a 2 × 1 grid with the same gaps as GridForGroup.
    const double gap = gridGap(slide, 2, 1);
    const QSizeF cell = cellSize(slide, 2, 1);
    return { QRectF(gap, gap, cell.width(), cell.height()),
             QRectF(2 * gap + cell.width(), gap, cell.width(), cell.height()) };
}
