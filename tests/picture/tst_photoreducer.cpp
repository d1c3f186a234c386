/*
 * Checks that RunPictures and ReducedPictureFile shrink a picture to the pixels its placed size
 * needs at 220 per inch, turn it upright by its orientation tag, and write a JPEG unless some
 * pixel is transparent. Each test writes its source into the one temporary folder, then asks a
 * RunPictures for the file the office gets. take returns the original path when nothing is gained
 * or the source cannot be read, and a new path otherwise. A HEIC comes back as an upright JPEG
 * copy even when nothing is reduced.
 */
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include "picture/photoreducer.h"
#include "picture/pictureheader.h"
#include "picture/runpictures.h"
#include "testpictures.h"

// "Reduce photos to 220 ppi": a photo shown W points wide needs W / 72 * 220
// pixels across; what it has beyond that is scaled away before the office
// sees it.
class TestPhotoReducer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reduces_data();
    void reduces();
    void staysPngOnlyWithTransparency_data();
    void staysPngOnlyWithTransparency();
    void keepsWhatNeedsNoReduction();
    void unreadablePictureGoesAsItIs();
    void heifGoesAsUprightJpeg();

private:
    // Holds every source the tests write, so rows that share this folder need distinct file names.
    QTemporaryDir m_dir;
};

void TestPhotoReducer::reduces_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSizeF>("placed");
    QTest::addColumn<QSize>("expected");
    QTest::addColumn<QByteArray>("format");

    // 360 x 270 points: 1100 x 825 pixels at 220 per inch.
    QTest::newRow("a camera JPEG shown small becomes a JPEG at 220 ppi")
      << u"jpeg"_qs << QSize(4000, 3000) << 1 << QSizeF(360, 270) << QSize(1100, 825)
      << QByteArray("jpeg");
    // Tag 6 shows the 4000 x 3000 stored pixels as 3000 x 4000, so a portrait placement of 270 x
    // 360 points asks for 825 x 1100.
    QTest::newRow("a JPEG tagged rotate 90 comes out upright")
      << u"jpeg"_qs << QSize(4000, 3000) << 6 << QSizeF(270, 360) << QSize(825, 1100)
      << QByteArray("jpeg");
    // 300 x 200 points need 300 / 72 * 220 = 916.7 and 611.1 pixels, so the sizes are rounded to
    // the nearest pixel, 917 x 611.
    QTest::newRow("an opaque PNG becomes a JPEG")
      << u"png"_qs << QSize(3000, 2000) << 1 << QSizeF(300, 200) << QSize(917, 611)
      << QByteArray("jpeg");
    QTest::newRow("a PNG with transparency stays a PNG")
      << u"alpha"_qs << QSize(3000, 2000) << 1 << QSizeF(300, 200) << QSize(917, 611)
      << QByteArray("png");
}

void TestPhotoReducer::reduces()
{
    QFETCH(QString, kind);
    QFETCH(QSize, stored);
    QFETCH(int, orientation);
    QFETCH(QSizeF, placed);
    QFETCH(QSize, expected);
    QFETCH(QByteArray, format);

    // Each row gets its own file from a hash of its tag; only the jpeg kind is named .jpg.
    const QString path = m_dir.filePath(QString::number(qHash(QTest::currentDataTag())) +
                                        (kind == u"jpeg"_qs ? u".jpg"_qs : u".png"_qs));
    // The alpha kind is filled at alpha 100, so every one of its pixels lets the background
    // through.
    QImage picture(stored, kind == u"alpha"_qs ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    picture.fill(kind == u"alpha"_qs ? QColor(10, 200, 30, 100) : QColor(10, 200, 30));
    // A mark in the stored top left shows where the picture's corner went.
    for (int y = 0; y < stored.height() / 4; ++y)
        for (int x = 0; x < stored.width() / 4; ++x)
            picture.setPixelColor(x, y, Qt::red);
    if (kind == u"jpeg"_qs) {
        // Only JPEG rows carry a tag; PNG rows are saved without one, which is why their rows give
        // orientation 1.
        QVERIFY(WriteFileBytes(path, TaggedJpeg(picture, orientation)));
    } else {
        QVERIFY(picture.save(path, "PNG"));
    }
    const std::optional<PictureHeader> header = ReadPictureHeader(path);
    QVERIFY(header);
    // Without this precondition the row would exercise the path that keeps the file as it is, not
    // the reduction.
    QVERIFY(ExceedsPixelsFor(*header, placed));

    // The same id, path and placed size go to prepare and to take.
    RunPictures reducer(true);
    reducer.prepare(1, path, placed);
    const QString reduced = reducer.take(1, path, placed);
    QVERIFY(reduced != path);
    // The office shows it under the picture's own name.
    QVERIFY2(
      QDir::fromNativeSeparators(reduced).endsWith(QLatin1Char('/') + QFileInfo(path).fileName()) ||
        QFileInfo(reduced).fileName().startsWith(QFileInfo(path).fileName()),
      qPrintable(reduced));
    QImageReader reader(reduced);
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QCOMPARE(image.size(), expected);
    QCOMPARE(image.hasAlphaChannel(), format == "png");
    // The stored top left is mapped to where a viewer shows it, then scaled from the oriented
    // source to the reduced size; for tag 6 it lands at the right edge.
    const QPoint corner = ShownPosition(orientation, QPoint(0, 0), stored);
    const QPoint mark(corner.x() * expected.width() / header->orientedPixels().width(),
                      corner.y() * expected.height() / header->orientedPixels().height());
    // Kept 20 pixels inside the edges, where scaling and JPEG blur mix colours; the red mark spans
    // a quarter of each side, so the point still falls within it.
    const QPoint inside(std::clamp(mark.x(), 20, expected.width() - 20),
                        std::clamp(mark.y(), 20, expected.height() - 20));
    QVERIFY2(image.pixelColor(inside).red() > 200, "the marked corner is where viewers show it");
}

void TestPhotoReducer::staysPngOnlyWithTransparency_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("bitDepth"); // of the PNG written
    QTest::addColumn<bool>("png");

    QImage deep(300, 200, QImage::Format_RGBA64);
    deep.fill(QColor(10, 200, 30));
    QTest::newRow("a 16-bit PNG whose alpha is wholly opaque becomes a JPEG")
      << deep << 16 << false;
    QImage deepHole = deep;
    deepHole.setPixelColor(150, 100, Qt::transparent);
    QTest::newRow("a 16-bit PNG with one transparent pixel stays a PNG") << deepHole << 16 << true;
    QImage opaque(300, 200, QImage::Format_ARGB32);
    opaque.fill(QColor(10, 200, 30));
    QTest::newRow("an 8-bit PNG whose alpha is wholly opaque becomes a JPEG")
      << opaque << 8 << false;
}

