/*
 * Checks what ReadPictureHeader, ReadExif, ReadDateTaken, MakeThumbnail and UprightPictureFile
 * make of a picture file: its stored size, bits per pixel, resolution and orientation, and whether
 * it is too large to insert. Pictures are built in memory by the helpers of testpictures.h and
 * either written into one temporary folder or served from a QIODevice that counts what is read.
 * The tests hold the readers to one set of rules: the same EXIF tag turns a picture in every
 * reader, a signature chooses the reader before the file name does, a HEIC is sized from its
 * boxes, and anything that is not a regular file is refused.
 */
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "picture/datetaken.h"
#include "picture/exifreader.h"
#include "picture/pictureheader.h"
#include "picture/thumbnailmaker.h"
#include "testpictures.h"

// What the insertion reads of a picture before the application sees it: the
// size, the decoded size and the camera's orientation, from the header alone.
class TestPictureHeader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeLimits_data();
    void sizeLimits();
    void orientation_data();
    void orientation();
    void everyReaderTurnsByTheSameTag_data();
    void everyReaderTurnsByTheSameTag();
    void heicReadings_data();
    void heicReadings();
    void heicHeaderReadsOnlyItsBoxes();
    void unreadableHeader();
    void readerChoice_data();
    void readerChoice();
    void noRegularFile_data();
    void noRegularFile();

private:
    QTemporaryDir m_folder;
};

void TestPictureHeader::sizeLimits_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<int>("bitDepth");
    QTest::addColumn<int>("colourType"); // PNG: 0 grey, 2 RGB, 6 RGBA
    // What the header counts a decoded pixel as, which the 1 GiB limit multiplies by the pixel
    // count.
    QTest::addColumn<int>("bitsPerPixel");
    QTest::addColumn<bool>("tooLarge");
    QTest::addColumn<QString>("text");

    QTest::newRow("camera photo is inserted")
      << QSize(4000, 3000) << 8 << 2 << 32 << false << QString();
    // 20000 x 10000 is 200 million pixels exactly, so the limit includes its own value.
    QTest::newRow("exactly 200 million pixels are inserted")
      << QSize(20000, 10000) << 8 << 2 << 32 << false << QString();
    QTest::newRow("one row past 200 million pixels is refused")
      << QSize(20000, 10001) << 8 << 2 << 32 << true
      << QStringLiteral("big.png is too large to insert (20000 \u00d7 10001 pixels).");
    // Grey at 8 bits counts as 32 bits, so 30000 x 30000 would decode to 3.6 billion bytes; it is
    // also far past 200 million pixels.
    QTest::newRow("grey pictures count as 32 bits a pixel")
      << QSize(30000, 30000) << 8 << 0 << 32 << true
      << QStringLiteral("big.png is too large to insert (30000 \u00d7 30000 pixels).");
    // 13000 x 10000 pixels at 8 bytes each decode to 1.04 billion bytes, under 1 GiB's 1073741824.
    QTest::newRow("16-bit RGBA under 1 GiB decoded is inserted")
      << QSize(13000, 10000) << 16 << 6 << 64 << false << QString();
    // 14000 x 10000 pixels at 8 bytes are 1.12 billion bytes, past 1 GiB, although 140 million
    // pixels are under the pixel limit.
    QTest::newRow("16-bit RGBA past 1 GiB decoded is refused")
      << QSize(14000, 10000) << 16 << 6 << 64 << true
      << QStringLiteral("big.png is too large to insert (14000 \u00d7 10000 pixels).");
}

void TestPictureHeader::sizeLimits()
{
    QFETCH(QSize, pixels);
    QFETCH(int, bitDepth);
    QFETCH(int, colourType);
    QFETCH(int, bitsPerPixel);
    QFETCH(bool, tooLarge);
    QFETCH(QString, text);

    const QString path = m_folder.filePath(QStringLiteral("big.png"));
    WritePngHeader(path, pixels, bitDepth, colourType);
    const std::optional<PictureHeader> header = ReadPictureHeader(path);
    QVERIFY(header);
    QCOMPARE(header->pixels, pixels);
    QCOMPARE(header->bitsPerPixel, bitsPerPixel);
    QVERIFY(header->orientation.isUpright());
    // Too large means past 200 million pixels or past 1 GiB decoded; the text names the file and
    // its stored size.
    QCOMPARE(IsTooLargeToInsert(*header), tooLarge);
    if (tooLarge)
        QCOMPARE(TooLargeText(QStringLiteral("big.png"), *header), text);
}

