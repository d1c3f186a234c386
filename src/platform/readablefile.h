#pragma once

#include <QIODevice>
#include <QString>
#include <memory>

// Opens a file for reading by its path as the program holds it, so a POSIX
// name whose bytes are not valid UTF-8 opens as well (QFile would re-encode it
// lossily). Only a regular file opens, and opening never waits: a named pipe,
// a device or a socket under a picture's name is refused at once instead of
// blocking the run until a writer appears. Null when the file cannot be opened
// or is no regular file.
std::unique_ptr<QIODevice> OpenForReading(const QString& path);
