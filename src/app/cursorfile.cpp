#include "cursorfile.h"

#include <QFile>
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

std::optional<CursorHeader> readCursorHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Header (reserved, type, count), then the first directory entry.
    const QByteArray head = file.read(6 + 16);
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

} // namespace

std::optional<QCursor> LoadCursorFile(const QString& path)
{
    const QPixmap picture(path);
    if (picture.isNull())
        return std::nullopt;
    const std::optional<CursorHeader> header = readCursorHeader(path);
    if (!header)
        return QCursor(picture);
    // The reader may have picked another image of the file than the first:
    // carry the hotspot over in proportion, and keep it on the picture.
    const int x = header->hotSpot.x() * picture.width() / header->size.width();
    const int y = header->hotSpot.y() * picture.height() / header->size.height();
    return QCursor(picture, qBound(0, x, picture.width() - 1), qBound(0, y, picture.height() - 1));
}
