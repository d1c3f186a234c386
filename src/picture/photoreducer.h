#pragma once

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>

#include "orientation.h"

struct PictureHeader;

// "Reduce photos to 220 ppi": a projector shows no more, and the office
// keeps and saves every pixel it is handed.
inline constexpr double ReducedPixelsPerInch = 220.0;

// The pixels a picture placed at `placed` (points) needs at 220 per inch,
// its aspect ratio as placed.
QSize PixelsAt220Ppi(QSizeF placed);

// Whether the picture, as viewers show it, holds more pixels than that.
bool ExceedsPixelsFor(const PictureHeader& header, QSizeF placed);

// The picture scaled down to `target` pixels (no larger than it is) as
// viewers show it (turned as `orientation` says; a HEIF picture turns
// itself), decoded at a reduced scale where the format allows and filtered
// smoothly: a JPEG (quality 90), or a PNG when it has transparency. Empty
// when it cannot be decoded.
QByteArray ReducedPictureFile(const QString& path,
                              QSize target,
                              Orientation orientation,
                              bool* isPng = nullptr);
