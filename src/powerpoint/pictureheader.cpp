#include "pictureheader.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>

#include "platform/readablefile.h"

namespace {

// Qt reports the Orientation tag as the transformation that undoes it.
int orientationTag(QImageIOHandler::Transformations transformation)
{
    switch (int(transformation)) {
        case QImageIOHandler::TransformationMirror:
            return 2;
        case QImageIOHandler::TransformationRotate180:
            return 3;
        case QImageIOHandler::TransformationFlip:
            return 4;
        case QImageIOHandler::TransformationFlipAndRotate90:
            return 5;
        case QImageIOHandler::TransformationRotate90:
            return 6;
        case QImageIOHandler::TransformationMirrorAndRotate90:
            return 7;
        case QImageIOHandler::TransformationRotate270:
            return 8;
        default:
            return 1;
    }
}

} // namespace

qint64 PictureHeader::decodedBytes() const
{
    return (qint64(pixels.width()) * pixels.height() * bitsPerPixel + 7) / 8;
}

std::optional<PictureHeader> ReadPictureHeader(QIODevice& device)
{
    QImageReader reader(&device);
    const QSize pixels = reader.size();
    if (!pixels.isValid())
        return std::nullopt;
    PictureHeader header;
    header.pixels = pixels;
    const QImage::Format format = reader.imageFormat();
    // The application holds every picture in at least 32 bits a pixel.
    if (format != QImage::Format_Invalid)
        header.bitsPerPixel = std::max(32, int(QImage::toPixelFormat(format).bitsPerPixel()));
    header.orientation = orientationTag(reader.transformation());
    return header;
}

std::optional<PictureHeader> ReadPictureHeader(const QString& path)
{
    const std::unique_ptr<QIODevice> file = OpenForReading(path);
    if (!file)
        return std::nullopt;
    return ReadPictureHeader(*file);
}

bool IsTooLargeToInsert(const PictureHeader& header)
{
    return qint64(header.pixels.width()) * header.pixels.height() > MaxInsertPixels ||
           header.decodedBytes() > MaxInsertDecodedBytes;
}

QString TooLargeText(const QString& fileName, const PictureHeader& header)
{
    const QSize shown = header.orientedPixels();
    return QStringLiteral("%1 is too large to insert (%2 \u00d7 %3 pixels).")
      .arg(fileName)
      .arg(shown.width())
      .arg(shown.height());
}

QByteArray UprightPictureFile(const QString& path)
{
    const std::unique_ptr<QIODevice> file = OpenForReading(path);
    if (!file)
        return QByteArray();
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    const bool jpeg = reader.format() == "jpeg";
    const QImage image = reader.read();
    if (image.isNull())
        return QByteArray();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, jpeg ? "JPEG" : "PNG", jpeg ? 95 : -1))
        return QByteArray();
    return encoded;
}
