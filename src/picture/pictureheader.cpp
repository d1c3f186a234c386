#include "pictureheader.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <limits>

#include "exifreader.h"
#include "heifpicture.h"
#include "jpegsegments.h"
#include "platform/readablefile.h"

namespace {

// What the photo's EXIF block says of it, beside how it is turned.
void takeWords(PictureHeader& header, const ExifData& exif)
{
    header.dateTaken = exif.dateTaken;
    header.timeTaken = exif.timeTaken;
    header.description = exif.description;
}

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
    qsizetype at = 8;
    while (at + 8 <= head.size()) {
        const quint32 length = bigEndian(head, at, 4);
        const QByteArray type = head.mid(at + 4, 4);
        if (type == "IDAT")
            break;
        if (type == "pHYs" && length >= 9 && at + 17 <= head.size() && head.at(at + 16) == 1) {
            const quint32 x = bigEndian(head, at + 8, 4);
            const quint32 y = bigEndian(head, at + 12, 4);
            // PNG allows up to 2^31 - 1; anything past it states nothing.
            if (x > quint32(std::numeric_limits<int>::max()) ||
                y > quint32(std::numeric_limits<int>::max()))
                return QSize(0, 0);
            return QSize(int(x), int(y));
        }
        at += 12 + qsizetype(length);
    }
    return QSize(0, 0);
}

// The JFIF segment's density in dots per inch or per centimetre; a density
// that only gives the aspect ratio is no resolution.
QSize jpegResolution(const QByteArray& head)
{
    QBuffer buffer;
    buffer.setData(head);
    buffer.open(QIODevice::ReadOnly);
    JpegSegments segments(buffer);
    while (segments.next()) {
        if (segments.marker() != JpegSegments::App0)
            continue;
        const QByteArray jfif = segments.payload(14);
        if (jfif.size() < 12 || !jfif.startsWith(QByteArray("JFIF\0", 5)))
            continue;
        const int units = quint8(jfif.at(7));
        const double perMeter = units == 1 ? 100 / 2.54 : units == 2 ? 100 : 0;
        return QSize(qRound(bigEndian(jfif, 8, 2) * perMeter),
                     qRound(bigEndian(jfif, 10, 2) * perMeter));
    }
    return QSize(0, 0);
}

QSize statedResolution(const QByteArray& head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return pngResolution(head);
    if (JpegSegments::isJpeg(head))
        return jpegResolution(head);
    return QSize(0, 0);
}

// The format whose signature the file opens with. Only formats whose files
// carry a signature of their own are named: Qt's content probe also lets
// handlers claim files by a few zero bytes (icons, WAP bitmaps), which a TGA
// or any other file without a signature starts with as well.
QByteArray formatBySignature(const QByteArray& head)
{
    struct Signature
    {
        QByteArrayView bytes;
        const char* format;
    };
    static const Signature signatures[] = {
        { QByteArrayView("\x89PNG\r\n\x1a\n", 8), "png" },
        { QByteArrayView("\xff\xd8\xff", 3), "jpeg" },
        { QByteArrayView("GIF87a", 6), "gif" },
        { QByteArrayView("GIF89a", 6), "gif" },
        { QByteArrayView("BM", 2), "bmp" },
        { QByteArrayView("II*\0", 4), "tiff" },
        { QByteArrayView("MM\0*", 4), "tiff" },
        { QByteArrayView("\x8aMNG\r\n\x1a\n", 8), "mng" },
        { QByteArrayView("icns", 4), "icns" },
    };
    for (const Signature& signature : signatures) {
        if (head.startsWith(signature.bytes))
            return signature.format;
    }
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return "webp";
    return QByteArray();
}

// The format the file's name gives, as Qt names its readers ("jpg", "tif",
// "cur" included), or "tga", which is read here.
QByteArray formatByName(const QString& fileName)
{
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (suffix.isEmpty())
        return QByteArray();
    if (suffix == "tga" || QImageReader::supportedImageFormats().contains(suffix))
        return suffix;
    return QByteArray();
}

// An uncompressed or run-length TGA's 18-byte header. Qt's reader refuses
// TGAs without the version 2 footer, and every large one, so the size of a
// TGA comes from here.
std::optional<PictureHeader> tgaHeader(const QByteArray& head)
{
    constexpr int HeaderSize = 18;
    if (head.size() < HeaderSize)
        return std::nullopt;
    const auto byte = [&](int at) { return quint8(head.at(at)); };
    const int colourMapType = byte(1);
    const int imageType = byte(2);
    const int width = byte(12) | byte(13) << 8;
    const int height = byte(14) | byte(15) << 8;
    const int depth = byte(16);
    const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 ||
                           imageType == 10 || imageType == 11;
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    if (colourMapType > 1 || !knownType || !knownDepth || width == 0 || height == 0)
        return std::nullopt;
    PictureHeader header;
    header.pixels = QSize(width, height);
    return header;
}

