/*
 * Reads from a picture's header its pixel size, pixel format, Orientation tag and the resolution
 * stated in a PNG pHYs chunk or a JPEG JFIF segment, then derives its size in points, its decoded
 * memory size and the too-large test. The resolution is parsed from a peeked head of the device
 * before QImageReader reads that same device, so both start at its beginning.
 */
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
    // Each Orientation value from 2 to 8 has one transformation; no transformation, or any
    // combination not listed, gives 1, upright.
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

// Reads `size` bytes from `at` as one unsigned big-endian number.
quint32 bigEndian(const QByteArray& bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// The pHYs chunk, which comes before the pixel data.
QSize pngResolution(const QByteArray& head)
{
    // Chunks start after the 8-byte signature; each is length, type, data and a 4-byte CRC, hence
    // the step of 12 plus the length. The unit byte at offset 16 must be 1, metres; any other unit
    // gives only the aspect ratio.
    qsizetype at = 8;
    while (at + 8 <= head.size()) {
        const quint32 length = bigEndian(head, at, 4);
        const QByteArray type = head.mid(at + 4, 4);
        if (type == "IDAT")
            break;
        if (type == "pHYs" && length >= 9 && at + 17 <= head.size() && head.at(at + 16) == 1)
            return QSize(int(bigEndian(head, at + 8, 4)), int(bigEndian(head, at + 12, 4)));
        at += 12 + qsizetype(length);
    }
    return QSize(0, 0);
}

// The JFIF segment's density in dots per inch or per centimetre; a density
// that only gives the aspect ratio is no resolution.
QSize jpegResolution(const QByteArray& head)
{
    // Segments start after the 2-byte start marker; each length counts its own 2 bytes but not the
    // marker, hence the step of 2 plus the length.
    qsizetype at = 2;
    while (at + 4 <= head.size() && quint8(head.at(at)) == 0xff) {
        const int marker = quint8(head.at(at + 1));
        const qsizetype length = qsizetype(bigEndian(head, at + 2, 2));
        if (marker == 0xda) // the pixel data starts
            break;
        if (marker == 0xe0 && at + 18 <= head.size() &&
            head.mid(at + 4, 5) == QByteArray("JFIF\0", 5)) {
            const int units = quint8(head.at(at + 11));
            // Units 1 is per inch and 2 per centimetre; both become dots per metre, so 72 dpi
            // gives 72 × 39.37 ≈ 2835. Units 0 gives 0×0.
            const double perMeter = units == 1 ? 100 / 2.54 : units == 2 ? 100 : 0;
            return QSize(qRound(bigEndian(head, at + 12, 2) * perMeter),
                         qRound(bigEndian(head, at + 14, 2) * perMeter));
        }
        at += 2 + length;
    }
    return QSize(0, 0);
}

QSize statedResolution(QIODevice& device)
{
    // Peek leaves the device where it is, so the reader that follows sees the whole file; a block
    // past the first 64 KiB is not found.
    const QByteArray head = device.peek(64 * 1024);
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return pngResolution(head);
    if (head.startsWith("\xff\xd8"))
        return jpegResolution(head);
    return QSize(0, 0);
}

} // namespace

QSizeF PictureHeader::naturalSizePoints() const
{
    // Turned sides take their densities with them, so each shown side keeps its own.
    const QSize shownDots = swapsSides() ? dotsPerMeter.transposed() : dotsPerMeter;
    const QSize shown = orientedPixels();
    auto extent = [](int count, int perMeter) {
        // Dots per metre × 0.0254 gives dots per inch: 1000 pixels at 2835 per metre (72 dpi) are
        // about 1000 points; with no stated resolution 96 per inch is assumed, so 960 pixels are
        // 720 points.
        return perMeter > 0 ? count * 72.0 / (perMeter * 0.0254) : count * 72.0 / 96.0;
    };
    return QSizeF(extent(shown.width(), shownDots.width()),
                  extent(shown.height(), shownDots.height()));
}

qint64 PictureHeader::decodedBytes() const
{
    // Bits are rounded up to whole bytes: 3 × 1 pixels at 32 bits give (96 + 7) / 8 = 12.
    return (qint64(pixels.width()) * pixels.height() * bitsPerPixel + 7) / 8;
}

std::optional<PictureHeader> ReadPictureHeader(QIODevice& device)
{
    const QSize resolution = statedResolution(device);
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
    header.dotsPerMeter = resolution;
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
    // The qint64 product cannot overflow int: 50000 × 50000 pixels is 2.5 billion.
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
    // Only a JPEG stays JPEG (quality 95); every other format is written as PNG.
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
