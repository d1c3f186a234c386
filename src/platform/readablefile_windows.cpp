#include "readablefile.h"

#include <QFile>

std::unique_ptr<QIODevice> OpenForReading(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    return file;
}