void TestPictureHeader::orientation_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QSize>("oriented");

    // Tags 1 to 4 mirror or turn by a half; 5 to 8 turn by a quarter, alone or with a mirror, so
    // their sides swap.
    QTest::newRow("tag 1 keeps the stored sides") << 1 << QSize(40, 16);
    QTest::newRow("tag 2 keeps the sides") << 2 << QSize(40, 16);
    QTest::newRow("tag 3 keeps the sides") << 3 << QSize(40, 16);
    QTest::newRow("tag 4 keeps the sides") << 4 << QSize(40, 16);
    QTest::newRow("tag 5 swaps the sides") << 5 << QSize(16, 40);
    QTest::newRow("tag 6 swaps the sides") << 6 << QSize(16, 40);
    QTest::newRow("tag 7 swaps the sides") << 7 << QSize(16, 40);
    QTest::newRow("tag 8 swaps the sides") << 8 << QSize(16, 40);
}

void TestPictureHeader::orientation()
{
    QFETCH(int, tag);
    QFETCH(QSize, oriented);

    QImage stored(40, 16, QImage::Format_RGB32);
    stored.fill(Qt::gray);
    QFile file(m_folder.filePath(QStringLiteral("tagged.jpg")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(TaggedJpeg(stored, tag));
    file.close();

    const std::optional<PictureHeader> header = ReadPictureHeader(file.fileName());
    QVERIFY(header);
    QCOMPARE(header->orientation.tag(), tag);
    // pixels keeps the stored size; only orientedPixels applies the tag.
    QCOMPARE(header->pixels, QSize(40, 16));
    QCOMPARE(header->orientedPixels(), oriented);
}

namespace {

// 64 x 32 stored, its top left quarter red: the rest grey.
QImage markedPicture()
{
    QImage image = Filled(64, 32, Qt::gray);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixelColor(x, y, Qt::red);
    return image;
}

QByteArray markedJpeg(const CameraFields& fields, const SegmentsBefore& before = {})
{
    // Quality 95; the segments in before go ahead of the EXIF segment.
    return CameraJpeg(markedPicture(), fields, 95, before);
}

CameraFields turnedQuarter()
{
    CameraFields fields;
    fields.orientation = 6;
    return fields;
}

} // namespace

void TestPictureHeader::everyReaderTurnsByTheSameTag_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("tag");

    QTest::newRow("a SHORT tag in the picture's directory turns it")
      << markedJpeg(turnedQuarter()) << 6;
    CameraFields asLong = turnedQuarter();
    // Type 4 is TIFF's LONG, where turnedQuarter leaves TIFF's SHORT.
    asLong.orientationType = 4;
    QTest::newRow("a LONG tag turns it alike") << markedJpeg(asLong) << 6;
    CameraFields shortPair = turnedQuarter();
    shortPair.orientationCount = 2;
    QTest::newRow("a SHORT tag of two values counts its first") << markedJpeg(shortPair) << 6;
    CameraFields longPair = asLong;
    // Two LONGs fill 8 bytes, more than an entry's 4-byte value field, so they are stored
    // elsewhere and the entry holds their offset; two SHORTs still fit in the entry.
    longPair.orientationCount = 2;
    QTest::newRow("a LONG tag of two values, stored past its entry, counts its first")
      << markedJpeg(longPair) << 6;
    longPair.bigEndian = true;
    QTest::newRow("the same in big-endian order") << markedJpeg(longPair) << 6;
    CameraFields twice = turnedQuarter();
    // A second orientation entry, of value 3, follows the first in the same directory.
    twice.repeatedOrientation = 3;
    QTest::newRow("of two tags in the picture's directory the first counts")
      << markedJpeg(twice) << 6;
    CameraFields thumbnailOnly;
    // Only the second directory, the one that describes the thumbnail, carries a tag.
    thumbnailOnly.thumbnailOrientation = 6;
    thumbnailOnly.thumbnail = Filled(32, 16, Qt::blue);
    QTest::newRow("a tag in the thumbnail's directory alone leaves the picture upright")
      << markedJpeg(thumbnailOnly) << 1;
    CameraFields both = turnedQuarter();
    both.thumbnailOrientation = 3;
    QTest::newRow("the thumbnail's tag does not override the picture's") << markedJpeg(both) << 6;
    SegmentsBefore xmp;
    xmp.xmp = true;
    QTest::newRow("EXIF after an XMP segment stating upright is read")
      << markedJpeg(turnedQuarter(), xmp) << 6;
    SegmentsBefore padding;
    padding.padding = 40;
    QTest::newRow("EXIF after 40 other segments is read")
      << markedJpeg(turnedQuarter(), padding) << 6;
    SegmentsBefore icc;
    // 600 KB is far past a JPEG segment's 65535-byte limit, so the profile spans many segments a
    // reader must step over to reach the EXIF.
    icc.iccProfile = 600 * 1024;
    QTest::newRow("EXIF after a 600 KB ICC profile is read")
      << markedJpeg(turnedQuarter(), icc) << 6;
}

// The EXIF reader, the header, the thumbnail and the upright copy for the
// slide all read the one tag the picture's own directory states.
void TestPictureHeader::everyReaderTurnsByTheSameTag()
{
    QFETCH(QByteArray, file);
    QFETCH(int, tag);

    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // ReadExif reads from an open device; the other readers take the same bytes from a file.
    const std::optional<ExifData> exif = ReadExif(buffer);
    QVERIFY(exif);
    QCOMPARE(exif->orientation.tag(), tag);

    const QString path = m_folder.filePath(QStringLiteral("camera.jpg"));
    QVERIFY(WriteFileBytes(path, file));
    const std::optional<PictureHeader> header = ReadPictureHeader(path);
    QVERIFY(header);
    QCOMPARE(header->orientation.tag(), tag);
    QCOMPARE(header->pixels, QSize(64, 32));
    // For tag 6 the 64 x 32 stored picture shows as 32 x 64.
    const QSize shown = Orientation::fromTag(quint32(tag)).shown(QSize(64, 32));
    QCOMPARE(header->orientedPixels(), shown);

    const QImage thumbnail = MakeThumbnail(path, QSize(40, 40));
    QVERIFY(!thumbnail.isNull());
    // The thumbnail is fitted into a 40 x 40 box, so only which side is longer is compared.
    QCOMPARE(thumbnail.height() > thumbnail.width(), shown.height() > shown.width());

    const QImage upright = QImage::fromData(UprightPictureFile(path, header->orientation));
    QCOMPARE(upright.size(), shown);
    // (8, 4) lies inside the red stored quarter, away from its edges, so its shown position must
    // be red in the upright copy.
    const QPoint corner = ShownPosition(tag, QPoint(8, 4), QSize(64, 32));
    QVERIFY2(upright.pixelColor(corner).red() > 200, "the red corner shows where the tag says");
}

void TestPictureHeader::heicReadings_data()
{
    QTest::addColumn<QByteArray>("exifDate"); // empty: no date in the block
    QTest::addColumn<QString>("dateTaken");   // ISO, local time; empty: the file's time

    QTest::newRow("a phone's HEIC gives its EXIF date")
      << QByteArray("2023:07:14 18:05:09") << QStringLiteral("2023-07-14T18:05:09.000");
    QTest::newRow("a HEIC whose EXIF has no date takes the file's time")
      << QByteArray() << QString();
}

// A phone's HEIC, stored 64 x 32 and turned a quarter by its boxes (its EXIF
// tag repeats the turn): its date comes from its EXIF block, its thumbnail
// shows it upright, once.
void TestPictureHeader::heicReadings()
{
    if (!CanWriteHeic())
        QSKIP("built without libheif");
    QFETCH(QByteArray, exifDate);
    QFETCH(QString, dateTaken);

    CameraFields fields = turnedQuarter();
    fields.dateTimeOriginal = exifDate;
    const QString path = m_folder.filePath(QStringLiteral("phone.heic"));
    // The boxes turn by tag 6 and the EXIF block repeats tag 6; a reader that applied both would
    // turn twice.
    QVERIFY(WriteFileBytes(path, HeicFile(markedPicture(), 6, ExifTiff(fields))));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<ExifData> exif = ReadExif(file);
    QVERIFY(exif);
    QVERIFY2(exif->orientation.isUpright(), "the decoder turns a HEIC by its boxes");
    // An invalid date gives the empty string, matching the row without one.
    QCOMPARE(exif->dateTaken.isValid()
               ? QDateTime(exif->dateTaken, exif->timeTaken).toString(Qt::ISODateWithMs)
               : QString(),
             dateTaken);
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime local = QDateTime::fromString(dateTaken, Qt::ISODateWithMs);
    // The expected instant is the EXIF date read as local time in the system zone, or the file's
    // modification time when the EXIF has none.
    const qint64 expected = dateTaken.isEmpty()
                              ? file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch()
                              : QDateTime(local.date(), local.time(), zone).toMSecsSinceEpoch();
    QCOMPARE(ReadDateTaken(path, zone), std::optional<qint64>(expected));

    const QImage thumbnail = MakeThumbnail(path, QSize(40, 40));
    QVERIFY(!thumbnail.isNull());
    // Shown as 32 x 64, the picture fits the 40 x 40 box at 20 x 40.
    QCOMPARE(thumbnail.size(), QSize(20, 40));
    // Turned a quarter clockwise, the stored red top left is the top right.
    QVERIFY2(thumbnail.pixelColor(15, 5).red() > 180, "turned once, as the boxes say");
    // A turn the other way would put the red at the bottom left, where (5, 35) is.
    QVERIFY2(thumbnail.pixelColor(5, 35).red() < 180, "not grey all over");
}

void TestPictureHeader::unreadableHeader()
{
    const QString broken = m_folder.filePath(QStringLiteral("broken.png"));
    WriteBrokenPicture(broken);
    // A broken file and a missing one both give no header.
    QVERIFY(!ReadPictureHeader(broken));
    QVERIFY(!ReadPictureHeader(m_folder.filePath(QStringLiteral("missing.png"))));
}

namespace {

QByteArray encoded(const char* format, QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32);
    image.fill(QColor(200, 120, 40, 255));
    return Encoded(image, format);
}

} // namespace

