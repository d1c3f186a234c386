#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

// HEIF pictures (HEIC from phones): the office cannot read them, so they are
// read here, with libheif, and handed on as JPEG. Without libheif in the
// build nothing is a HEIF picture.

// Whether the bytes begin like a HEIF picture file.
bool IsHeifPicture(const QByteArray& head);

// The picture's size as viewers show it (the file's turns and mirrors
// applied), read without decoding it; no value when it cannot be read.
std::optional<QSize> HeifShownSize(const QByteArray& file);

// The decoded picture as viewers show it; null when it cannot be decoded.
QImage DecodeHeif(const QByteArray& file);
