#pragma once

#include <QByteArray>

#include "orientation.h"

// A JPEG turned upright without decoding it: its coded blocks moved as
// `orientation` says, losslessly and in a fraction of the time a decode and
// encode take; its other segments (EXIF, ICC profile) kept, its Orientation
// tag set to upright. Empty when that cannot be done without loss (an edge
// with a partial block would have to move to the top or left), when the
// bytes are no JPEG that TurboJPEG reads, or without TurboJPEG: the caller
// then decodes and encodes the picture.
QByteArray LosslessUprightJpeg(const QByteArray& jpeg, Orientation orientation);

// Whether JPEGs can be turned losslessly here: TurboJPEG is in the build and
// opens.
bool CanTurnJpegLosslessly();