void TestPictureHeader::readerChoice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("pixels"); // invalid: left to the application

    const QByteArray tga = TgaFile({ 640, 480 }, 640 * 480 * 3);
    QTest::newRow("TGA is sized from its header, not by the icon reader")
      << QStringLiteral("photo.tga") << tga << QSize(640, 480);
    QTest::newRow("run-length TGA is sized from its header")
      << QStringLiteral("photo.tga") << TgaFile({ 800, 600 }, 64, true) << QSize(800, 600);
    // Sized from its header, yet at 900 million pixels it is the row the limit check in
    // readerChoice refuses.
    QTest::newRow("TGA claiming 30000 x 30000 is sized from its header alone")
      << QStringLiteral("huge.tga") << TgaFile({ 30000, 30000 }, 4) << QSize(30000, 30000);
    QTest::newRow("upper-case extension names the reader as well")
      << QStringLiteral("PHOTO.TGA") << tga << QSize(640, 480);
    QByteArray unknownType = tga;
    // Byte 2 of a TGA header is its image type; 5 is none the reader knows.
    unknownType[2] = char(5);
    QTest::newRow("TGA of no known type is left to the application")
      << QStringLiteral("photo.tga") << unknownType << QSize();
    // No signature marks a TGA, so the name chooses, and the JPEG reader cannot size these bytes.
    QTest::newRow("TGA named as a JPEG is left to the application")
      << QStringLiteral("photo.jpg") << tga << QSize();
    QTest::newRow("PNG named as a TGA is read by its signature")
      << QStringLiteral("photo.tga") << encoded("PNG", { 50, 20 }) << QSize(50, 20);
    QTest::newRow("JPEG named as a PNG is read by its signature")
      << QStringLiteral("photo.png") << encoded("JPEG", { 30, 40 }) << QSize(30, 40);
    QTest::newRow("a resolution past 2^31 dots a metre states none")
      << QStringLiteral("photo.png")
      << WithPngResolution(encoded("PNG", { 40, 30 }), 0x80000000u, 0xfffffff0u) << QSize(40, 30);
    QTest::newRow("a reader's size of 0 pixels high is no size")
      << QStringLiteral("photo.wbmp") << TgaFile({ 640, 480 }, 16) << QSize();
    QTest::newRow("icon keeps the icon reader")
      << QStringLiteral("icon.ico") << encoded("ICO", { 32, 16 }) << QSize(32, 16);
    // .dat names no reader, so the bytes choose, and the icon reader still sizes them.
    QTest::newRow("a name that says nothing leaves the choice to the bytes")
      << QStringLiteral("icon.dat") << encoded("ICO", { 32, 16 }) << QSize(32, 16);
}

