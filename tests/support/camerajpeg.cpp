/*
 * Builds JPEG test files that carry a camera's EXIF block, byte by byte. ExifTiff sorts the wanted
 * tags into a first directory, an Exif sub-directory and a thumbnail directory. It works out every
 * offset from the fixed directory sizes, then has Writer lay out the header, the directories and
 * the data in the chosen byte order. WithExif wraps that block in an APP1 segment and splices it
 * in after the JPEG's first two bytes, and CameraJpeg feeds it a freshly encoded picture.
 */
#include "camerajpeg.h"

#include <QBuffer>
#include <QFile>
#include <vector>

namespace {

struct Field
{
    quint16 tag;
    quint16 type; // 2 ASCII, 3 SHORT, 4 LONG
    quint32 count;
    // For a SHORT only the low 16 bits are written; for out-of-line data this is an offset from
    // the start of the TIFF header, filled in by ExifTiff once the layout is known.
    quint32 value;   // SHORT or LONG value, or where the data goes
    QByteArray data; // ASCII data when it does not fit into the entry
};

class Writer
{
public:
    explicit Writer(bool bigEndian) : m_big(bigEndian) {}
    void u16(quint16 value) { put(value, 2); }
    void u32(quint32 value) { put(value, 4); }
    void bytes(const QByteArray& data) { m_out.append(data); }
    qsizetype size() const { return m_out.size(); }
    QByteArray result() const { return m_out; }

    // Writes one directory: a 16-bit entry count, 12 bytes per entry (tag, type, count, 4-byte
    // value field) and the offset of the next directory, where 0 ends the chain.
    void directory(const std::vector<Field>& fields, quint32 next)
    {
        u16(quint16(fields.size()));
        for (const Field& field : fields) {
            u16(field.tag);
            u16(field.type);
            u32(field.count);
            // A SHORT fills the first two bytes of the value field and is zero-padded, so it reads
            // the same in either byte order.
            if (field.type == 3) {
                u16(quint16(field.value));
                u16(0);
            } else if (field.type == 2 && field.data.size() <= 4) {
                // Short ASCII text sits in the value field itself, padded with NULs to 4 bytes;
                // longer text is written as its offset by the else branch.
                bytes(field.data.leftJustified(4, '\0'));
            } else {
                u32(field.value);
            }
        }
        u32(next);
    }

private:
    void put(quint32 value, int size)
    {
        for (int i = 0; i < size; ++i) {
            // Example: 0x0102 as 2 bytes comes out as 01 02 big-endian and 02 01 little-endian.
            const int shift = m_big ? (size - 1 - i) * 8 : i * 8;
            m_out.append(char((value >> shift) & 0xff));
        }
    }

    bool m_big;
    QByteArray m_out;
};

quint32 directorySize(size_t count)
{
    // Example: a directory of 3 entries takes 2 + 36 + 4 = 42 bytes.
    return quint32(2 + 12 * count + 4);
}

QByteArray jpegOf(const QImage& picture, int quality)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", quality);
    return encoded;
}

Field ascii(quint16 tag, const QByteArray& text)
{
    // The count includes the terminating NUL, so a 19-character time stamp is 20 bytes and is
    // stored out of line.
    const QByteArray data = text + '\0';
    return { tag, 2, quint32(data.size()), 0, data };
}

} // namespace

QByteArray ExifTiff(const CameraFields& fields)
{
    std::vector<Field> first;
    std::vector<Field> exif;
    std::vector<Field> second;
    if (!fields.dateTimeOriginal.isEmpty())
        exif.push_back(ascii(0x9003, fields.dateTimeOriginal));
    if (!fields.subSecTimeOriginal.isEmpty())
        exif.push_back(ascii(0x9291, fields.subSecTimeOriginal));
    if (fields.orientation > 0)
        first.push_back({ 0x0112, 3, 1, quint32(fields.orientation), {} });
    // The pointer entry to the Exif directory is added only when that directory has entries; its
    // value is patched below.
    if (!exif.empty())
        first.push_back({ 0x8769, 4, 1, 0, {} });
    const QByteArray thumbnail =
      fields.thumbnail.isNull() ? QByteArray() : jpegOf(fields.thumbnail, 90);
    // The thumbnail directory gets three entries: a SHORT 6, the thumbnail's offset (patched
    // below) and its byte size.
    if (!thumbnail.isEmpty()) {
        second.push_back({ 0x0103, 3, 1, 6, {} });
        second.push_back({ 0x0201, 4, 1, 0, {} });
        second.push_back({ 0x0202, 4, 1, quint32(thumbnail.size()), {} });
    }

    // Directories first, their data after them, the thumbnail last.
    const quint32 exifAt = 8 + directorySize(first.size());
    const quint32 secondAt = exifAt + (exif.empty() ? 0 : directorySize(exif.size()));
    // Worked example: an orientation and one long time stamp give a first directory of 2 entries
    // (30 bytes) at 8, so exifAt is 38; the Exif directory of 1 entry takes 18, so secondAt and
    // dataAt are 56 and the time stamp lands at 56.
    quint32 dataAt = secondAt + (second.empty() ? 0 : directorySize(second.size()));
    QByteArray data;
    // Out-of-line strings are queued in order, each at dataAt plus the bytes already queued; this
    // runs before the thumbnail offset is taken, so the thumbnail lands after them.
    for (Field& field : exif) {
        if (field.data.size() > 4) {
            field.value = dataAt + quint32(data.size());
            data.append(field.data);
        }
    }
    for (Field& field : first) {
        if (field.tag == 0x8769)
            field.value = exifAt;
    }
    for (Field& field : second) {
        if (field.tag == 0x0201)
            field.value = dataAt + quint32(data.size());
    }
    data.append(thumbnail);

    Writer out(fields.bigEndian);
    out.bytes(fields.bigEndian ? QByteArrayLiteral("MM\0*") : QByteArrayLiteral("II*\0"));
    out.u32(8);
    // The first directory's next offset links the thumbnail directory when there is one.
    out.directory(first, second.empty() ? 0 : secondAt);
    if (!exif.empty())
        out.directory(exif, 0);
    if (!second.empty())
        out.directory(second, 0);
    out.bytes(data);
    return out.result();
}

QByteArray WithExif(const QByteArray& jpeg, const CameraFields& fields)
{
    const QByteArray payload = QByteArrayLiteral("Exif\0\0") + ExifTiff(fields);
    // The 16-bit big-endian length counts itself and the payload but not the FF E1 marker.
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char(length >> 8));
    segment.append(char(length & 0xff));
    segment.append(payload);
    // The segment goes right after the first two bytes, the JPEG start marker, ahead of every
    // other segment.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray CameraJpeg(const QImage& picture, const CameraFields& fields, int quality)
{
    return WithExif(jpegOf(picture, quality), fields);
}

QImage Filled(int width, int height, const QColor& color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
