#pragma once

#include <QString>
#include <QTimeZone>
#include <optional>

// When the picture at path was taken, read from its header without decoding
// it, in milliseconds since the epoch: the camera's clock from EXIF
// DateTimeOriginal when the file has it, read in `zone` (cameras keep local
// time; the caller passes the system's zone, made once: converting through
// it is far cheaper than through the C library's local time), else the file's
// modification time. No value when the file cannot be opened.
std::optional<qint64> ReadDateTaken(const QString& path, const QTimeZone& zone);
