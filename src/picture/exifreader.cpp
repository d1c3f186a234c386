#include "exifreader.h"

#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <tuple>

#include "heifpicture.h"
#include "jpegsegments.h"

namespace {

// A TIFF keeps its first directory near the start; the rest is not read.
constexpr qint64 TiffHeadBytes = 256 * 1024;

enum Tag : quint16
{
    Compression = 0x0103,
    ImageDescription = 0x010e,
    XPTitle = 0x9c9b,
    OrientationTag = 0x0112,
    ExifDirectory = 0x8769,
    ThumbnailOffset = 0x0201,
    ThumbnailLength = 0x0202,
    DateTimeOriginal = 0x9003,
    SubSecTimeOriginal = 0x9291,
};

// Bounds-checked reads of the TIFF structure in either byte order.
class Tiff
{
public:
    explicit Tiff(const QByteArray& bytes) : m_bytes(bytes) {}

    bool readHeader()
    {
        if (m_bytes.startsWith(QByteArrayLiteral("II*\0")))
            m_little = true;
        else if (m_bytes.startsWith(QByteArrayLiteral("MM\0*")))
            m_little = false;
        else
            return false;
        return true;
    }
    bool has(qint64 at, qint64 size) const
    {
        return at >= 0 && size >= 0 && at <= m_bytes.size() - size;
    }
    quint32 number(qint64 at, int size) const
    {
        if (!has(at, size))
            return 0;
        quint32 value = 0;
        for (int i = 0; i < size; ++i) {
            const quint32 byte = quint8(m_bytes.at(at + (m_little ? size - 1 - i : i)));
            value = (value << 8) | byte;
        }
        return value;
    }
    quint16 u16(qint64 at) const { return quint16(number(at, 2)); }
    quint32 u32(qint64 at) const { return number(at, 4); }
    QByteArray bytes(qint64 at, qint64 size) const
    {
        return has(at, size) ? m_bytes.mid(at, size) : QByteArray();
    }

private:
    const QByteArray& m_bytes;
    bool m_little = true;
};

struct Entry
{
    quint16 tag = 0;
    quint16 type = 0;
    quint32 count = 0;
    qint64 valueAt = 0; // where the value's bytes start
};

int typeSize(quint16 type)
{
    switch (type) {
        case 3: // SHORT
            return 2;
        case 4:  // LONG
        case 9:  // SLONG
        case 13: // IFD
            return 4;
        case 5:  // RATIONAL
        case 10: // SRATIONAL
            return 8;
        default: // BYTE, ASCII, UNDEFINED and the rest
            return 1;
    }
}

// The entries of the directory at `at`, and where the next one starts (0 for
// none). A directory that does not fit gives no entries.
QList<Entry> readDirectory(const Tiff& tiff, qint64 at, qint64* next = nullptr)
{
    QList<Entry> entries;
    if (next)
        *next = 0;
    if (at < 8 || !tiff.has(at, 2))
        return entries;
    const int count = tiff.u16(at);
    if (!tiff.has(at + 2, qint64(count) * 12))
        return entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qint64 entryAt = at + 2 + qint64(i) * 12;
        Entry entry;
        entry.tag = tiff.u16(entryAt);
        entry.type = tiff.u16(entryAt + 2);
        entry.count = tiff.u32(entryAt + 4);
        const qint64 size = qint64(entry.count) * typeSize(entry.type);
        entry.valueAt = size <= 4 ? entryAt + 8 : qint64(tiff.u32(entryAt + 8));
        entries.append(entry);
    }
    if (next)
        *next = tiff.u32(at + 2 + qint64(count) * 12);
    return entries;
}

quint32 integerValue(const Tiff& tiff, const Entry& entry)
{
    if (entry.count < 1)
        return 0;
    if (entry.type == 3)
        return tiff.u16(entry.valueAt);
    if (entry.type == 4 || entry.type == 13)
        return tiff.u32(entry.valueAt);
    return 0;
}

QByteArray asciiValue(const Tiff& tiff, const Entry& entry)
{
    if (entry.type != 2 || entry.count > 256)
        return QByteArray();
    QByteArray text = tiff.bytes(entry.valueAt, entry.count);
    const qsizetype end = text.indexOf('\0');
    return end >= 0 ? text.left(end) : text;
}

