#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

class QIODevice;

// HEIF pictures (HEIC from phones): the office cannot read them, so they are
// read here, with libheif, and handed on as JPEG. Without libheif in the
// build nothing is a HEIF picture.
//
// Each reads the file from the device's current position through a bounded
// reader: only the boxes that describe the picture and, to decode it, its
// coded data are read, never the whole file.

// Whether the bytes begin like a HEIF picture file.
bool IsHeifPicture(const QByteArray& head);

// The picture's size as viewers show it (the file's turns and mirrors
// applied), read without decoding it; no value when it cannot be read.
std::optional<QSize> HeifShownSize(QIODevice& file);

// The decoded picture as viewers show it; null when it cannot be decoded.
// With a box, the file's own thumbnail when it has one at least that large,
// which decodes in a fraction of the time.
QImage DecodeHeif(QIODevice& file, const QSize& box = QSize());

// The picture's EXIF block as a TIFF structure (what follows "Exif\0\0");
// empty when it has none.
QByteArray HeifExif(QIODevice& file);
