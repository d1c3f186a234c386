#include <QTest>
#include <QtEndian>

#include "app/cursorfile.h"

Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace {

// A .cur (type 2) or .ico (type 1) file with one 32-bit bitmap of the given
// size, every pixel opaque, whose directory entry states the hotspot.
QByteArray bitmapCursor(int type, QSize size, QPoint hotSpot)
{
    QByteArray data(6 + 16 + 40, '\0');
    auto* bytes = reinterpret_cast<uchar*>(data.data());
    qToLittleEndian<quint16>(quint16(type), bytes + 2);
    qToLittleEndian<quint16>(1, bytes + 4);
    uchar* entry = bytes + 6;
    entry[0] = uchar(size.width() % 256);
    entry[1] = uchar(size.height() % 256);
    qToLittleEndian<quint16>(quint16(hotSpot.x()), entry + 4);
    qToLittleEndian<quint16>(quint16(hotSpot.y()), entry + 6);
    qToLittleEndian<quint32>(6 + 16, entry + 12);
    uchar* info = bytes + 6 + 16;
    qToLittleEndian<quint32>(40, info);
    qToLittleEndian<qint32>(size.width(), info + 4);
    qToLittleEndian<qint32>(size.height() * 2, info + 8);
    qToLittleEndian<quint16>(1, info + 12);
    qToLittleEndian<quint16>(32, info + 14);
    data.append(QByteArray(size.width() * size.height() * 4, '\xff'));
    data.append(QByteArray((size.width() + 31) / 32 * 4 * size.height(), '\0'));
    return data;
}

} // namespace

// Reading the pointer pictures of the program's own files: whatever a cursor
// file's header says, the hotspot lands on the picture.
class TestCursorFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hotSpot_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<std::optional<QPoint>>("hotSpot");

        QTest::newRow("cursor acts where its header says")
          << bitmapCursor(2, { 32, 32 }, { 10, 1 }) << QSize(32, 32)
          << std::optional<QPoint>(QPoint(10, 1));
        QTest::newRow("hotspot past the picture stays on its edge")
          << bitmapCursor(2, { 32, 32 }, { 40, 300 }) << QSize(32, 32)
          << std::optional<QPoint>(QPoint(31, 31));
        QTest::newRow("icon has no hotspot of its own")
          << bitmapCursor(1, { 16, 16 }, { 3, 4 }) << QSize(16, 16) << std::optional<QPoint>();
        // The header says 256 x 1 (0 stands for 256); the PNG inside is
        // 32769 x 1, and 65535 x 32769 is past the range of an int.
        QTest::newRow("hotspot 65535 around a 32769 pixels wide PNG stays on the picture")
          << QByteArray::fromHex(
               "00000200010000000000ffff0000530000001600000089504e470d0a1a0a0000000d4948445200008"
               "001000000010100000000408fccbb0000001a4944415478daedc1010d000000c2a0f74f6d0f071400"
               "0000f06f10020001a58ca9bd0000000049454e44ae426082")
          << QSize(32769, 1) << std::optional<QPoint>(QPoint(32768, 0));
    }

    void hotSpot()
    {
        QFETCH(QByteArray, data);
        QFETCH(QSize, size);
        QFETCH(std::optional<QPoint>, hotSpot);
        const std::optional<CursorPicture> cursor = ReadCursorFile(data);
        QVERIFY(cursor);
        QCOMPARE(cursor->picture.size(), size);
        QCOMPARE(cursor->hotSpot, hotSpot);
    }

    void noPictureGivesNoCursor_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("header without an image") << QByteArray("\0\0\2\0\1\0", 6);
        QTest::newRow("bitmap cut short") << bitmapCursor(2, { 32, 32 }, { 1, 1 }).left(200);
    }

    void noPictureGivesNoCursor()
    {
        QFETCH(QByteArray, data);
        QVERIFY(!ReadCursorFile(data));
    }
};

QTEST_GUILESS_MAIN(TestCursorFile)
#include "tst_cursorfile.moc"
