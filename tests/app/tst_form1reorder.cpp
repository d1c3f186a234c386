#include <QtTest>

#include <QPushButton>
#include <QScrollBar>

#include "app/form1.h"
#include "app/picturelistview.h"
#include "picturelist/reorder.h"
#include "windowfixture.h"

using namespace Qt::StringLiterals;

namespace {

// A shown window, with the moves a user makes on its list; twice as tall as
// at the start, so that a screenful of rows with thumbnails fits.
class Fixture : public WindowFixture
{
public:
    Fixture()
    {
        window->resize(window->width(), 2 * window->height());
        window->show();
    }

    PictureListView* view() { return Form1Controls::listView(*window); }
    QWidget* viewport() { return view()->viewport(); }

    void fill(const QString& texts)
    {
        for (const QString& text : texts.split(u',', Qt::SkipEmptyParts))
            list().AppendPath(text);
    }
    QString texts() const { return Form1Controls::pictureList(*window).texts().join(u','); }

    // The middle of the row of an entry, in the list's mouse coordinates.
    QPoint rowCentre(int position)
    {
        return view()->visualRect(list().index(position - 1)).center();
    }

    // What the list receives from the window system while the user drags.
    void press(const QPoint& at) { QTest::mousePress(viewport(), Qt::LeftButton, {}, at); }
    void release(const QPoint& at) { QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at); }
    void moveHeld(const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove,
                         at,
                         viewport()->mapToGlobal(at),
                         Qt::NoButton,
                         Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
    }
};

} // namespace

