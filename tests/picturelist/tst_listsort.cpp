#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "picturelist/listsort.h"
#include "picturelist/picturelist.h"
#include "testpictures.h"

using namespace Qt::StringLiterals;

namespace {

// The window as the sorting commands see it, recording what they do to it.
class RecordingHost : public ListSort::Host
{
public:
    int pointer() const override { return pointerValue; }
    void setPointer(int value) override
    {
        pointerValue = value;
        pointers.append(value);
    }
    void showProgress(int percent, const QString& text) override
    {
        percents.append(percent);
        texts.append(text);
    }
    void endProgress() override { ++progressEnds; }
    void EnsureVisible(int position) override { shown.append(position); }

    int pointerValue = DefaultPointer;
    QList<int> pointers;
    QList<int> percents;
    QStringList texts;
    int progressEnds = 0;
    QList<int> shown;
};

// Picture files named after what they hold, in a folder of their own.
class Pictures
{
public:
    // A JPEG with the camera's date (and sub-seconds) in its EXIF block.
    void camera(const QString& name, const QByteArray& taken, const QByteArray& subSeconds = {})
    {
        CameraFields fields;
        fields.dateTimeOriginal = taken;
        fields.subSecTimeOriginal = subSeconds;
        QVERIFY(WriteFileBytes(path(name), CameraJpeg(Filled(8, 8, Qt::gray), fields)));
    }
    // A file without EXIF, last modified at local time `modified`.
    void plain(const QString& name, const QDateTime& modified)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a camera's file");
        QVERIFY(file.flush()); // else closing writes and touches the time again
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList paths(const QStringList& names) const
    {
        QStringList result;
        for (const QString& name : names)
            result.append(path(name));
        return result;
    }
    QString names(const QStringList& paths) const
    {
        QStringList result;
        for (const QString& text : paths)
            result.append(text.mid(m_dir.path().size() + 1));
        return result.join(u',');
    }

private:
    QTemporaryDir m_dir;
};

// The files the date rows share: two taken at the same second, one a second
// and a half later in a burst of two, one without EXIF in between.
void makeDatedPictures(Pictures& pictures)
{
    pictures.camera(u"b10.jpg"_s, "2021:05:01 09:00:00");
    pictures.camera(u"b2.jpg"_s, "2021:05:01 09:00:00");
    pictures.camera(u"a.jpg"_s, "2021:05:01 10:00:00");
    pictures.camera(u"burst1.jpg"_s, "2021:05:01 11:00:00", "50");
    pictures.camera(u"burst2.jpg"_s, "2021:05:01 11:00:00", "20");
    pictures.plain(u"copied.jpg"_s, QDateTime(QDate(2021, 5, 1), QTime(9, 30), Qt::LocalTime));
    pictures.plain(u"old.txt"_s, QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::LocalTime));
}

void fill(PictureList& list, const QStringList& texts)
{
    for (const QString& text : texts)
        list.AppendPath(text);
}

// Runs the command and waits for a sort to put its order in place.
void run(ListSort& sort, const QString& command)
{
    if (command == u"reverse")
        return sort.ReverseOrder();
    QSignalSpy sorted(&sort, &ListSort::sorted);
    if (command == u"name")
        sort.SortByName();
    else
        sort.SortByDateTaken();
    QVERIFY(sorted.wait(10000));
}

} // namespace

