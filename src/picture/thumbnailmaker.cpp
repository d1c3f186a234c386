#include "thumbnailmaker.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "exifreader.h"
#include "heifpicture.h"
#include "platform/readablefile.h"

namespace {

// The size to decode stored pixels of `stored` at, so that once turned they
// fit into box; never larger than stored.
QSize decodeSize(const QSize& stored, const QSize& box, bool swapsSides)
{
    const QSize storedBox = swapsSides ? box.transposed() : box;
    if (stored.width() <= storedBox.width() && stored.height() <= storedBox.height())
        return stored;
    const QSize scaled = stored.scaled(storedBox, Qt::KeepAspectRatio);
    return QSize(std::max(1, scaled.width()), std::max(1, scaled.height()));
}

// Decodes the stored pixels at the size that fits into box once they are
// turned.
QImage decodeScaled(QImageReader& reader, const QSize& box, bool swapsSides)
{
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return QImage();
    reader.setScaledSize(decodeSize(stored, box, swapsSides));
    return reader.read();
}

} // namespace

QImage MakeThumbnail(const QString& path, const QSize& box)
{
    const std::unique_ptr<QIODevice> file = OpenForReading(path);
    if (!file)
        return QImage();
    if (IsHeifPicture(file->peek(64))) {
        const QImage shown = DecodeHeif(*file, box);
        if (shown.isNull())
            return shown;
        return shown.width() > box.width() || shown.height() > box.height()
                 ? shown.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                 : shown;
    }
    const std::optional<ExifData> exif = ReadExif(*file);
    const Orientation orientation = exif ? exif->orientation : Orientation();
    if (exif && !exif->thumbnail.isEmpty()) {
        QBuffer embedded;
        embedded.setData(exif->thumbnail);
        embedded.open(QIODevice::ReadOnly);
        QImageReader reader(&embedded, "jpeg");
        // The embedded thumbnail carries no tag of its own: the picture's applies.
        reader.setAutoTransform(false);
        const QImage image = decodeScaled(reader, box, orientation.swapsSides());
        if (!image.isNull())
            return orientation.upright(image);
    }
    if (!file->seek(0))
        return QImage();
    QImageReader reader(file.get());
    reader.setAutoTransform(false);
    return orientation.upright(decodeScaled(reader, box, orientation.swapsSides()));
}
