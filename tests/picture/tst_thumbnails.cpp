#include <QPainter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>
#include <atomic>

#include "picture/thumbnailmaker.h"
#include "picture/thumbnailsource.h"
#include "testpictures.h"

using namespace Qt::StringLiterals;

namespace {

const QSize Box(40, 30);

// A picture twice as wide as high in four colours, so that every turn and
// mirror of it looks different: red and blue on top, green and yellow below.
QImage quarters()
{
    QImage image(160, 80, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 80, 40, Qt::red);
    painter.fillRect(80, 0, 80, 40, Qt::blue);
    painter.fillRect(0, 40, 80, 40, Qt::green);
    painter.fillRect(80, 40, 80, 40, Qt::yellow);
    return image;
}

// The colours in the middle of the picture's quarters (top left, top right,
// bottom left, bottom right), each named after the nearest of the four.
QString quarterColours(const QImage& image)
{
    const std::pair<const char*, QColor> named[] = {
        { "red", Qt::red },       { "blue", Qt::blue }, { "green", Qt::green },
        { "yellow", Qt::yellow }, { "gray", Qt::gray },
    };
    QStringList names;
    for (const QPoint& at : { QPoint(1, 1), QPoint(3, 1), QPoint(1, 3), QPoint(3, 3) }) {
        const QColor found =
          image.pixelColor(image.width() * at.x() / 4, image.height() * at.y() / 4);
        int best = INT_MAX;
        QString name;
        for (const auto& [text, colour] : named) {
            const int distance = std::abs(found.red() - colour.red()) +
                                 std::abs(found.green() - colour.green()) +
                                 std::abs(found.blue() - colour.blue());
            if (distance < best) {
                best = distance;
                name = QString::fromLatin1(text);
            }
        }
        names.append(name);
    }
    return names.join(u',');
}

// A maker that records the files it was asked for and can be held at its
// start until the test lets it go on.
class RecordingMaker
{
public:
    ThumbnailSource::Maker maker()
    {
        return [this](const QString& path, const QSize& box) {
            {
                const QMutexLocker lock(&m_mutex);
                m_made.append(path);
                m_threads.append(QThread::currentThread());
            }
            if (m_holding)
                m_gate.acquire();
            if (path.startsWith(u"unreadable"))
                return QImage();
            return Filled(box.width(), box.height(), Qt::red);
        };
    }
    QStringList made() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_made;
    }
    QList<QThread*> threads() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_threads;
    }
    void hold() { m_holding = true; }
    void release() { m_gate.release(1000); }

private:
    mutable QMutex m_mutex;
    QStringList m_made;
    QList<QThread*> m_threads;
    std::atomic<bool> m_holding{ false };
    QSemaphore m_gate;
};

// Waits until every path has its thumbnail in the source.
bool allReady(ThumbnailSource& source, const QStringList& paths)
{
    return QTest::qWaitFor([&] {
        for (const QString& path : paths) {
            if (!source.find(path))
                return false;
        }
        return true;
    });
}

} // namespace