class TestListSort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void order_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("expected");

        QTest::newRow("by name: numbers by value, letters without regard to case")
          << u"name"_s << u"img10.jpg,Img2.jpg,img1.jpg"_s << u"img1.jpg,Img2.jpg,img10.jpg"_s;
        QTest::newRow("by name: each folder's pictures together, Day 2 before Day 10")
          << u"name"_s << u"Day 10/a.jpg,Day 2/b.jpg,Day 1/z.jpg,Day 2/a.jpg"_s
          << u"Day 1/z.jpg,Day 2/a.jpg,Day 2/b.jpg,Day 10/a.jpg"_s;
        QTest::newRow("by name: duplicates stay together")
          << u"name"_s << u"b.jpg,a.jpg,b.jpg,a.jpg"_s << u"a.jpg,a.jpg,b.jpg,b.jpg"_s;
        QTest::newRow("by date: the camera's date, oldest first")
          << u"date"_s << u"a.jpg,burst1.jpg,b2.jpg"_s << u"b2.jpg,a.jpg,burst1.jpg"_s;
        QTest::newRow("by date: equal dates in name order")
          << u"date"_s << u"b10.jpg,a.jpg,b2.jpg"_s << u"b2.jpg,b10.jpg,a.jpg"_s;
        QTest::newRow("by date: sub-seconds order a burst")
          << u"date"_s << u"burst1.jpg,burst2.jpg"_s << u"burst2.jpg,burst1.jpg"_s;
        QTest::newRow("by date: without EXIF the modification time counts")
          << u"date"_s << u"a.jpg,copied.jpg,b2.jpg,old.txt"_s
          << u"old.txt,b2.jpg,copied.jpg,a.jpg"_s;
        QTest::newRow("by date: files that cannot be read last, in name order")
          << u"date"_s << u"gone10.jpg,a.jpg,gone2.jpg"_s << u"a.jpg,gone2.jpg,gone10.jpg"_s;
        QTest::newRow("by date: the same file twice stays together")
          << u"date"_s << u"a.jpg,b2.jpg,a.jpg"_s << u"b2.jpg,a.jpg,a.jpg"_s;
        QTest::newRow("reverse: the last first")
          << u"reverse"_s << u"c.jpg,a.jpg,b.jpg"_s << u"b.jpg,a.jpg,c.jpg"_s;
    }

    void order()
    {
        QFETCH(QString, command);
        QFETCH(QString, entries);
        Pictures pictures;
        makeDatedPictures(pictures);
        PictureList list;
        QAbstractItemModelTester tester(&list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(list, pictures.paths(entries.split(u',')));
        RecordingHost host;
        ListSort sort(list, host);

        run(sort, command);

        QTEST(pictures.names(list.texts()), "expected");
        QCOMPARE(host.pointerValue, DefaultPointer);
    }

    void selectedEntryStaysSelected_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("sort by name") << u"name"_s;
        QTest::newRow("sort by date taken") << u"date"_s;
        QTest::newRow("reverse order") << u"reverse"_s;
    }

    // The selected entry keeps its selection at its new place, which the
    // list scrolls to.
    void selectedEntryStaysSelected()
    {
        QFETCH(QString, command);
        Pictures pictures;
        makeDatedPictures(pictures);
        PictureList list;
        fill(list, pictures.paths({ u"a.jpg"_s, u"copied.jpg"_s, u"b2.jpg"_s, u"old.txt"_s }));
        list.SelectAt(2);
        const PictureList::EntryId selected = list.IdAt(2);
        RecordingHost host;
        ListSort sort(list, host);

        run(sort, command);

        // Each command takes copied.jpg to the third place.
        QCOMPARE(list.SelectedIndex(), 3);
        QCOMPARE(list.IdAt(3), selected);
        QCOMPARE(list.TextAt(3), pictures.path(u"copied.jpg"_s));
        QCOMPARE(host.shown, QList<int>{ 3 });
    }

    void keptOutWhileBusy_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("sort by name") << u"name"_s;
        QTest::newRow("sort by date taken") << u"date"_s;
        QTest::newRow("reverse order") << u"reverse"_s;
    }

    void keptOutWhileBusy()
    {
        QFETCH(QString, command);
        PictureList list;
        fill(list, { u"c"_s, u"a"_s, u"b"_s });
        RecordingHost host;
        host.pointerValue = BusyPointer;
        ListSort sort(list, host);
        QSignalSpy sorted(&sort, &ListSort::sorted);

        if (command == u"name")
            sort.SortByName();
        else if (command == u"date")
            sort.SortByDateTaken();
        else
            sort.ReverseOrder();

        QVERIFY(!sort.isSorting());
        QTest::qWait(50);
        QCOMPARE(sorted.count(), 0);
        QCOMPARE(list.texts().join(u','), u"c,a,b"_s);
        QVERIFY(host.pointers.isEmpty());
        QVERIFY(host.texts.isEmpty());
    }

    // While it reads, a sort shows the busy pointer and its progress; both
    // go back when its order is in place.
    void sortShowsBusyPointerAndProgress()
    {
        Pictures pictures;
        makeDatedPictures(pictures);
        PictureList list;
        fill(list, pictures.paths({ u"a.jpg"_s, u"b2.jpg"_s, u"old.txt"_s }));
        RecordingHost host;
        ListSort sort(list, host);
        QSignalSpy sorted(&sort, &ListSort::sorted);

        sort.SortByDateTaken();
        QCOMPARE(host.pointerValue, BusyPointer);
        QVERIFY(sort.isSorting());
        // Move Up and the other list commands are kept out meanwhile.
        sort.ReverseOrder();
        QVERIFY(sorted.wait(10000));

        QCOMPARE(host.pointers, (QList<int>{ BusyPointer, DefaultPointer }));
        QCOMPARE(host.texts.first(), u"Sorting by date taken: 0 of 3"_s);
        QCOMPARE(host.progressEnds, 1);
        QCOMPARE(pictures.names(list.texts()), u"old.txt,b2.jpg,a.jpg"_s);
    }

    // The list is not kept out while a sort reads: entries added meanwhile
    // go last, an entry dragged to another text goes where that text belongs.
    void changesDuringTheSortAreKept()
    {
        Pictures pictures;
        makeDatedPictures(pictures);
        PictureList list;
        fill(list, pictures.paths({ u"a.jpg"_s, u"b2.jpg"_s, u"old.txt"_s }));
        RecordingHost host;
        ListSort sort(list, host);
        QSignalSpy sorted(&sort, &ListSort::sorted);

        sort.SortByDateTaken();
        list.AppendPath(pictures.path(u"dropped.jpg"_s));
        list.SetTextAt(1, pictures.path(u"old.txt"_s));
        list.SetTextAt(3, pictures.path(u"a.jpg"_s));
        list.AppendPath(pictures.path(u"b10.jpg"_s));
        QVERIFY(sorted.wait(10000));

        QCOMPARE(pictures.names(list.texts()), u"old.txt,b2.jpg,a.jpg,dropped.jpg,b10.jpg"_s);
    }

    void nothingToSort_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("an empty list") << QStringList();
        QTest::newRow("one entry") << QStringList{ u"a"_s };
    }

    void nothingToSort()
    {
        QFETCH(QStringList, entries);
        PictureList list;
        fill(list, entries);
        RecordingHost host;
        ListSort sort(list, host);
        sort.SortByDateTaken();
        sort.SortByName();
        sort.ReverseOrder();
        QVERIFY(!sort.isSorting());
        QVERIFY(host.pointers.isEmpty());
        QCOMPARE(list.texts(), entries);
    }

    // Ending the window in the middle of a sort stops it; the list is left.
    void destroyedWhileSorting()
    {
        PictureList list;
        for (int i = 0; i < 2000; ++i)
            list.AppendPath(u"/nowhere/%1.jpg"_s.arg(2000 - i));
        RecordingHost host;
        {
            ListSort sort(list, host);
            sort.SortByDateTaken();
            QVERIFY(sort.isSorting());
        }
        QCoreApplication::processEvents();
        QCOMPARE(list.TextAt(1), u"/nowhere/2000.jpg"_s);
    }
};

QTEST_MAIN(TestListSort)
#include "tst_listsort.moc"