// The reader that sizes a picture is the one its signature or, without one,
// its name chooses, so a picture is never sized by a reader that merely
// claims its first bytes.
void TestPictureHeader::readerChoice()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, pixels);

    if (name.endsWith(QLatin1String(".wbmp")) &&
        !QImageReader::supportedImageFormats().contains("wbmp"))
        QSKIP("this Qt has no WAP bitmap reader");
    const QString path = m_folder.filePath(name);
    QVERIFY(WriteFileBytes(path, bytes));
    const std::optional<PictureHeader> header = ReadPictureHeader(path);
    // No header compares as an invalid size, which is how the rows left to the application state
    // their outcome.
    QCOMPARE(header ? header->pixels : QSize(), pixels);
    if (!header)
        return;
    // A file that states no resolution has 0 x 0 dots a metre, never less.
    QVERIFY(header->dotsPerMeter.width() >= 0 && header->dotsPerMeter.height() >= 0);
    // No resolution stated, or Qt's 3780 dots a metre: about three quarters
    // of a point a pixel.
    const QSizeF points = header->naturalSizePoints();
    // The 0.01 point tolerance asks for 0.75 point a pixel, 72 over 96: 640 pixels give 480
    // points.
    QVERIFY2(qAbs(points.width() - pixels.width() * 0.75) < 0.01 &&
               qAbs(points.height() - pixels.height() * 0.75) < 0.01,
             qPrintable(QStringLiteral("%1 x %2 pt").arg(points.width()).arg(points.height())));
    // Only the 30000 x 30000 TGA passes 200 million pixels; every other row that is sized here is
    // inserted.
    QCOMPARE(IsTooLargeToInsert(*header), qint64(pixels.width()) * pixels.height() > 200'000'000);
    QFile::remove(path);
}

