#pragma once

#include <QDateTime>
#include <QString>

// When the picture at path was taken, read from its header without decoding
// it: EXIF DateTimeOriginal when the file has it, else the file's modification
// time; invalid when the file cannot be opened.
QDateTime ReadDateTaken(const QString& path);
