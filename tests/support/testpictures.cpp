/*
 * Builds test picture files byte by byte: EXIF TIFF blocks, JPEGs that carry them after optional
 * XMP, padding, ICC and IPTC segments, PNGs with a chosen pHYs or none, PNGs that hold only a
 * header, and bare TGAs. ExifTiff collects entries into up to three directories and lays out the
 * directories first, then the values too long for an entry, then the thumbnail. Only after that
 * layout does it fill in the offsets that link entries hold. WithExif splices the segments right
 * after a JPEG's first two bytes. Files are written through writeOrStop, which stops the test run
 * when writing fails.
 */
#include "testpictures.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <vector>

namespace {

// TIFF field type numbers, as stored in each entry's type field.
enum Type : quint16
{
    Byte = 1,
    Ascii = 2,
    Short = 3,
    Long = 4,
};

// Entries whose value is where something else starts, known only once the
// whole block is laid out.
enum class Link
{
    None,
    ExifDirectory,
    Thumbnail,
};

// One 12-byte directory entry before layout. ExifTiff sets valueAt for values over 4 bytes, and
// directory writes that offset in place of the value.
struct Entry
{
    quint16 tag;
    quint16 type;
    quint32 count;
    QByteArray value; // in the block's byte order; past 4 bytes it goes after the directories
    Link link = Link::None;
    quint32 valueAt = 0;
};

class ByteOrder
{
public:
    explicit ByteOrder(bool big) : m_big(big) {}