void TestPictureHeader::noRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe without a writer") << QStringLiteral("fifo");
    QTest::newRow("link to a device that never ends") << QStringLiteral("device");
    QTest::newRow("folder named like a picture") << QStringLiteral("folder");
}

// Anything but a regular file under a picture's name is refused at once:
// opening a named pipe for reading would wait for a writer, and a device
// would be read without end.
void TestPictureHeader::noRegularFile()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, kind);
    const QString path = m_folder.filePath(kind + QStringLiteral(".jpg"));
    // The POSIX calls take the name in the file system's encoding.
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    else if (kind == QLatin1String("device"))
        QCOMPARE(::symlink("/dev/zero", native.constData()), 0);
    else
        QVERIFY(QDir().mkdir(path));

    // Both the header reader and the upright copy refuse each kind, giving no header and no bytes.
    QVERIFY(!ReadPictureHeader(path));
    QVERIFY(UprightPictureFile(path, Orientation::fromTag(6)).isEmpty());
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().rmdir(path));
    else
        QVERIFY(QFile::remove(path));
#else
    QSKIP("named pipes and devices in the file system are POSIX's");
#endif
}

namespace {

// A file of `size` bytes: `head`, then a box that pads it with zeros, made
// up as they are read. It counts what is read.
class PaddedFile : public QIODevice
{
public:
    PaddedFile(QByteArray head, qint64 size) : m_head(std::move(head)), m_size(size)
    {
        // A box of the padding's own size, which HEIF readers skip.
        const quint32 box = quint32(std::min<qint64>(m_size - m_head.size(), 0xffffffff));
        // Box sizes are written big-endian, as ISO base media files store them.
        for (int shift : { 24, 16, 8, 0 })
            m_head.append(char(box >> shift));
        m_head.append("free");
    }
    qint64 size() const override { return m_size; }
    // Not sequential, so a reader may seek past the padding instead of reading it.
    bool isSequential() const override { return false; }
    qint64 bytesRead = 0;

protected:
    qint64 readData(char* data, qint64 most) override
    {
        const qint64 at = pos();
        // At the end count is 0, which reports end of file; bytes past the head are zeros made up
        // as they are asked for.
        const qint64 count = std::min(most, m_size - at);
        for (qint64 i = 0; i < count; ++i)
            data[i] = at + i < m_head.size() ? m_head.at(at + i) : '\0';
        // Every byte handed out counts, whether it comes from the head or from the padding.
        bytesRead += count;
        return count;
    }
    // Read-only: every write fails.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_head;
    qint64 m_size;
};

} // namespace

void TestPictureHeader::heicHeaderReadsOnlyItsBoxes()
{
    if (!CanWriteHeic())
        QSKIP("This build reads no HEIF.");
    // A small phone picture padded to 1.5 GB: sized from its boxes alone, as
    // a camera JPEG is from its header.
    PaddedFile file(HeicFile(Filled(64, 48, Qt::green), 6), qint64(1536) << 20);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The device form of ReadPictureHeader takes a name as well, here one ending in .heic.
    const std::optional<PictureHeader> header = ReadPictureHeader(file, u"padded.heic"_qs);
    QVERIFY(header);
    QVERIFY(header->heif);
    QCOMPARE(header->orientedPixels(), QSize(48, 64));
    // Reading less than 1 MiB of 1.5 GiB shows the padding box was skipped rather than read.
    QVERIFY2(file.bytesRead < 1024 * 1024, qPrintable(QString::number(file.bytesRead)));
}

int main(int argc, char** argv)
{
    // This test builds its own QGuiApplication before running the slots, where the reducer test
    // uses the guiless main.
    QGuiApplication app(argc, argv);
    TestPictureHeader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pictureheader.moc"
