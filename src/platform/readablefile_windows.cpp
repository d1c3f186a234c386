#include "readablefile.h"

#include <QFile>

std::unique_ptr<QIODevice> OpenForReading(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    // QFile reports anything other than a file on disk (a pipe, a console,
    // a device) as sequential.
    if (file->isSequential())
        return nullptr;
    return file;
}
