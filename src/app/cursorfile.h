#pragma once

#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <optional>

// Loads a cursor picture from a .cur or .ico file for use as a mouse pointer.
// A .cur file names its hotspot (the fingertip of a hand, say) in its header;
// Qt's reader drops it, so it is read here. An .ico has none: its pointer acts
// at the picture's centre. No value when the file is missing or unreadable.
std::optional<QCursor> LoadCursorFile(const QString& path);

// What a .cur or .ico file's bytes hold: the picture, and for a .cur the
// point where the pointer acts, always on the picture.
struct CursorPicture
{
    QImage picture;
    std::optional<QPoint> hotSpot; // none: the picture's centre
};
std::optional<CursorPicture> ReadCursorFile(const QByteArray& data);
