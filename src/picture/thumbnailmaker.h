#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A thumbnail of the picture at path that fits into box, upright as the
// camera's Orientation tag says (the same reading that turns the picture on
// its slide): made from the EXIF thumbnail embedded in the file when it has
// one, else from a HEIF file's own thumbnail, else by decoding the picture
// scaled down (a JPEG then decodes at a fraction of its size). A null image
// when the file cannot be read as a picture. Reentrant: runs on any thread.
QImage MakeThumbnail(const QString& path, const QSize& box);
