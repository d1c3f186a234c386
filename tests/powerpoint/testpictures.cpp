#include "testpictures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

namespace {

// Qt gives a picture without a stated resolution the default of a new image.
int defaultDotsPerMeter()
{
    return QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
}

// Drops the pHYs chunk of a PNG, so the file states no resolution.
QByteArray withoutResolution(const QByteArray& png)
{
    QByteArray out = png.left(8); // signature
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const qsizetype chunkSize = 12 + qsizetype(length);
        if (png.mid(at + 4, 4) != "pHYs")
            out.append(png.mid(at, chunkSize));
        at += chunkSize;
    }
    return out;
}

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray body = QByteArray(type, 4) + data;
    QByteArray chunk(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk.append(body);
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian<quint32>(crc32(body), crc.data());
    return chunk + crc;
}

} // namespace

std::optional<QSizeF> NaturalSizeHmm(const QString& path, QString* why)
{
    // Reading a named pipe would wait for a writer: only files are pictures.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        if (why)
            *why = QStringLiteral("\"%1\" is not a picture file.").arg(path);
        return std::nullopt;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (why)
            *why = reader.errorString();
        return std::nullopt;
    }
    auto extent = [](int pixels, int dotsPerMeter) {
        if (dotsPerMeter <= 0 || dotsPerMeter == defaultDotsPerMeter())
            return pixels * HmmPerInch / 96.0;
        return pixels * 100000.0 / dotsPerMeter;
    };
    return QSizeF(extent(image.width(), image.dotsPerMeterX()),
                  extent(image.height(), image.dotsPerMeterY()));
}

void WritePicture(const QString& path, QSize pixels, int dotsPerMeter)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((pixels.width() * 7) % 360, 160, 220));
    if (dotsPerMeter > 0) {
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(dotsPerMeter > 0 ? png : withoutResolution(png));
}

void WritePngHeader(const QString& path, QSize pixels, int bitDepth, int colourType)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(pixels.width()), header.data());
    qToBigEndian<quint32>(quint32(pixels.height()), header.data() + 4);
    header[8] = char(bitDepth);
    header[9] = char(colourType);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("\x89PNG\r\n\x1a\n");
    file.write(pngChunk("IHDR", header));
    file.write(pngChunk("IDAT", QByteArray("\x78\x01", 2)));
    file.write(pngChunk("IEND", QByteArray()));
}

QByteArray TgaFile(QSize pixels, qsizetype dataBytes, bool runLength)
{
    QByteArray header(18, '\0');
    header[2] = char(runLength ? 10 : 2);
    qToLittleEndian<quint16>(quint16(pixels.width()), header.data() + 12);
    qToLittleEndian<quint16>(quint16(pixels.height()), header.data() + 14);
    header[16] = char(24);
    return header + QByteArray(dataBytes, '\x40');
}

QByteArray WithPngResolution(const QByteArray& png, quint32 x, quint32 y)
{
    QByteArray data(9, '\0');
    qToBigEndian<quint32>(x, data.data());
    qToBigEndian<quint32>(y, data.data() + 4);
    data[8] = 1;                               // per metre
    const qsizetype afterHeader = 8 + 12 + 13; // signature, IHDR
    return withoutResolution(png).insert(afterHeader, pngChunk("pHYs", data));
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void WriteBrokenPicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("\x89PNG\r\n\x1a\n this is no picture");
}

QByteArray TaggedJpeg(const QImage& stored, int orientation)
{
    QImage image = stored;
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 100);
    // An APP1 Exif segment right after the start marker: a big-endian TIFF
    // header with one IFD holding the Orientation tag (0x0112, SHORT, 1).
    QByteArray exif("Exif\0\0MM\0\x2a\0\0\0\x08", 14);
    exif.append("\0\x01", 2);                   // one entry
    exif.append("\x01\x12\0\x03\0\0\0\x01", 8); // tag, type, count
    exif.append(char(0));
    exif.append(char(orientation));
    exif.append("\0\0", 2);     // value padding
    exif.append("\0\0\0\0", 4); // no next IFD
    QByteArray segment("\xff\xe1", 2);
    const int length = int(exif.size()) + 2;
    segment.append(char(length >> 8));
    segment.append(char(length & 0xff));
    segment.append(exif);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QPoint ShownPosition(int orientation, QPoint pixel, QSize stored)
{
    const int x = pixel.x();
    const int y = pixel.y();
    const int w = stored.width();
    const int h = stored.height();
    // The tag names where the stored first row and first column show.
    switch (orientation) {
        case 2: // mirrored
            return { w - 1 - x, y };
        case 3: // turned half
            return { w - 1 - x, h - 1 - y };
        case 4: // flipped
            return { x, h - 1 - y };
        case 5: // first row shows as the left column, first column as the top
            return { y, x };
        case 6: // first row shows as the right column
            return { h - 1 - y, x };
        case 7: // first row as the right column, first column as the bottom
            return { h - 1 - y, w - 1 - x };
        case 8: // first row as the left column, first column as the bottom
            return { y, w - 1 - x };
        default:
            return pixel;
    }
}