class TestThumbnails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void makeThumbnail_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("quarters");

        // The tag's turn or mirror, and what the quarters show then.
        const std::pair<int, const char*> turns[] = {
            { 1, "red,blue,green,yellow" }, { 2, "blue,red,yellow,green" },
            { 3, "yellow,green,blue,red" }, { 4, "green,yellow,red,blue" },
            { 5, "red,green,blue,yellow" }, { 6, "green,red,yellow,blue" },
            { 7, "yellow,blue,green,red" }, { 8, "blue,yellow,red,green" },
        };
        for (const auto& [tag, shown] : turns) {
            const QSize size = tag >= 5 ? QSize(15, 30) : QSize(40, 20);
            CameraFields fields;
            fields.orientation = tag;
            fields.thumbnail = quarters();
            // The picture itself is grey: only its thumbnail has colours.
            QTest::addRow("tag %d: the embedded thumbnail upright", tag)
              << CameraJpeg(Filled(320, 160, Qt::gray), fields) << size
              << QString::fromLatin1(shown);
            fields.thumbnail = QImage();
            QTest::addRow("tag %d: the picture decoded small and upright", tag)
              << CameraJpeg(quarters(), fields) << size << QString::fromLatin1(shown);
        }
        QTest::newRow("a small picture is not enlarged")
          << CameraJpeg(Filled(10, 8, Qt::gray), {}) << QSize(10, 8) << u"gray,gray,gray,gray"_s;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        quarters().save(&buffer, "PNG");
        QTest::newRow("a PNG is decoded small")
          << png << QSize(40, 20) << u"red,blue,green,yellow"_s;
        QTest::newRow("a file that is not a picture gives none")
          << QByteArray("hello") << QSize() << QString();
        QTest::newRow("a JPEG cut after its EXIF block gives none")
          << CameraJpeg(quarters(), {}).left(40) << QSize() << QString();
    }

    void makeThumbnail()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"picture.jpg"_s);
        QVERIFY(WriteFileBytes(path, file));

        const QImage thumbnail = MakeThumbnail(path, Box);

        QFETCH(QSize, size);
        if (!size.isValid()) {
            QVERIFY(thumbnail.isNull());
            return;
        }
        QCOMPARE(thumbnail.size(), size);
        QTEST(quarterColours(thumbnail), "quarters");
    }

    void missingFileGivesNone()
    {
        QTemporaryDir dir;
        QVERIFY(MakeThumbnail(dir.filePath(u"gone.jpg"_s), Box).isNull());
    }

    // Thumbnails are made on worker threads and delivered on the window's.
    void madeOffTheWindowThread()
    {
        RecordingMaker recording;
        ThumbnailSource source(Box, 1 << 20, recording.maker());
        QSignalSpy ready(&source, &ThumbnailSource::thumbnailReady);
        QVERIFY(!source.find(u"a"_s));

        source.request({ u"a"_s, u"unreadable b"_s });

        QVERIFY(allReady(source, { u"a"_s, u"unreadable b"_s }));
        QCOMPARE(ready.count(), 2);
        QCOMPARE(source.find(u"a"_s)->image.size(), Box);
        QVERIFY(source.find(u"unreadable b"_s)->image.isNull());
        for (QThread* thread : recording.threads())
            QVERIFY(thread != QThread::currentThread());
    }

    // A request replaces the one before it, except for what is being made:
    // rows scrolled past are never made.
    void aNewRequestReplacesTheWaitingOnes()
    {
        RecordingMaker recording;
        recording.hold();
        ThumbnailSource source(Box, 1 << 20, recording.maker());
        source.request({ u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s });
        // Two workers have each taken one and wait.
        QTRY_COMPARE(recording.made().size(), 2);

        source.request({ u"9"_s, u"1"_s });
        recording.release();

        QVERIFY(allReady(source, { u"1"_s, u"2"_s, u"9"_s }));
        QStringList made = recording.made();
        made.sort();
        QCOMPARE(made, (QStringList{ u"1"_s, u"2"_s, u"9"_s }));
    }

    // Scrolling back is cheap while the cache holds the rows; the rows used
    // longest ago leave it first when it is full.
    void theCacheIsBounded()
    {
        RecordingMaker recording;
        const qint64 perThumbnail = Box.width() * Box.height() * 4 + 256;
        ThumbnailSource source(Box, 3 * perThumbnail, recording.maker());
        const QStringList paths = { u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s };
        for (const QString& path : paths) {
            source.request({ path });
            QVERIFY(allReady(source, { path }));
        }
        QVERIFY(!source.find(u"a"_s));
        QVERIFY(!source.find(u"b"_s));
        QVERIFY(source.find(u"e"_s));

        source.request(paths.mid(2));
        source.request({ u"a"_s });
        QVERIFY(allReady(source, { u"a"_s }));
        QCOMPARE(recording.made(), paths + QStringList{ u"a"_s });
    }
};

QTEST_MAIN(TestThumbnails)
#include "tst_thumbnails.moc"