// The reader for the file: the format its signature names; else the one its
// name gives; else none, and whichever of Qt's readers claims the bytes reads
// them, as only the content can tell then.
QByteArray chosenFormat(const QByteArray& head, const QString& fileName)
{
    const QByteArray bySignature = formatBySignature(head);
    return bySignature.isEmpty() ? formatByName(fileName) : bySignature;
}

// A reader chosen by signature or name reads alone: it is not swapped for
// another one that claims the bytes when it cannot read them.
void chooseFormat(QImageReader& reader, const QByteArray& format)
{
    if (format.isEmpty())
        return;
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
}

} // namespace

QSizeF PictureHeader::naturalSizePoints() const
{
    const QSize shownDots = swapsSides() ? dotsPerMeter.transposed() : dotsPerMeter;
    const QSize shown = orientedPixels();
    auto extent = [](int count, int perMeter) {
        return perMeter > 0 ? count * 72.0 / (perMeter * 0.0254) : count * 72.0 / 96.0;
    };
    return QSizeF(extent(shown.width(), shownDots.width()),
                  extent(shown.height(), shownDots.height()));
}

qint64 PictureHeader::decodedBytes() const
{
    return (qint64(pixels.width()) * pixels.height() * bitsPerPixel + 7) / 8;
}

std::optional<PictureHeader> ReadPictureHeader(QIODevice& device, const QString& fileName)
{
    const QByteArray head = device.peek(64 * 1024);
    const qint64 start = device.pos();
    if (IsHeifPicture(head)) {
        const std::optional<QSize> shown = HeifShownSize(device);
        if (!shown)
            return std::nullopt;
        PictureHeader header;
        header.pixels = *shown;
        header.heif = true;
        if (device.seek(start)) {
            if (const std::optional<ExifData> exif = ReadExif(device))
                takeWords(header, *exif);
        }
        return header;
    }
    const QByteArray format = chosenFormat(head, fileName);
    if (format == "tga")
        return tgaHeader(head);
    // The one reader of the Orientation tag decides how the picture turns,
    // here as for its thumbnail; Qt's readers miss tags that cameras and
    // editors write in ways they do not expect.
    Orientation orientation;
    std::optional<ExifData> exif;
    if (format == "jpeg" || format == "jpg" || format == "tiff" || format == "tif") {
        exif = ReadExif(device);
        if (exif)
            orientation = exif->orientation;
        if (!device.seek(start))
            return std::nullopt;
    }
    QImageReader reader(&device);
    chooseFormat(reader, format);
    // Some readers size a file they cannot read as 0 pixels wide or high.
    const QSize pixels = reader.size();
    if (pixels.isEmpty())
        return std::nullopt;
    PictureHeader header;
    header.pixels = pixels;
    const QImage::Format imageFormat = reader.imageFormat();
    // The application holds every picture in at least 32 bits a pixel.
    if (imageFormat != QImage::Format_Invalid)
        header.bitsPerPixel = std::max(32, int(QImage::toPixelFormat(imageFormat).bitsPerPixel()));
    header.orientation = orientation;
    header.dotsPerMeter = statedResolution(head);
    if (exif)
        takeWords(header, *exif);
    return header;
}

std::optional<PictureHeader> ReadPictureHeader(const QString& path)
{
    const std::unique_ptr<QIODevice> file = OpenForReading(path);
    if (!file)
        return std::nullopt;
    return ReadPictureHeader(*file, path);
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

QByteArray UprightPictureFile(const QString& path, Orientation orientation)
{
    const std::unique_ptr<QIODevice> file = OpenForReading(path);
    if (!file)
        return QByteArray();
    return UprightPictureFile(*file, path, orientation);
}

QByteArray UprightPictureFile(QIODevice& device, const QString& fileName, Orientation orientation)
{
    const QByteArray format = chosenFormat(device.peek(64 * 1024), fileName);
    // The TGA reader of Qt refuses what the header reader sizes; the
    // application reads such a file itself.
    if (format == "tga")
        return QByteArray();
    QImageReader reader(&device);
    chooseFormat(reader, format);
    reader.setAutoTransform(false);
    const bool jpeg = reader.format() == "jpeg" || reader.format() == "jpg";
    const QImage image = orientation.upright(reader.read());
    if (image.isNull())
        return QByteArray();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, jpeg ? "JPEG" : "PNG", jpeg ? 95 : -1))
        return QByteArray();
    return encoded;
}
