/*
 * Turns a picture file into its taken time in milliseconds since the epoch: the EXIF date and time
 * read in the given zone, else the open file's modification time.
 */
#include "datetaken.h"

#include <QDateTime>
#include <QFileDevice>

#include "exifreader.h"
#include "platform/readablefile.h"

std::optional<qint64> ReadDateTaken(const QString& path, const QTimeZone& zone)
{
    const std::unique_ptr<QIODevice> file = OpenForReading(path);
    if (!file)
        return std::nullopt;
    if (const std::optional<ExifData> exif = ReadExif(*file); exif && exif->dateTaken.isValid())
        return QDateTime(exif->dateTaken, exif->timeTaken, zone).toMSecsSinceEpoch();
    // Asked of the open file: its name need not be valid UTF-8.
    if (auto* opened = qobject_cast<QFileDevice*>(file.get())) {
        // A device that is no QFileDevice, or an invalid modification time, ends in no value.
        const QDateTime modified = opened->fileTime(QFileDevice::FileModificationTime);
        if (modified.isValid())
            return modified.toMSecsSinceEpoch();
    }
    return std::nullopt;
}