class TestForm1Reorder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moveButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedSelected");

        // The buttons reach the move rules (tst_reorder tests the rules).
        QTest::newRow("Move Up on the third of four") << 3 << 3 << u"A,C,B,D"_s << 2;
        QTest::newRow("Move Down on the third of four") << 5 << 3 << u"A,B,D,C"_s << 4;
    }

    // The moved text stays selected and the keyboard focus is back in the list.
    void moveButtons()
    {
        QFETCH(int, button);
        QFETCH(int, selected);
        Fixture f;
        f.fill(u"A,B,C,D"_s);
        if (selected > 0)
            f.list().SelectAt(selected);

        QTest::mouseClick(Form1Controls::pushButton(*f.window, button), Qt::LeftButton);

        QTEST(f.texts(), "expected");
        QTEST(f.list().SelectedIndex(), "expectedSelected");
        QCOMPARE(f.window->focusWidget(), f.view());
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void moveButtonsDoNothingWhileBusy()
    {
        Fixture f;
        f.fill(u"A,B,C"_s);
        f.list().SelectAt(2);
        f.window->SetMousePointer(BusyPointer);
        QTest::mouseClick(Form1Controls::pushButton(*f.window, 3), Qt::LeftButton);
        QTest::mouseClick(Form1Controls::pushButton(*f.window, 5), Qt::LeftButton);
        QCOMPARE(f.texts(), u"A,B,C"_s);
        QCOMPARE(f.list().SelectedIndex(), 2);
    }

    // The moved entry is kept in view in a list longer than the window.
    void moveDownKeepsTheMovedEntryInView()
    {
        Fixture f;
        for (int i = 1; i <= 60; ++i)
            f.list().AppendPath(u"picture %1"_s.arg(i, 2, 10, QLatin1Char('0')));
        f.list().SelectAt(1);
        f.view()->scrollToBottom();
        QTest::mouseClick(Form1Controls::pushButton(*f.window, 5), Qt::LeftButton);
        QCOMPARE(f.list().TextAt(2), u"picture 01"_s);
        QVERIFY(f.viewport()->rect().contains(f.rowCentre(2)));
    }

    void draggingWithTheMouse_data()
    {
        QTest::addColumn<QString>("entries");
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedSelected");

        // The mouse reaches the drag rules both ways (tst_reorder tests the
        // rules: jumps, equal texts, the empty area).
        const QString five = u"A,B,C,D,E"_s;
        QTest::newRow("slow drag down carries A past B and C to D")
          << five << 1 << QList<int>{ 2, 3, 4 } << u"B,C,D,A,E"_s << 4;
        QTest::newRow("slow drag up carries E to B")
          << five << 5 << QList<int>{ 4, 3, 2 } << u"A,E,B,C,D"_s << 2;
    }

    // Press on an entry, move with the button held, release: the texts are
    // exchanged on the way, and no platform drag-and-drop starts.
    void draggingWithTheMouse()
    {
        QFETCH(QString, entries);
        QFETCH(int, from);
        QFETCH(QList<int>, path);
        Fixture f;
        f.fill(entries);

        f.press(f.rowCentre(from));
        QCOMPARE(f.list().SelectedIndex(), from);
        QVERIFY(!f.view()->dragEnabled());
        for (int position : path)
            f.moveHeld(f.rowCentre(position));
        f.release(f.rowCentre(path.last()));

        QTEST(f.texts(), "expected");
        QTEST(f.list().SelectedIndex(), "expectedSelected");
    }

    // A press on the empty area below the rows, after an earlier click on B,
    // drags B.
    void dragFromTheEmptyAreaMovesTheLastClickedEntry()
    {
        Fixture f;
        f.fill(u"A,B,C,D,E"_s);
        f.press(f.rowCentre(2));
        f.release(f.rowCentre(2));
        const QPoint below(20, f.viewport()->height() - 3);
        QCOMPARE(f.view()->HitTest(below), 0);
        f.press(below);
        f.moveHeld(f.rowCentre(4));
        f.release(f.rowCentre(4));
        QCOMPARE(f.texts(), u"A,D,C,B,E"_s);
    }

    void dragAfterTheDraggedEntryWasDeletedExchangesNothing()
    {
        Fixture f;
        f.fill(u"A,B,C,D"_s);
        f.press(f.rowCentre(2));
        f.release(f.rowCentre(2));
        f.view()->setFocus();
        QTest::keyClick(f.view(), Qt::Key_Delete);
        QCOMPARE(f.texts(), u"A,C,D"_s);
        const QPoint below(20, f.viewport()->height() - 3);
        f.press(below);
        f.moveHeld(f.rowCentre(1));
        f.moveHeld(f.rowCentre(3));
        f.release(f.rowCentre(3));
        QCOMPARE(f.texts(), u"A,C,D"_s);
    }

    void dragPointer_data()
    {
        QTest::addColumn<bool>("withCursorFile");
        QTest::addColumn<Qt::CursorShape>("dragShape");
        QTest::newRow("drag.ico beside the program is the drag cursor") << true << Qt::BitmapCursor;
        QTest::newRow("without drag.ico a closed hand shows") << false << Qt::ClosedHandCursor;
    }

    // The drag cursor shows from the item click on; the arrow when the
    // button goes up.
    void dragPointer()
    {
        QFETCH(bool, withCursorFile);
        Fixture f;
        if (withCursorFile) {
            QImage picture(32, 32, QImage::Format_ARGB32);
            picture.fill(Qt::blue);
            QVERIFY(picture.save(f.dir.filePath(u"drag.ico"_s), "ICO"));
        }
        f.fill(u"A,B"_s);
        f.press(f.rowCentre(1));
        QTEST(f.viewport()->cursor().shape(), "dragShape");
        f.release(f.rowCentre(1));
        QCOMPARE(f.viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    void scrollWhileDragging_data()
    {
        QTest::addColumn<bool>("towardsBottom");
        QTest::addColumn<bool>("inBand");
        QTest::newRow("exchange in the bottom row scrolls the next row into view") << true << true;
        QTest::newRow("exchange in the top row scrolls the row above into view") << false << true;
        QTest::newRow("exchange one row in from the bottom does not scroll") << true << false;
        QTest::newRow("exchange one row in from the top does not scroll") << false << false;
    }

    // The list scrolls at an exchange when the pointer is within one row's
    // height of the top or bottom edge of its visible area, wherever the
    // window stands on the screen, and then only as far as the row beyond.
    void scrollWhileDragging()
    {
        QFETCH(bool, towardsBottom);
        QFETCH(bool, inBand);
        Fixture f;
        for (int i = 1; i <= 60; ++i)
            f.list().AppendPath(u"picture %1"_s.arg(i));
        QScrollBar* bar = f.view()->verticalScrollBar();
        f.view()->doItemsLayout();
        bar->setValue(20);
        const QRect area = f.viewport()->rect();
        const int firstVisible = f.view()->HitTest(QPoint(5, 0));
        const int lastVisible = f.view()->HitTest(QPoint(5, area.height() - 1));
        QVERIFY2(firstVisible > 1 && lastVisible > firstVisible + 4 && lastVisible < 60,
                 qPrintable(u"rows %1 to %2 visible"_s.arg(firstVisible).arg(lastVisible)));

        // In the band: the edge row at its very edge. Outside: the next row in,
        // at its side away from the edge, more than a row's height from it.
        int target = 0;
        QPoint pointer;
        if (towardsBottom) {
            target = inBand ? lastVisible : lastVisible - 1;
            pointer = inBand ? QPoint(5, area.height() - 1)
                             : QPoint(5, f.view()->visualRect(f.list().index(target - 1)).top());
        } else {
            target = inBand ? firstVisible : firstVisible + 1;
            pointer = inBand ? QPoint(5, 0)
                             : QPoint(5, f.view()->visualRect(f.list().index(target - 1)).bottom());
        }
        QCOMPARE(f.view()->HitTest(pointer), target);
        const int start = towardsBottom ? target - 2 : target + 2;
        const int beyond = towardsBottom ? target + 1 : target - 1;
        const int before = bar->value();

        f.press(f.rowCentre(start));
        QCOMPARE(bar->value(), before);
        f.moveHeld(pointer);
        f.release(pointer);

        QCOMPARE(f.list().TextAt(target), u"picture %1"_s.arg(start));
        if (inBand) {
            QCOMPARE(bar->value() > before, towardsBottom);
            QVERIFY(bar->value() != before);
            QVERIFY(area.contains(f.view()->visualRect(f.list().index(beyond - 1))));
        } else {
            QCOMPARE(bar->value(), before);
        }
    }
};

QTEST_MAIN(TestForm1Reorder)
#include "tst_form1reorder.moc"
