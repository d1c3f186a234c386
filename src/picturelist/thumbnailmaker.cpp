#include "thumbnailmaker.h"

#include <QBuffer>
#include <QImageReader>
#include <QTransform>
#include <algorithm>

#include "picturelist/exifreader.h"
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

// Decodes at the size that fits into box once the picture is turned; the
// reader turns it when its auto-transform is on.
QImage decodeScaled(QImageReader& reader, const QSize& box, bool swapsSides)
{
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return QImage();
    reader.setScaledSize(decodeSize(stored, box, swapsSides));
    return reader.read();
}

} // namespace

QImage UprightImage(const QImage& image, int orientation)
{
    // The order Qt's own readers use: mirror or flip first, then turn.
    switch (orientation) {
        case 2:
            return image.mirrored(true, false);
        case 3:
            return image.mirrored(true, true);
        case 4:
            return image.mirrored(false, true);
        case 5:
            return image.mirrored(false, true).transformed(QTransform().rotate(90));
        case 6:
            return image.transformed(QTransform().rotate(90));
        case 7:
            return image.mirrored(true, false).transformed(QTransform().rotate(90));
        case 8:
            return image.transformed(QTransform().rotate(270));
        default:
            return image;
    }
}

QImage MakeThumbnail(const QString& path, const QSize& box)
{
    const std::unique_ptr<QIODevice> file = OpenForReading(path);
    if (!file)
        return QImage();
    if (const std::optional<ExifData> exif = ReadExif(*file); exif && !exif->thumbnail.isEmpty()) {
        QBuffer embedded;
        embedded.setData(exif->thumbnail);
        embedded.open(QIODevice::ReadOnly);
        QImageReader reader(&embedded, "jpeg");
        // The embedded thumbnail carries no tag of its own: the picture's applies.
        reader.setAutoTransform(false);
        const QImage image = decodeScaled(reader, box, exif->orientation >= 5);
        if (!image.isNull())
            return UprightImage(image, exif->orientation);
    }
    if (!file->seek(0))
        return QImage();
    // The reader knows the tag of every format that has one (TIFF too).
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    return decodeScaled(
      reader, box, reader.transformation().testFlag(QImageIOHandler::TransformationRotate90));
}
