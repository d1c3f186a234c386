/*
 * Checks how tagged camera JPEGs become upright pictures for an office that ignores the EXIF
 * Orientation tag. One test passes CameraJpeg output to LosslessUprightJpeg. For each tag and
 * stored size it checks whether a lossless turn is given, where the red marker lands, and that the
 * EXIF block then says upright. The other test writes a file and takes RunPictures through header,
 * needsCopy, prepare, preparing and take, in the order a run calls them. Both find the stored
 * top-left marker again through ShownPosition.
 */
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "picture/exifreader.h"
#include "picture/jpegturn.h"
#include "picture/pictureheader.h"
#include "picture/runpictures.h"
#include "testpictures.h"

// A run's tagged photos, for an office that ignores the Orientation tag:
// upright copies made ahead of it, a JPEG's coded blocks moved without
// decoding where its size allows.
class TestRunPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void turnsLosslesslyWhereTheBlocksAllow_data();
    void turnsLosslesslyWhereTheBlocksAllow();
    void taggedPictureGoesAsUprightCopy_data();
    void taggedPictureGoesAsUprightCopy();

private:
    // Shared by every row of the copy test; each row's file is named after its data tag, so rows
    // never overwrite each other.
    QTemporaryDir m_dir;
};

namespace {

// Stored pixels with a red top-left corner on blue.
QImage marked(QSize size)
{
    // The probe point (3, 3) sits inside the 8 x 8 red marker, clear of its edges.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

bool isRed(QRgb pixel)
{
    // Loose thresholds, because the marker passes through lossy JPEG coding and comes back only
    // near pure red.
    return qRed(pixel) > 200 && qBlue(pixel) < 60;
}

std::optional<ExifData> exifOf(const QByteArray& jpeg)
{
    // Wraps the bytes in a read-only in-memory device so ReadExif can parse them without a file.
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    return ReadExif(buffer);
}

} // namespace

void TestRunPictures::turnsLosslesslyWhereTheBlocksAllow_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("lossless");

    // Quality 90 samples colour at half size both ways: 16 x 16 blocks.
    QTest::newRow("rotate 90 with whole blocks at the bottom edge") << QSize(64, 48) << 6 << true;
    // 40 / 16 = 2 with 8 rows left over, so the bottom edge ends in half a block and the turn is
    // refused; the row above has 48 / 16 = 3 whole blocks.
    QTest::newRow("rotate 90 with a partial block at the bottom edge")
      << QSize(64, 40) << 6 << false;
    // Tag 8 only needs the 64 columns whole: 64 / 16 = 4, so the same 64 x 40 picture turns.
    QTest::newRow("rotate 270 with whole blocks at the right edge") << QSize(64, 40) << 8 << true;
    // Tag 3 needs both edges whole, and the 40 rows leave half a block.
    QTest::newRow("rotate 180 needs whole blocks on both edges") << QSize(64, 40) << 3 << false;
    QTest::newRow("mirrored with whole blocks") << QSize(64, 48) << 2 << true;
    // 60 x 44 divides by 16 in neither direction, yet tag 5 is expected to turn.
    QTest::newRow("transposed, always whole") << QSize(60, 44) << 5 << true;
    // Tag 1 needs no turn, so an empty result is expected.
    QTest::newRow("an upright picture is not turned") << QSize(64, 48) << 1 << false;
}

void TestRunPictures::turnsLosslesslyWhereTheBlocksAllow()
{
    QFETCH(QSize, stored);
    QFETCH(int, orientation);
    QFETCH(bool, lossless);
    // Rows that expect no turn still run without TurboJPEG, because an empty result is exactly
    // what they check.
    if (lossless && !CanTurnJpegLosslessly())
        QSKIP("This build turns no JPEG losslessly (no TurboJPEG).");

    CameraFields fields;
    fields.orientation = orientation;
    fields.dateTimeOriginal = "2021:05:06 07:08:09";
    const QByteArray jpeg = CameraJpeg(marked(stored), fields);
    const Orientation tag = Orientation::fromTag(quint32(orientation));
    // An empty array means no lossless turn was made.
    const QByteArray turned = LosslessUprightJpeg(jpeg, tag);
    QCOMPARE(!turned.isEmpty(), lossless);
    if (!lossless)
        return;

    const QImage shown = QImage::fromData(turned);
    // For example, tag 6 on 64 x 48 must decode as 48 x 64.
    QCOMPARE(shown.size(), tag.shown(stored));
    // Maps the stored point (3, 3) to where the tag puts it in the upright picture.
    const QPoint corner = ShownPosition(orientation, QPoint(3, 3), stored);
    QVERIFY2(isRed(shown.pixel(corner)), "the stored corner shows where the tag says");
    // The camera's block stays, saying upright now, so nothing turns it again.
    const std::optional<ExifData> exif = exifOf(turned);
    QVERIFY(exif);
    QVERIFY(exif->orientation.isUpright());
    // Only the date part of DateTimeOriginal is compared.
    QCOMPARE(exif->dateTaken, QDate(2021, 5, 6));
}

void TestRunPictures::taggedPictureGoesAsUprightCopy_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("turnTagged");
    QTest::addColumn<bool>("copied");

    QTest::newRow("a tagged JPEG for an office that ignores the tag")
      << QSize(64, 48) << 6 << true << true;
    QTest::newRow("one whose blocks do not allow a lossless turn is decoded")
      << QSize(64, 40) << 6 << true << true;
    QTest::newRow("an office that turns it itself takes the file")
      << QSize(64, 48) << 6 << false << false;
    QTest::newRow("an upright JPEG goes as it is") << QSize(64, 48) << 1 << true << false;
}

void TestRunPictures::taggedPictureGoesAsUprightCopy()
{
    QFETCH(QSize, stored);
    QFETCH(int, orientation);
    QFETCH(bool, turnTagged);
    QFETCH(bool, copied);

    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".jpg"_qs);
    CameraFields fields;
    fields.orientation = orientation;
    QVERIFY(WriteFileBytes(path, CameraJpeg(marked(stored), fields)));

    // An office that mirrors nothing and turns nothing itself, or one that
    // turns everything.
    RunPictures pictures(false, [&](Orientation) { return !turnTagged; });
    const std::optional<PictureHeader> original = pictures.header(path);
    QVERIFY(original);
    // A copy is expected only when the file's tag turns it and the office does not turn it itself;
    // the upright row and the self-turning row expect none.
    QCOMPARE(pictures.needsCopy(*original), copied);
    // Made ahead, as the engine asks for the next pictures.
    pictures.prepare(1, path, QSizeF());
    // Key 1 is the slot the prepare call used; it reports preparing only for rows that get a copy.
    QCOMPARE(pictures.preparing(1), copied);
    // take hands back the original path when no copy is made, otherwise another file.
    const QString file = pictures.take(1, path, QSizeF());
    QCOMPARE(file != path, copied);
    if (!copied)
        return;

    QVERIFY(file.endsWith(u".jpg"_qs));
    const std::optional<PictureHeader> copy = ReadPictureHeader(file);
    QVERIFY(copy);
    QVERIFY(copy->orientation.isUpright());
    // The copy's stored size equals the original's size after its tag (64 x 48 with tag 6 gives 48
    // x 64), whether it was turned losslessly or decoded.
    QCOMPARE(copy->pixels, original->orientedPixels());
    const QImage shown(file);
    QVERIFY(isRed(shown.pixel(ShownPosition(orientation, QPoint(3, 3), stored))));
}

QTEST_GUILESS_MAIN(TestRunPictures)
#include "tst_runpictures.moc"