// Far more than any title; a longer one is cut here.
constexpr quint32 MaxDescriptionBytes = 64 * 1024;

// Editors write UTF-8 where the standards say ASCII or leave it open; older
// ones wrote Latin-1, which is taken when the bytes are no UTF-8.
QString eightBitText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// A text that says nothing (cameras fill the field with blanks) counts as none.
QString meaningful(const QString& text)
{
    return text.trimmed().isEmpty() ? QString() : text.trimmed();
}

QString descriptionValue(const Tiff& tiff, const Entry& entry)
{
    const quint32 size = std::min(entry.count, MaxDescriptionBytes);
    QByteArray bytes = tiff.bytes(entry.valueAt, size);
    if (entry.tag == XPTitle) {
        // UTF-16LE, ending in a zero character.
        if (entry.type != 1 || bytes.size() < 2)
            return QString();
        QStringDecoder utf16(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        const QString text = utf16(bytes);
        const qsizetype end = text.indexOf(QChar(0));
        return meaningful(end >= 0 ? text.left(end) : text);
    }
    if (entry.type != 2)
        return QString();
    const qsizetype end = bytes.indexOf('\0');
    return meaningful(eightBitText(end >= 0 ? bytes.left(end) : bytes));
}

int digits(const QByteArray& text, int at, int count)
{
    int value = 0;
    for (int i = at; i < at + count; ++i) {
        const char c = text.at(i);
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "YYYY:MM:DD HH:MM:SS"; cameras without a clock write blanks or zeros.
std::pair<QDate, QTime> cameraTime(const QByteArray& text, const QByteArray& subSeconds)
{
    if (text.size() < 19)
        return {};
    const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    int milliseconds = 0;
    for (int i = 0; i < 3; ++i) {
        const char c = i < subSeconds.size() ? subSeconds.at(i) : '0';
        milliseconds = milliseconds * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    }
    const QTime time(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2), milliseconds);
    if (!date.isValid() || !time.isValid())
        return {};
    return { date, time };
}

} // namespace

std::optional<ExifData> ParseExifTiff(const QByteArray& bytes)
{
    Tiff tiff(bytes);
    if (!tiff.readHeader())
        return std::nullopt;
    ExifData data;
    qint64 thumbnailDirectory = 0;
    quint32 exifDirectory = 0;
    bool oriented = false;
    QString title;
    // The picture's own directory says how it is turned; the thumbnail's
    // directory after it does not apply to the picture. Writers store the
    // tag as SHORT or LONG, some with a count above 1: its first value
    // counts, and so does its first occurrence.
    for (const Entry& entry : readDirectory(tiff, tiff.u32(4), &thumbnailDirectory)) {
        if (entry.tag == OrientationTag && !oriented && (entry.type == 3 || entry.type == 4)) {
            data.orientation = Orientation::fromTag(integerValue(tiff, entry));
            oriented = true;
        } else if (entry.tag == ExifDirectory) {
            exifDirectory = integerValue(tiff, entry);
        } else if (entry.tag == ImageDescription && data.description.isEmpty()) {
            data.description = descriptionValue(tiff, entry);
        } else if (entry.tag == XPTitle && title.isEmpty()) {
            title = descriptionValue(tiff, entry);
        }
    }
    if (data.description.isEmpty())
        data.description = title;
    QByteArray taken;
    QByteArray subSeconds;
    for (const Entry& entry : readDirectory(tiff, exifDirectory)) {
        if (entry.tag == DateTimeOriginal)
            taken = asciiValue(tiff, entry);
        else if (entry.tag == SubSecTimeOriginal)
            subSeconds = asciiValue(tiff, entry);
    }
    std::tie(data.dateTaken, data.timeTaken) = cameraTime(taken, subSeconds);

    quint32 thumbnailAt = 0;
    quint32 thumbnailSize = 0;
    quint32 compression = 6; // JPEG, when the directory does not say
    for (const Entry& entry : readDirectory(tiff, thumbnailDirectory)) {
        if (entry.tag == ThumbnailOffset)
            thumbnailAt = integerValue(tiff, entry);
        else if (entry.tag == ThumbnailLength)
            thumbnailSize = integerValue(tiff, entry);
        else if (entry.tag == Compression)
            compression = integerValue(tiff, entry);
    }
    const QByteArray thumbnail = tiff.bytes(thumbnailAt, thumbnailSize);
    if (compression == 6 && thumbnailAt > 0 && thumbnail.startsWith("\xff\xd8"))
        data.thumbnail = thumbnail;
    return data;
}

std::optional<ExifData> ReadExif(QIODevice& device)
{
    const QByteArray start = device.peek(64);
    if (start.startsWith(QByteArrayLiteral("II*\0")) ||
        start.startsWith(QByteArrayLiteral("MM\0*")))
        return ParseExifTiff(device.read(TiffHeadBytes));
    if (IsHeifPicture(start)) {
        std::optional<ExifData> data = ParseExifTiff(HeifExif(device));
        // The decoder turns a HEIF picture by the file's own boxes, which
        // the tag only repeats: its pixels come upright.
        if (data)
            data->orientation = Orientation();
        return data;
    }
    std::optional<ExifData> data;
    QString caption;
    JpegSegments segments(device);
    while (segments.next()) {
        if (segments.marker() == JpegSegments::App13 && caption.isEmpty()) {
            caption = IptcCaption(segments.payload());
            continue;
        }
        if (segments.marker() != JpegSegments::App1 || data)
            continue;
        // APP1 also carries XMP, before or after the EXIF block, which names
        // itself.
        if (segments.payload(6) != QByteArrayLiteral("Exif\0\0"))
            continue;
        data = ParseExifTiff(segments.payload());
    }
    if (!caption.isEmpty() && (!data || data->description.isEmpty())) {
        if (!data)
            data = ExifData();
        data->description = caption;
    }
    return data;
}

QString IptcCaption(const QByteArray& app13)
{
    static const QByteArray signature = QByteArrayLiteral("Photoshop 3.0\0");
    if (!app13.startsWith(signature))
        return QString();
    auto u16 = [&](qsizetype at) {
        return quint16(quint8(app13.at(at)) << 8 | quint8(app13.at(at + 1)));
    };
    auto u32 = [&](qsizetype at) { return quint32(u16(at)) << 16 | u16(at + 2); };
    // Image resources: "8BIM", id, a Pascal name padded to an even size, a
    // size and the data, padded to an even size.
    qsizetype at = signature.size();
    while (at + 12 <= app13.size() && app13.mid(at, 4) == "8BIM") {
        const quint16 id = u16(at + 4);
        const int nameLength = quint8(app13.at(at + 6));
        const qsizetype sizeAt = at + 6 + ((nameLength + 2) & ~1);
        if (sizeAt + 4 > app13.size())
            return QString();
        const qint64 size = u32(sizeAt);
        const qsizetype dataAt = sizeAt + 4;
        if (size > app13.size() - dataAt)
            return QString();
        if (id == 0x0404) {
            // IPTC-NAA datasets: 0x1c, record, dataset, a 16-bit size (an
            // extended size, with the top bit set, holds no caption).
            const QByteArray record = app13.mid(dataAt, size);
            qsizetype in = 0;
            while (in + 5 <= record.size() && quint8(record.at(in)) == 0x1c) {
                const int number = quint8(record.at(in + 1));
                const int dataset = quint8(record.at(in + 2));
                const int length = quint8(record.at(in + 3)) << 8 | quint8(record.at(in + 4));
                if (length & 0x8000 || in + 5 + length > record.size())
                    break;
                if (number == 2 && dataset == 120)
                    return meaningful(eightBitText(record.mid(in + 5, length)));
                in += 5 + length;
            }
            return QString();
        }
        at = dataAt + size + (size & 1);
    }
    return QString();
}

bool MarkExifUpright(QByteArray& bytes)
{
    Tiff tiff(bytes);
    if (!tiff.readHeader())
        return false;
    const bool little = bytes.startsWith("II");
    bool marked = false;
    // Every copy of the tag in the picture's directory, whichever a viewer
    // takes.
    for (const Entry& entry : readDirectory(tiff, tiff.u32(4))) {
        if (entry.tag != OrientationTag || entry.count < 1 || (entry.type != 3 && entry.type != 4))
            continue;
        const int size = entry.type == 3 ? 2 : 4;
        if (!tiff.has(entry.valueAt, size))
            continue;
        for (int i = 0; i < size; ++i)
            bytes[entry.valueAt + i] = char((little ? i == 0 : i == size - 1) ? 1 : 0);
        marked = true;
    }
    return marked;
}