// An alpha channel alone says nothing: only a pixel that lets the
// background through keeps the picture a PNG, whatever its depth.
void TestPhotoReducer::staysPngOnlyWithTransparency()
{
    QFETCH(QImage, picture);
    QFETCH(int, bitDepth);
    QFETCH(bool, png);

    const QByteArray file = Encoded(picture, "PNG");
    // Byte 24 lies past the 8-byte signature and IHDR's length, type, width and height, so these
    // checks prove each row is written as RGBA, alpha channel included, at the stated depth.
    QCOMPARE(int(quint8(file.at(24))), bitDepth); // IHDR's bit depth
    QCOMPARE(int(quint8(file.at(25))), 6);        // RGBA
    const QString path = m_dir.filePath(u"alpha.png"_qs);
    QVERIFY(WriteFileBytes(path, file));

    // Starts as the opposite of the expected answer, so the comparison proves ReducedPictureFile
    // set it.
    bool isPng = !png;
    const QByteArray reduced = ReducedPictureFile(path, QSize(150, 100), Orientation(), &isPng);
    QCOMPARE(isPng, png);
    QCOMPARE(reduced.startsWith("\x89PNG"), png);
    QCOMPARE(reduced.startsWith("\xff\xd8"), !png);
    // 150 x 100 halves each side, and the file must decode at exactly that size in either format.
    QCOMPARE(QImage::fromData(reduced).size(), QSize(150, 100));
}

void TestPhotoReducer::keepsWhatNeedsNoReduction()
{
    // 1100 pixels across at 360 points is exactly 220 per inch.
    const QString path = m_dir.filePath(u"exact.png"_qs);
    WritePicture(path, QSize(1100, 825), 0);
    RunPictures reducer(true);
    // At 360 x 270 points the 1100 x 825 pixels are exactly enough, and at 361 x 271 slightly too
    // few; neither is scaled, so take hands back the path itself, also without a prepare.
    QCOMPARE(reducer.take(7, path, QSizeF(360, 270)), path);
    QCOMPARE(reducer.take(8, path, QSizeF(361, 271)), path);
    // 100 x 75 points need only about 306 x 229 pixels, so this one is reduced.
    QVERIFY(reducer.take(9, path, QSizeF(100, 75)) != path);
}

void TestPhotoReducer::unreadablePictureGoesAsItIs()
{
    const QString broken = m_dir.filePath(u"broken.png"_qs);
    WriteBrokenPicture(broken);
    const QString missing = m_dir.filePath(u"missing.jpg"_qs);
    RunPictures reducer(true);
    // A file whose picture cannot be read and one that does not exist both go under their own
    // path.
    QCOMPARE(reducer.take(1, broken, QSizeF(10, 10)), broken);
    QCOMPARE(reducer.take(2, missing, QSizeF(10, 10)), missing);
}

// A phone's HEIC, stored 64 x 48 and tagged to show turned a quarter
// clockwise: the office gets a JPEG of 48 x 64, its stored top left now at
// the top right, also when nothing is reduced.
void TestPhotoReducer::heifGoesAsUprightJpeg()
{
    if (!CanWriteHeic())
        QSKIP("built without libheif");
    QImage stored(64, 48, QImage::Format_RGB888);
    stored.fill(QColor(20, 40, 220));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            stored.setPixelColor(x, y, Qt::red);
    const QString path = m_dir.filePath(u"phone.heic"_qs);
    QVERIFY(WriteFileBytes(path, HeicFile(stored, 6)));

    const std::optional<PictureHeader> header = ReadPictureHeader(path);
    QVERIFY(header);
    QVERIFY(header->heif);
    QCOMPARE(header->orientedPixels(), QSize(48, 64));

    // Even with false and an empty placed size, take returns a JPEG copy rather than the HEIC
    // itself.
    RunPictures copies(false);
    const QString copy = copies.take(1, path, QSizeF());
    QCOMPARE(QFileInfo(copy).fileName(), u"phone.heic.jpg"_qs);
    QImageReader reader(copy);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(48, 64));
    // In the 48 x 64 result the red 16 x 16 mark sits at the top right, and the bottom left stays
    // blue.
    QVERIFY(image.pixelColor(40, 6).red() > 180);
    QVERIFY(image.pixelColor(6, 56).blue() > 180);
}

QTEST_GUILESS_MAIN(TestPhotoReducer)
#include "tst_photoreducer.moc"
