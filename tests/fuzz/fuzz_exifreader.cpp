// EXIF blocks: whatever a camera, an editor or a stranger wrote into a
// picture. The reader must give an orientation from 1 to 8, a thumbnail only
// when it is a JPEG found inside the bytes, and a date and a time together
// or neither; it must read a TIFF structure alike whether it is a file of
// its own, inside a JPEG's APP1 segment or handed over alone; and the picture
// header must turn a picture by the tag the reader found.
#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

#include "fuzzcheck.h"
#include "picture/exifreader.h"
#include "picture/pictureheader.h"

namespace {

QString describe(const std::optional<ExifData>& exif)
{
    if (!exif)
        return QStringLiteral("no EXIF");
    return QStringLiteral("orientation %1, taken %2 %3, thumbnail of %4 bytes")
      .arg(exif->orientation.tag())
      .arg(exif->dateTaken.toString(Qt::ISODate), exif->timeTaken.toString(Qt::ISODateWithMs))
      .arg(exif->thumbnail.size());
}

bool same(const std::optional<ExifData>& a, const std::optional<ExifData>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->orientation == b->orientation && a->dateTaken == b->dateTaken &&
           a->timeTaken == b->timeTaken && a->thumbnail == b->thumbnail;
}

std::optional<ExifData> readExif(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadExif(buffer);
}

void checkPromises(const std::optional<ExifData>& exif, const QByteArray& bytes, const QString& how)
{
    if (!exif)
        return;
    const QString what = how + QStringLiteral(": ") + describe(exif);
    FUZZ_CHECK(exif->orientation.tag() >= 1 && exif->orientation.tag() <= 8, what);
    FUZZ_CHECK(exif->dateTaken.isValid() == exif->timeTaken.isValid(), what);
    FUZZ_CHECK(exif->thumbnail.isEmpty() ||
                 (exif->thumbnail.startsWith("\xff\xd8") && exif->thumbnail.size() < bytes.size()),
               what);
}

// The bytes as the TIFF structure of the one EXIF segment of a JPEG.
QByteArray inJpeg(const QByteArray& tiff)
{
    const qsizetype length = tiff.size() + 8;
    QByteArray jpeg("\xff\xd8\xff\xe1", 4);
    jpeg.append(char(length >> 8));
    jpeg.append(char(length & 0xff));
    jpeg.append("Exif\0\0", 6);
    return jpeg + tiff + QByteArray("\xff\xd9", 2);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    Fuzz::silenceQtWarnings();
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const std::optional<ExifData> parsed = ParseExifTiff(bytes);
    checkPromises(parsed, bytes, QStringLiteral("the TIFF structure"));
    // One APP1 segment holds at most 65 527 bytes of TIFF structure.
    if (bytes.size() <= 65527) {
        const QByteArray jpeg = inJpeg(bytes);
        const std::optional<ExifData> segment = readExif(jpeg);
        checkPromises(segment, jpeg, QStringLiteral("in a JPEG"));
        FUZZ_CHECK(same(segment, parsed),
                   QStringLiteral("in a JPEG: ") + describe(segment) + QStringLiteral(", alone: ") +
                     describe(parsed));
    }

    const std::optional<ExifData> exif = readExif(bytes);
    checkPromises(exif, bytes, QStringLiteral("the file"));
    FUZZ_CHECK(same(exif, readExif(bytes)), describe(exif));
    // A TIFF file is its own TIFF structure.
    if (bytes.startsWith(QByteArrayView("II*\0", 4)) ||
        bytes.startsWith(QByteArrayView("MM\0*", 4)))
        FUZZ_CHECK(same(exif, parsed),
                   QStringLiteral("as a file: ") + describe(exif) + QStringLiteral(", alone: ") +
                     describe(parsed));

    // The header turns a picture by the tag the reader found (a HEIF
    // picture's decoder turns it by its own boxes).
    if (!exif)
        return 0;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<PictureHeader> header = ReadPictureHeader(buffer, QStringLiteral("p"));
    if (header && !header->heif)
        FUZZ_CHECK(header->orientation == exif->orientation,
                   QStringLiteral("header orientation %1, ").arg(header->orientation.tag()) +
                     describe(exif));
    return 0;
}
