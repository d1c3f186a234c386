#include "jpegturn.h"

// Built without TurboJPEG: every tagged JPEG is decoded and encoded.

QByteArray LosslessUprightJpeg(const QByteArray&, Orientation)
{
    return QByteArray();
}

bool CanTurnJpegLosslessly()
{
    return false;
}
