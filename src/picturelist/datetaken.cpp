#include "datetaken.h"

#include <QFileDevice>

#include "picturelist/exifreader.h"
#include "platform/readablefile.h"

QDateTime ReadDateTaken(const QString& path)
{
    const std::unique_ptr<QIODevice> file = OpenForReading(path);
    if (!file)
        return QDateTime();
    if (const std::optional<ExifData> exif = ReadExif(*file); exif && exif->dateTaken.isValid())
        return exif->dateTaken;
    // Asked of the open file: its name need not be valid UTF-8.
    if (auto* opened = qobject_cast<QFileDevice*>(file.get()))
        return opened->fileTime(QFileDevice::FileModificationTime);
    return QDateTime();
}