    QByteArray number(quint32 value, int size) const
    {
        QByteArray bytes;
        for (int i = 0; i < size; ++i) {
            // The low `size` bytes of value are written, most significant first when big. For
            // example, 0x0112 with size 2 gives 01 12 big-endian and 12 01 little-endian.
            const int shift = m_big ? (size - 1 - i) * 8 : i * 8;
            bytes.append(char((value >> shift) & 0xff));
        }
        return bytes;
    }
    QByteArray u16(quint32 value) const { return number(value, 2); }
    QByteArray u32(quint32 value) const { return number(value, 4); }

private:
    bool m_big;
};

Entry ascii(quint16 tag, const QByteArray& text)
{
    // The count includes the ending zero, so "ab" is stored with count 3.
    const QByteArray data = text + '\0';
    return { tag, Ascii, quint32(data.size()), data };
}

Entry integer(const ByteOrder& order, quint16 tag, quint16 type, quint32 value)
{
    // SHORT takes 2 bytes; every other type is written with 4.
    return { tag, type, 1, order.number(value, type == Short ? 2 : 4) };
}

// The first value says how the picture is turned; the others, if any, are
// upright, so that a reader taking the wrong one is seen.
Entry orientation(const ByteOrder& order, quint16 type, quint32 count, int tag)
{
    // The `tag` parameter is the orientation value; the entry's tag is always 0x0112. Three SHORT
    // values take 6 bytes, so they move to the data area.
    Entry entry{ 0x0112, type, count, {} };
    for (quint32 i = 0; i < count; ++i)
        entry.value.append(order.number(i == 0 ? quint32(tag) : 1, type == Short ? 2 : 4));
    return entry;
}

quint32 directorySize(const std::vector<Entry>& entries)
{
    // A 2-byte entry count, 12 bytes per entry and a 4-byte next-directory offset: three entries
    // take 2 + 36 + 4 = 42 bytes.
    return quint32(2 + 12 * entries.size() + 4);
}

QByteArray directory(const ByteOrder& order, const std::vector<Entry>& entries, quint32 next)
{
    QByteArray out = order.u16(quint16(entries.size()));
    for (const Entry& entry : entries) {
        out += order.u16(entry.tag) + order.u16(entry.type) + order.u32(entry.count);
        out +=
          entry.value.size() <= 4 ? entry.value.leftJustified(4, '\0') : order.u32(entry.valueAt);
    }
    return out + order.u32(next);
}

QByteArray segment(int marker, const QByteArray& payload)
{
    // A JPEG segment length counts its own two bytes but not the marker. A 10-byte payload gives
    // FF marker 00 0C.
    const int length = int(payload.size()) + 2;
    QByteArray out;
    out.append(char(0xff));
    out.append(char(marker));
    out.append(char(length >> 8));
    out.append(char(length & 0xff));
    return out + payload;
}

// A profile that starts as ICC profiles do (its size, "acsp" at 36), with a
// tag table of no tags and filler after it.
QByteArray iccProfile(qsizetype size)
{
    QByteArray profile(size, '\0');
    // The filler starts at 132, past the 128-byte header and a 4-byte tag count left at zero,
    // which makes the tag table empty. Size and "acsp" are written only when the profile is at
    // least 40 bytes long.
    for (qsizetype i = 132; i < size; ++i)
        profile[i] = char(i * 7);
    if (size >= 40) {
        qToBigEndian<quint32>(quint32(size), profile.data());
        profile.replace(36, 4, "acsp");
    }
    return profile;
}

// An APP13 segment as editors write it: Photoshop image resources, a
// version resource and then the IPTC record with a character set (UTF-8)
// and the caption. Nothing for a null caption.
QByteArray iptcSegment(const QByteArray& caption)
{
    if (caption.isNull())
        return QByteArray();
    auto u16 = [](int value) {
        return QByteArray(1, char(value >> 8)) + QByteArray(1, char(value & 0xff));
    };
    auto resource = [&](int id, const QByteArray& data) {
        // A resource is "8BIM", a 2-byte id, an empty 2-byte name, a 4-byte size and the data
        // padded to an even length.
        QByteArray out = QByteArrayLiteral("8BIM") + u16(id) + QByteArray(2, '\0');
        out += u16(0) + u16(int(data.size()));
        out += data;
        if (data.size() % 2)
            out.append('\0');
        return out;
    };
    auto dataset = [&](int record, int number, const QByteArray& value) {
        // An IPTC dataset is 0x1c, record number, dataset number, 2-byte length and the value.
        return QByteArray(1, char(0x1c)) + char(record) + char(number) + u16(int(value.size())) +
               value;
    };
    const QByteArray iptc = dataset(1, 90, QByteArrayLiteral("\x1b%G")) + dataset(2, 0, u16(4)) +
                            dataset(2, 120, caption);
    return segment(0xed,
                   QByteArrayLiteral("Photoshop 3.0\0") + resource(0x03ed, QByteArray(16, '\0')) +
                     resource(0x0404, iptc));
}

QByteArray segmentsBefore(const SegmentsBefore& before)
{
    QByteArray out;
    if (before.xmp) {
        out += segment(0xe1,
                       QByteArrayLiteral("http://ns.adobe.com/xap/1.0/\0") +
                         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                         "<rdf:Description xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
                         "tiff:Orientation=\"1\"/></rdf:RDF></x:xmpmeta>");
    }
    for (int i = 0; i < before.padding; ++i)
        out += segment(0xe3 + i % 13, QByteArray("padding ") + QByteArray::number(i));
    if (before.iccProfile > 0) {
        const QByteArray profile = iccProfile(before.iccProfile);
        // The chunk count is rounded up: a 70000-byte profile in 65519-byte chunks needs 2. With
        // the 14 bytes of "ICC_PROFILE\0", sequence number and count, plus the 2 length bytes, a
        // full chunk's segment length is exactly 65535.
        const qsizetype chunks = (profile.size() + before.iccChunk - 1) / before.iccChunk;
        for (qsizetype i = 0; i < chunks; ++i) {
            QByteArray payload = QByteArrayLiteral("ICC_PROFILE\0");
            // Chunks are numbered from 1, and each one carries the total count.
            payload.append(char(i + 1));
            payload.append(char(chunks));
            out += segment(0xe2, payload + profile.mid(i * before.iccChunk, before.iccChunk));
        }
    }
    return out;
}

// Drops the pHYs chunk of a PNG, so the file states no resolution.
QByteArray withoutResolution(const QByteArray& png)
{
    QByteArray out = png.left(8); // signature
    qsizetype at = 8;
    // Each chunk is 4 length bytes, 4 type bytes, the data and a 4-byte CRC, so it takes 12 +
    // length bytes. Every chunk except pHYs is copied, and the loop stops once fewer than 12 bytes
    // remain.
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
    // The CRC covers the type and the data, not the length field.
    QByteArray body = QByteArray(type, 4) + data;
    QByteArray chunk(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk.append(body);
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian<quint32>(crc32(body), crc.data());
    return chunk + crc;
}

void writeOrStop(const QString& path, const QByteArray& bytes)
{
    if (!WriteFileBytes(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

QByteArray ExifTiff(const CameraFields& fields)
{
    const ByteOrder order(fields.bigEndian);
    std::vector<Entry> first;
    std::vector<Entry> exif;
    std::vector<Entry> second;
    // Each directory is pushed in ascending tag order, which TIFF readers expect.
    if (!fields.dateTimeOriginal.isEmpty())
        exif.push_back(ascii(0x9003, fields.dateTimeOriginal));
    if (!fields.subSecTimeOriginal.isEmpty())
        exif.push_back(ascii(0x9291, fields.subSecTimeOriginal));
    if (!fields.imageDescription.isNull())
        first.push_back(ascii(0x010e, fields.imageDescription));
    if (fields.orientation > 0)
        first.push_back(
          orientation(order, fields.orientationType, fields.orientationCount, fields.orientation));
    if (fields.repeatedOrientation > 0)
        first.push_back(orientation(order, fields.orientationType, 1, fields.repeatedOrientation));
    if (!exif.empty())
        first.push_back({ 0x8769, Long, 1, order.u32(0), Link::ExifDirectory });
    if (!fields.xpTitle.isNull()) {
        // UTF-16LE in either byte order, with its ending zero.
        QByteArray title;
        // Each character is written low byte first, whatever the block's byte order, including the
        // ending zero.
        for (const QChar c : fields.xpTitle + QChar(0)) {
            title.append(char(c.unicode() & 0xff));
            title.append(char(c.unicode() >> 8));
        }
        first.push_back({ 0x9c9b, Byte, quint32(title.size()), title });
    }
    const QByteArray thumbnail =
      fields.thumbnail.isNull() ? QByteArray() : Encoded(fields.thumbnail, "JPEG", 90);
    // Compression 6 (JPEG) in IFD1, then the thumbnail's offset and length entries, all present
    // only with a thumbnail.
    if (!thumbnail.isEmpty())
        second.push_back(integer(order, 0x0103, Short, 6));
    if (fields.thumbnailOrientation > 0)
        second.push_back(orientation(order, Short, 1, fields.thumbnailOrientation));
    if (!thumbnail.isEmpty()) {
        second.push_back({ 0x0201, Long, 1, order.u32(0), Link::Thumbnail });
        second.push_back(integer(order, 0x0202, Long, quint32(thumbnail.size())));
    }

    // The directories first, the values too long for their entries after
    // them (each at an even offset), the thumbnail last.
    // The picture's own directory is there even when it is empty.
    const quint32 firstAt = 8;
    // For example, IFD0 with Orientation and the Exif pointer takes 30 bytes, so exifAt is 38. Two
    // Exif entries take another 30, so secondAt is 68. With no IFD1, dataAt is also 68.
    const quint32 exifAt = firstAt + directorySize(first);
    const quint32 secondAt = exifAt + (exif.empty() ? 0 : directorySize(exif));
    const quint32 dataAt = secondAt + (second.empty() ? 0 : directorySize(second));
    QByteArray data;
    // Long values are placed in directory order. Each one is padded to an even length, so every
    // offset stays even.
    for (std::vector<Entry>* entries : { &first, &exif, &second }) {
        for (Entry& entry : *entries) {
            if (entry.value.size() <= 4)
                continue;
            entry.valueAt = dataAt + quint32(data.size());
            data.append(entry.value);
            if (data.size() % 2)
                data.append('\0');
        }
    }
    // The thumbnail goes last, at an even offset because every value before it was padded.
    const quint32 thumbnailAt = dataAt + quint32(data.size());
    data.append(thumbnail);
    // Link values are filled in only now that every offset is known. They are 4 bytes, so
    // directory writes them inside their entries.
    for (std::vector<Entry>* entries : { &first, &exif, &second }) {
        for (Entry& entry : *entries) {
            if (entry.link == Link::ExifDirectory)
                entry.value = order.u32(exifAt);
            else if (entry.link == Link::Thumbnail)
                entry.value = order.u32(thumbnailAt);
        }
    }

    // The byte-order mark and 42, then IFD0's offset, which is always 8.
    QByteArray out = fields.bigEndian ? QByteArrayLiteral("MM\0*") : QByteArrayLiteral("II*\0");
    out += order.u32(firstAt);
    // IFD0 links to IFD1 only when IFD1 has entries. The Exif directory and IFD1 end the chain
    // with 0.
    out += directory(order, first, second.empty() ? 0 : secondAt);
    if (!exif.empty())
        out += directory(order, exif, 0);
    if (!second.empty())
        out += directory(order, second, 0);
    return out + data;
}

QByteArray WithExif(const QByteArray& jpeg,
                    const CameraFields& fields,
                    const SegmentsBefore& before)
{
    // The APP1 payload is "Exif" and two zero bytes, then the TIFF block.
    const QByteArray exif = segment(0xe1, QByteArrayLiteral("Exif\0\0") + ExifTiff(fields));
    // jpeg.left(2) is the start-of-image marker. The added segments follow it, and then the rest
    // of the encoded JPEG.
    return jpeg.left(2) + segmentsBefore(before) + exif + iptcSegment(fields.iptcCaption) +
           jpeg.mid(2);
}

QByteArray CameraJpeg(const QImage& picture,
                      const CameraFields& fields,
                      int quality,
                      const SegmentsBefore& before)
{
    return WithExif(Encoded(picture, "JPEG", quality), fields, before);
}

QByteArray TaggedJpeg(const QImage& stored, int orientation)
{
    QImage image = stored;
    // 3780 dots per metre is about 96 dpi (3780 × 0.0254 ≈ 96.01).
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    CameraFields fields;
    fields.orientation = orientation;
    fields.bigEndian = true;
    return CameraJpeg(image, fields, 100);
}

QByteArray Encoded(const QImage& picture, const char* format, int quality)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // A failed encode stops the test run, so callers always get bytes back.
    if (!picture.save(&buffer, format, quality))
        qFatal("cannot encode %s", format);
    return encoded;
}

QImage Filled(int width, int height, const QColor& color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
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

void WritePicture(const QString& path, QSize pixels, int dotsPerMeter)
{
    QImage image(pixels, QImage::Format_RGB32);
    // The hue follows the width, so pictures of different widths differ in colour: width 100 gives
    // 700 % 360 = 340.
    image.fill(QColor::fromHsv((pixels.width() * 7) % 360, 160, 220));
    if (dotsPerMeter > 0) {
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
    }
    const QByteArray png = Encoded(image, "PNG");
    // For dotsPerMeter 0, any pHYs chunk the encoder wrote is removed.
    writeOrStop(path, dotsPerMeter > 0 ? png : withoutResolution(png));
}

void WritePngHeader(const QString& path, QSize pixels, int bitDepth, int colourType)
{
    // The 13 IHDR bytes are width, height, bit depth and colour type, then compression, filter and
    // interlace, left as 0.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(pixels.width()), header.data());
    qToBigEndian<quint32>(quint32(pixels.height()), header.data() + 4);
    header[8] = char(bitDepth);
    header[9] = char(colourType);
    writeOrStop(path,
                QByteArray("\x89PNG\r\n\x1a\n") + pngChunk("IHDR", header) +
                  pngChunk("IDAT", QByteArray("\x78\x01", 2)) + pngChunk("IEND", QByteArray()));
}

QByteArray WithPngResolution(const QByteArray& png, quint32 x, quint32 y)
{
    QByteArray data(9, '\0');
    qToBigEndian<quint32>(x, data.data());
    qToBigEndian<quint32>(y, data.data() + 4);
    data[8] = 1;                               // per metre
    // The 8-byte signature and the IHDR chunk (12 + 13 bytes) give 33: the chunk goes right after
    // IHDR, which must come first.
    const qsizetype afterHeader = 8 + 12 + 13; // signature, IHDR
    return withoutResolution(png).insert(afterHeader, pngChunk("pHYs", data));
}

QByteArray TgaFile(QSize pixels, qsizetype dataBytes, bool runLength)
{
    QByteArray header(18, '\0');
    // Image type 10 is run-length true colour and 2 is uncompressed. Width and height are
    // little-endian at bytes 12 and 14, and byte 16 is the pixel depth.
    header[2] = char(runLength ? 10 : 2);
    qToLittleEndian<quint16>(quint16(pixels.width()), header.data() + 12);
    qToLittleEndian<quint16>(quint16(pixels.height()), header.data() + 14);
    header[16] = char(24);
    return header + QByteArray(dataBytes, '\x40');
}

void WriteBrokenPicture(const QString& path)
{
    // A real PNG signature followed by text, so only the signature check passes.
    writeOrStop(path, QByteArray("\x89PNG\r\n\x1a\n this is no picture"));
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
