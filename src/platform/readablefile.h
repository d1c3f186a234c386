#pragma once

#include <QIODevice>
#include <QString>
#include <memory>

// Opens a file for reading by its path as the program holds it, so a POSIX
// name whose bytes are not valid UTF-8 opens as well (QFile would re-encode it
// lossily). Null when the file cannot be opened.
std::unique_ptr<QIODevice> OpenForReading(const QString& path);
