#include "cursorfile.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QtEndian>

namespace {

// The hotspot of the first image of a .cur file, in that image's pixels,
// with the image's width and height (0 in the header stands for 256).
struct CursorHeader
{
    QPoint hotSpot;
    QSize size;
};

std::optional<CursorHeader> readCursorHeader(const QByteArray& head)
{
    // Header (reserved, type, count), then the first directory entry.
    if (head.size() < 6 + 16)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
    const quint16 reserved = qFromLittleEndian<quint16>(bytes);
    const quint16 type = qFromLittleEndian<quint16>(bytes + 2);
    const quint16 count = qFromLittleEndian<quint16>(bytes + 4);
    if (reserved != 0 || type != 2 || count == 0)
        return std::nullopt;
    const uchar* entry = bytes + 6;
    CursorHeader header;
    header.size = QSize(entry[0] == 0 ? 256 : entry[0], entry[1] == 0 ? 256 : entry[1]);
    header.hotSpot =
      QPoint(qFromLittleEndian<quint16>(entry + 4), qFromLittleEndian<quint16>(entry + 6));
    return header;
}

// The first image of an .ico or .cur file when it is an uncompressed 32-bit
// bitmap with alpha, the form these files usually take; read here, because
// asking Qt's image plugins for the format costs the start-up more than the
// reading. Other forms (PNG images, fewer bits, no alpha) give no value.
std::optional<QImage> readBitmapImage(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    if (size < 6 + 16 || qFromLittleEndian<quint16>(bytes) != 0 ||
        qFromLittleEndian<quint16>(bytes + 4) == 0)
        return std::nullopt;
    const quint32 offset = qFromLittleEndian<quint32>(bytes + 6 + 12);
    if (offset > quint32(size) || size - offset < 40)
        return std::nullopt;
    // BITMAPINFOHEADER; the height counts the colour rows and the mask rows.
    const uchar* info = bytes + offset;
    const quint32 headerSize = qFromLittleEndian<quint32>(info);
    const qint32 width = qFromLittleEndian<qint32>(info + 4);
    const qint32 doubleHeight = qFromLittleEndian<qint32>(info + 8);
    const quint16 bitCount = qFromLittleEndian<quint16>(info + 14);
    const quint32 compression = qFromLittleEndian<quint32>(info + 16);
    if (headerSize < 40 || bitCount != 32 || compression != 0 || width <= 0 || width > 256 ||
        doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight > 512)
        return std::nullopt;
    const int height = doubleHeight / 2;
    const qsizetype rowBytes = qsizetype(width) * 4;
    // The mask follows the colour rows; it must be there, even if unused.
    const qsizetype maskRowBytes = (qsizetype(width) + 31) / 32 * 4;
    const qsizetype pixels = qsizetype(offset) + headerSize;
    if (headerSize > quint32(size) - offset || size - pixels < (rowBytes + maskRowBytes) * height)
        return std::nullopt;

    // Rows run bottom up; each pixel is blue, green, red, alpha.
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return std::nullopt;
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const uchar* row = bytes + pixels + (height - 1 - y) * rowBytes;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uchar* pixel = row + x * 4;
            line[x] = qRgba(pixel[2], pixel[1], pixel[0], pixel[3]);
            anyAlpha = anyAlpha || pixel[3] != 0;
        }
    }
    // Without any alpha the mask says which pixels show: left to Qt's reader.
    if (!anyAlpha)
        return std::nullopt;
    return image;
}

} // namespace

std::optional<CursorPicture> ReadCursorFile(const QByteArray& data)
{
    CursorPicture cursor;
    if (const std::optional<QImage> image = readBitmapImage(data))
        cursor.picture = *image;
    else
        cursor.picture.loadFromData(data);
    if (cursor.picture.isNull())
        return std::nullopt;
    const std::optional<CursorHeader> header = readCursorHeader(data);
    if (!header)
        return cursor;
    // The reader may have picked another image of the file than the first:
    // carry the hotspot over in proportion, and keep it on the picture. The
    // header allows 65535 and Qt's pictures reach past 32767 pixels, so the
    // products need 64 bits.
    const QSize size = cursor.picture.size();
    const qint64 x = qint64(header->hotSpot.x()) * size.width() / header->size.width();
    const qint64 y = qint64(header->hotSpot.y()) * size.height() / header->size.height();
    cursor.hotSpot = QPoint(int(qBound(qint64(0), x, qint64(size.width()) - 1)),
                            int(qBound(qint64(0), y, qint64(size.height()) - 1)));
    return cursor;
}

std::optional<QCursor> LoadCursorFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<CursorPicture> cursor = ReadCursorFile(file.readAll());
    if (!cursor)
        return std::nullopt;
    const QPixmap picture = QPixmap::fromImage(cursor->picture);
    if (!cursor->hotSpot)
        return QCursor(picture);
    return QCursor(picture, cursor->hotSpot->x(), cursor->hotSpot->y());
}
