/*
 * Writes small PNG and JPEG files into a temporary folder and checks what ReadPictureHeader takes
 * from their headers: the stored size, the bits per pixel and the orientation. It then checks
 * whether IsTooLargeToInsert refuses the picture, the refusal text, and the size after
 * orientation. A file that can't be read gives no header at all.
 */
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include "powerpoint/pictureheader.h"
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
    void unreadableHeader();

private:
    // Shared by all rows; each sizeLimits row overwrites big.png, and the folder is removed when
    // the test object goes at the end of main.
    QTemporaryDir m_folder;
};

void TestPictureHeader::sizeLimits_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<int>("bitDepth");
    QTest::addColumn<int>("colourType"); // PNG: 0 grey, 2 RGB, 6 RGBA
    QTest::addColumn<int>("bitsPerPixel");
    QTest::addColumn<bool>("tooLarge");
    QTest::addColumn<QString>("text");

    // Limits traced by these rows: at most 200 million pixels, so 20000 × 10000 passes and one row
    // more fails, and at most 1 GiB decoded, so 13000 × 10000 × 8 bytes (1.04e9) passes and 14000
    // × 10000 × 8 (1.12e9) fails.
    QTest::newRow("camera photo is inserted")
      << QSize(4000, 3000) << 8 << 2 << 32 << false << QString();
    QTest::newRow("exactly 200 million pixels are inserted")
      << QSize(20000, 10000) << 8 << 2 << 32 << false << QString();
    QTest::newRow("one row past 200 million pixels is refused")
      << QSize(20000, 10001) << 8 << 2 << 32 << true
      << QStringLiteral("big.png is too large to insert (20000 \u00d7 10001 pixels).");
    // 900 million pixels fail on the pixel count alone; the row checks that 8-bit grey still
    // reports 32 bits a pixel.
    QTest::newRow("grey pictures count as 32 bits a pixel")
      << QSize(30000, 30000) << 8 << 0 << 32 << true
      << QStringLiteral("big.png is too large to insert (30000 \u00d7 30000 pixels).");
    QTest::newRow("16-bit RGBA under 1 GiB decoded is inserted")
      << QSize(13000, 10000) << 16 << 6 << 64 << false << QString();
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
    QCOMPARE(header->orientation, 1);
    QCOMPARE(IsTooLargeToInsert(*header), tooLarge);
    // Only refused pictures have a text to check.
    if (tooLarge)
        QCOMPARE(TooLargeText(QStringLiteral("big.png"), *header), text);
}

void TestPictureHeader::orientation_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QSize>("oriented");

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
    // The stored size stays 40 × 16 for every tag; only orientedPixels swaps the sides, for tags 5
    // to 8.
    QCOMPARE(header->orientation, tag);
    QCOMPARE(header->pixels, QSize(40, 16));
    QCOMPARE(header->orientedPixels(), oriented);
}

void TestPictureHeader::unreadableHeader()
{
    const QString broken = m_folder.filePath(QStringLiteral("broken.png"));
    WriteBrokenPicture(broken);
    QVERIFY(!ReadPictureHeader(broken));
    // Both a broken file and one that does not exist give an empty optional.
    QVERIFY(!ReadPictureHeader(m_folder.filePath(QStringLiteral("missing.png"))));
}

int main(int argc, char** argv)
{
    // A QGuiApplication exists before qExec runs, as the tests draw and encode QImage pictures.
    QGuiApplication app(argc, argv);
    TestPictureHeader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pictureheader.moc"
