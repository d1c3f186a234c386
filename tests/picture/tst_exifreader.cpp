/*
 * Builds JPEG, TIFF and HEIC bytes from CameraFields with the picture helpers, hands each to
 * ReadExif through a read-only QBuffer, and compares the ExifData it returns with each row's
 * expectations. The read rows cover orientation, date and time, and thumbnail size. The
 * description rows cover which text source wins. A final slot feeds ReadExif every prefix of one
 * camera file and checks only that a thumbnail found is smaller than the prefix.
 */
#include <QBuffer>
#include <QtTest>

#include "picture/exifreader.h"
#include "testpictures.h"

using namespace Qt::StringLiterals;

namespace {

// A 64 by 48 gray JPEG; the rows that add EXIF build on it, and used alone it stands for a JPEG
// with no EXIF.
QByteArray plainJpeg()
{
    return Encoded(Filled(64, 48, Qt::gray), "JPEG");
}

// The EXIF segment after the JFIF segment that Qt's writer puts first, as
// editors leave it.
QByteArray exifAfterJfif(const CameraFields& fields)
{
    const QByteArray jpeg = plainJpeg();
    // The two length bytes at offsets 4 and 5 are big-endian and count themselves but not the
    // marker, so 4 plus the length is where the first segment ends: a length of 16 gives offset
    // 20.
    const qsizetype afterJfif = 4 + (quint8(jpeg.at(4)) << 8 | quint8(jpeg.at(5)));
    // WithExif puts the EXIF segment right after the two start-of-image bytes, so dropping those
    // two leaves the segment alone, ready to splice.
    const QByteArray exifSegment = WithExif(QByteArray("\xff\xd8", 2), fields).mid(2);
    // The EXIF segment lands second, so the reader must walk past the JFIF segment to find it.
    return jpeg.left(afterJfif) + exifSegment + jpeg.mid(afterJfif);
}

} // namespace

