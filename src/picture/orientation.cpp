/*
 * Maps EXIF Orientation tags to the Qt image operations that show stored pixels upright; fromTag
 * turns any value outside 1 to 8 into upright.
 */
#include "orientation.h"

#include <QImage>
#include <QTransform>

Orientation Orientation::fromTag(quint32 tag)
{
    return tag >= 1 && tag <= 8 ? Orientation(int(tag)) : Orientation();
}

QImage Orientation::upright(const QImage& stored) const
{
    // The order Qt's own readers use: mirror or flip first, then turn.
    switch (m_tag) {
        case 2:
            return stored.mirrored(true, false);
        case 3:
            return stored.mirrored(true, true);
        case 4:
            return stored.mirrored(false, true);
        case 5:
            // Flipping top to bottom and then turning 90° clockwise transposes the picture: a
            // stored 4000×3000 image comes out 3000×4000.
            return stored.mirrored(false, true).transformed(QTransform().rotate(90));
        case 6:
            return stored.transformed(QTransform().rotate(90));
        case 7:
            return stored.mirrored(true, false).transformed(QTransform().rotate(90));
        case 8:
            return stored.transformed(QTransform().rotate(270));
        default:
            return stored;
    }
}
