#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

#include "app/picturelistview.h"
#include "picture/thumbnailmaker.h"
#include "picture/thumbnailsource.h"
#include "picturelist/picturelist.h"
#include "testpictures.h"

using namespace Qt::StringLiterals;

namespace {

const QSize Box(40, 30);

// The list view over a list of 60 pictures, with a thumbnail source whose
// maker records every file it is asked to make. Only the first three files
// exist: red camera pictures with an embedded thumbnail.
class Fixture
{
public:
    Fixture()
      : source(Box, 1 << 20, [this](const QString& path, const QSize& box) {
            {
                const QMutexLocker lock(&mutex);
                made.insert(path);
            }
            return MakeThumbnail(path, box);
        })
    {
        CameraFields fields;
        fields.thumbnail = Filled(160, 120, Qt::red);
        for (int i = 1; i <= 60; ++i) {
            const QString path = dir.filePath(u"IMG_%1.jpg"_s.arg(i, 2, 10, QLatin1Char('0')));
            if (i <= 3)
                WriteFileBytes(path, CameraJpeg(Filled(640, 480, Qt::gray), fields));
            list.AppendPath(path);
        }
        view.setPictureList(&list);
        view.setThumbnailSource(&source);
        view.resize(460, 200);
    }

    bool wasMade(int position)
    {
        const QMutexLocker lock(&mutex);
        return made.contains(list.TextAt(position));
    }
    // The colour in the middle of the row's thumbnail as the view paints it.
    QColor thumbnailColour(int position)
    {
        const QModelIndex index = list.index(position - 1);
        const QRect row = view.visualRect(index);
        const QImage painted = view.viewport()->grab().toImage();
        // The thumbnail sits at the row's left, centred in a box of Box's size.
        return painted.pixelColor(row.left() + 4 + Box.width() / 2, row.center().y());
    }
    int firstVisible() { return view.HitTest(QPoint(5, 1)); }
    int lastVisible() { return view.HitTest(QPoint(5, view.viewport()->height() - 2)); }

    QTemporaryDir dir;
    PictureList list;
    QMutex mutex;
    QSet<QString> made;
    ThumbnailSource source;
    PictureListView view;
};

bool isRed(const QColor& colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

} // namespace

class TestPictureListView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row in view gets its thumbnail; rows far from view are never decoded,
    // until they come into view.
    void visibleRowsGetThumbnailsHiddenOnesAreNeverMade()
    {
        Fixture f;
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QCOMPARE(f.firstVisible(), 1);
        const int last = f.lastVisible();
        QVERIFY(last >= 3 && last < 15);

        QTRY_VERIFY(isRed(f.thumbnailColour(1)));
        QTRY_VERIFY(isRed(f.thumbnailColour(3)));
        // The rows in view and the page after them are asked for; no more.
        QTRY_VERIFY(f.wasMade(last));
        QTest::qWait(100);
        for (int position = 1; position <= 60; ++position) {
            if (position <= last)
                QVERIFY(f.wasMade(position));
            else if (position > 2 * last + 1)
                QVERIFY2(!f.wasMade(position), qPrintable(u"row %1"_s.arg(position)));
        }

        f.view.scrollToBottom();
        QTRY_VERIFY(f.wasMade(60));
        QVERIFY(!f.wasMade(30));
    }

    // A file that cannot be read shows a plain placeholder, and no box.
    void unreadableFileShowsAPlaceholder()
    {
        Fixture f;
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        const int missing = 4; // the first file that does not exist
        QVERIFY(f.view.viewport()->rect().contains(f.view.visualRect(f.list.index(missing - 1))));
        QTRY_VERIFY(f.source.find(f.list.TextAt(missing)));
        QVERIFY(f.source.find(f.list.TextAt(missing))->image.isNull());
        QTRY_COMPARE(f.thumbnailColour(missing), QColor(228, 228, 228));
    }

    // With thumbnails off, rows are as tall as their text and nothing is made.
    void thumbnailsOff()
    {
        Fixture f;
        const int tall = f.view.sizeHintForRow(0);
        f.view.setThumbnailsShown(false);
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QVERIFY(f.view.visualRect(f.list.index(0)).height() < tall);
        QVERIFY(f.view.visualRect(f.list.index(0)).height() < Box.height());
        QTest::qWait(100);
        QVERIFY(!f.wasMade(1));

        f.view.setThumbnailsShown(true);
        QCOMPARE(f.view.visualRect(f.list.index(0)).height(), tall);
        QTRY_VERIFY(isRed(f.thumbnailColour(1)));
    }

    // The header shows the number of pictures at its right, and
    // accessibility tools read it as the list's description.
    void countOfPictures()
    {
        PictureList list;
        PictureListView view;
        view.setPictureList(&list);
        list.setHeaderText(u"Images"_s);
        auto* count = view.findChild<QLabel*>(u"PictureCount"_s);
        QVERIFY(count);
        QCOMPARE(count->text(), u"0 pictures"_s);
        list.AppendPath(u"a.jpg"_s);
        QCOMPARE(count->text(), u"1 picture"_s);
        list.AppendPaths({ u"b.jpg"_s, u"c.jpg"_s });
        QCOMPARE(count->text(), u"3 pictures"_s);
        QCOMPARE(view.accessibleDescription(), u"3 pictures"_s);
        list.RemoveAt(1);
        QCOMPARE(count->text(), u"2 pictures"_s);
        list.Clear();
        QCOMPARE(view.accessibleDescription(), u"0 pictures"_s);
        // The column keeps its title.
        QCOMPARE(list.headerData(0, Qt::Horizontal).toString(), u"Images"_s);

        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(count->parentWidget(), view.header());
        QCOMPARE(count->geometry().right(), view.header()->width() - 1);
    }
};

QTEST_MAIN(TestPictureListView)
#include "tst_picturelistview.moc"