// Each slot with a _data partner runs once per row added there, fetching that row's columns by
// name.
class TestExifReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("dateTaken"); // ISO; empty for none
        // An empty QSize means no thumbnail is expected.
        QTest::addColumn<QSize>("thumbnailSize");

        CameraFields camera;
        camera.orientation = 6;
        camera.dateTimeOriginal = "2021:05:01 09:30:15";
        camera.thumbnail = Filled(160, 120, Qt::red);
        // The EXIF date's colons become ISO dashes, and with no sub-seconds the milliseconds read
        // .000.
        QTest::newRow("a camera's block gives orientation, date and thumbnail")
          << CameraJpeg(Filled(640, 480, Qt::green), camera) << true << 6
          << u"2021-05-01T09:30:15.000"_s << QSize(160, 120);
        CameraFields motorola = camera;
        motorola.bigEndian = true;
        QTest::newRow("big-endian order reads the same")
          << CameraJpeg(Filled(640, 480, Qt::green), motorola) << true << 6
          << u"2021-05-01T09:30:15.000"_s << QSize(160, 120);

        CameraFields burst;
        burst.dateTimeOriginal = "2021:05:01 09:30:15";
        // The sub-second digits are a fraction of a second: "25" is 0.25 s, which shows as .250.
        burst.subSecTimeOriginal = "25";
        QTest::newRow("sub-seconds refine the date")
          << WithExif(plainJpeg(), burst) << true << 1 << u"2021-05-01T09:30:15.250"_s << QSize();

        CameraFields blank;
        blank.orientation = 3;
        blank.dateTimeOriginal = "    :  :     :  :  ";
        QTest::newRow("a blank date is no date")
          << WithExif(plainJpeg(), blank) << true << 3 << QString() << QSize();
        CameraFields zero;
        zero.dateTimeOriginal = "0000:00:00 00:00:00";
        QTest::newRow("a date of zeros is no date")
          << WithExif(plainJpeg(), zero) << true << 1 << QString() << QSize();
        CameraFields odd;
        odd.orientation = 9;
        // Tags outside 1 to 8 fall back to 1, the same tag as no orientation at all.
        QTest::newRow("an orientation out of range counts as upright")
          << WithExif(plainJpeg(), odd) << true << 1 << QString() << QSize();

        CameraFields dated;
        dated.dateTimeOriginal = "2019:12:31 23:59:59";
        QTest::newRow("the block is found after a JFIF segment")
          << exifAfterJfif(dated) << true << 1 << u"2019-12-31T23:59:59.000"_s << QSize();

        const QByteArray withThumbnail = CameraJpeg(Filled(640, 480, Qt::green), camera);
        // The first segment of the camera file, its EXIF, from its marker to its end.
        const QByteArray app1 = withThumbnail.mid(
          0, 4 + (quint8(withThumbnail.at(4)) << 8 | quint8(withThumbnail.at(5))));
        // Cutting 100 bytes from the segment's end breaks the thumbnail, but orientation and date
        // still read.
        QTest::newRow("a thumbnail cut short is left out, the rest is read")
          << app1.left(app1.size() - 100) + QByteArray("\xff\xd9", 2) << true << 6
          << u"2021-05-01T09:30:15.000"_s << QSize();

        QTest::newRow("a TIFF file's own directory is read")
          << ExifTiff(camera) << true << 6 << u"2021-05-01T09:30:15.000"_s << QSize(160, 120);
        QTest::newRow("a JPEG without EXIF has none")
          << plainJpeg() << false << 1 << QString() << QSize();
        QTest::newRow("a text file has none")
          << QByteArray("Exif\0\0II*\0 not a picture", 24) << false << 1 << QString() << QSize();
        QTest::newRow("an empty file has none")
          << QByteArray() << false << 1 << QString() << QSize();
    }

    void read()
    {
        QFETCH(QByteArray, file);
        // The buffer reads the fetched copy in place, so the copy must outlive it.
        QBuffer device(&file);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const std::optional<ExifData> exif = ReadExif(device);
        QTEST(exif.has_value(), "found");
        if (!exif)
            return;
        QTEST(exif->orientation.tag(), "orientation");
        QCOMPARE(exif->dateTaken.isValid(), exif->timeTaken.isValid());
        // Date and time are joined only when valid, so a row with no date compares against an
        // empty string.
        QTEST(exif->dateTaken.isValid()
                ? QDateTime(exif->dateTaken, exif->timeTaken).toString(Qt::ISODateWithMs)
                : QString(),
              "dateTaken");
        // The thumbnail is decoded so that rows compare its size, not its bytes.
        QTEST(exif->thumbnail.isEmpty() ? QSize() : QImage::fromData(exif->thumbnail).size(),
              "thumbnailSize");
    }

    void description_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("description");

        CameraFields described;
        described.imageDescription = "Harbour at dusk";
        QTest::newRow("ImageDescription is the description")
          << WithExif(plainJpeg(), described) << u"Harbour at dusk"_s;
        CameraFields utf8 = described;
        utf8.imageDescription = "Grand-mère à Zürich";
        utf8.bigEndian = true;
        QTest::newRow("an editor's UTF-8 ImageDescription reads as written")
          << WithExif(plainJpeg(), utf8) << u"Grand-mère à Zürich"_s;
        CameraFields latin1;
        latin1.imageDescription = QByteArray("Caf\xe9", 4);
        // Byte 0xE9 alone is not valid UTF-8, so the reader falls back to Latin-1 and gives é.
        QTest::newRow("an ImageDescription that is no UTF-8 reads as Latin-1")
          << WithExif(plainJpeg(), latin1) << u"Café"_s;
        CameraFields blankCamera;
        blankCamera.imageDescription = "                               ";
        blankCamera.xpTitle = u"Summer 2023 🌊"_s;
        // A description of only blanks counts as none, and XPTitle, stored as UTF-16LE whatever
        // the block's byte order, takes its place.
        QTest::newRow("a blank ImageDescription gives way to XPTitle (UTF-16LE)")
          << WithExif(plainJpeg(), blankCamera) << u"Summer 2023 🌊"_s;
        CameraFields titleBigEndian = blankCamera;
        titleBigEndian.bigEndian = true;
        QTest::newRow("XPTitle is UTF-16LE in a big-endian block too")
          << WithExif(plainJpeg(), titleBigEndian) << u"Summer 2023 🌊"_s;
        CameraFields both = blankCamera;
        both.imageDescription = "Harbour at dusk";
        QTest::newRow("ImageDescription comes before XPTitle")
          << WithExif(plainJpeg(), both) << u"Harbour at dusk"_s;
        CameraFields iptc;
        iptc.orientation = 6;
        iptc.iptcCaption = "Wedding, first dance";
        QTest::newRow("the IPTC caption counts when EXIF has none")
          << WithExif(plainJpeg(), iptc) << u"Wedding, first dance"_s;
        CameraFields iptcBehind = iptc;
        iptcBehind.imageDescription = "Harbour at dusk";
        QTest::newRow("EXIF's description comes before the IPTC caption")
          << WithExif(plainJpeg(), iptcBehind) << u"Harbour at dusk"_s;
        // The EXIF segment, right after the start, taken out.
        const QByteArray withIptc = WithExif(plainJpeg(), iptc);
        // Same segment arithmetic as above; here the first segment is the EXIF one.
        const qsizetype exifEnd = 4 + (quint8(withIptc.at(4)) << 8 | quint8(withIptc.at(5)));
        QTest::newRow("an IPTC caption alone is read without EXIF")
          << withIptc.left(2) + withIptc.mid(exifEnd) << u"Wedding, first dance"_s;
        CameraFields control;
        control.imageDescription = "Tab\there\x01";
        // The tab and code 1 come back untouched; ReadExif does not filter them.
        QTest::newRow("control characters are kept for the caption to drop")
          << WithExif(plainJpeg(), control) << u"Tab\there\x01"_s;
        QTest::newRow("a TIFF's ImageDescription is read")
          << ExifTiff(described) << u"Harbour at dusk"_s;
        QTest::newRow("a photo without words has no description")
          << WithExif(plainJpeg(), CameraFields()) << QString();
        // The HEIC row is added only where a HEIC writer is available, so the slot's row count
        // depends on the platform.
        if (CanWriteHeic())
            QTest::newRow("a phone's HEIC gives its EXIF description")
              << HeicFile(Filled(64, 48, Qt::gray), 1, ExifTiff(blankCamera)) << u"Summer 2023 🌊"_s;
    }

    void description()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, description);
        QBuffer device(&file);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const std::optional<ExifData> exif = ReadExif(device);
        QVERIFY(exif.has_value());
        QCOMPARE(exif->description, description);
    }

    // Whatever the bytes, the reader stays inside them; every cut of a
    // camera's file reads without a crash and never finds more than it has.
    void anyCutOfTheFileIsSafe()
    {
        CameraFields camera;
        camera.orientation = 8;
        camera.dateTimeOriginal = "2021:05:01 09:30:15";
        camera.thumbnail = Filled(32, 24, Qt::red);
        const QByteArray whole = CameraJpeg(Filled(64, 48, Qt::green), camera);
        // Every prefix up to 2000 bytes, or the whole file if shorter, is read; most end inside a
        // segment.
        for (qsizetype size = 0; size < 2000 && size < whole.size(); ++size) {
            QByteArray cut = whole.left(size);
            QBuffer device(&cut);
            device.open(QIODevice::ReadOnly);
            const std::optional<ExifData> exif = ReadExif(device);
            // A thumbnail found must lie inside the prefix, so its size is strictly below the
            // cut's size.
            if (exif && !exif->thumbnail.isEmpty())
                QVERIFY(exif->thumbnail.size() < size);
        }
    }
};

// Creates the application object Qt's test runner needs and runs every private slot of the class.
QTEST_MAIN(TestExifReader)
#include "tst_exifreader.moc"
