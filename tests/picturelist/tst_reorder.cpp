/*
 * Checks Reorder, which moves the selected entry of a PictureList with the Move Up and Move Down
 * commands and by dragging it with the mouse. FakeView plays the part of the list window: it
 * records each EnsureVisible and SetFocus call and the pointer shown, and maps points to positions
 * through its own scroll state. This lets drag scripts and edge scrolling be replayed without a
 * window. Each Reorder gets a callable that says whether the busy pointer is on; the move buttons
 * heed it, while dragging ignores it. Failures inside a button command are reported through a
 * StepGuard into ScriptedDialogs, whose message texts the tests compare.
 */
#include <QtTest>

#include "core/errorreport.h"
#include "core/stepguard.h"
#include "picturelist/picturelist.h"
#include "picturelist/reorder.h"
#include "picturelist/reorderview.h"
#include "platform/failure.h"
#include "scripteddialogs.h"

using namespace Qt::StringLiterals;

namespace {

// A list view of fixed rows that scrolls like the real one: EnsureVisible
// moves the first visible row just enough, and HitTest maps a point through it.
class FakeView : public ReorderView
{
public:
    // Five rows of 20 pixels make a visible area 100 pixels high; the edge-scrolling rows are
    // built on these numbers.
    static constexpr int RowHeight = 20;
    static constexpr int VisibleRows = 5;

    // Keeps a reference to the list so that HitTest can be bounded by its count; the list must
    // outlive the view.
    explicit FakeView(const PictureList& list) : m_list(list) {}

    void EnsureVisible(int position) override
    {
        // The throw comes before recording, so a failing call leaves nothing in ensured.
        if (failEnsureVisible)
            throw Failure(QStringLiteral("The list cannot scroll"));
        ensured.append(position);
        // topRow counts the rows scrolled past, so the first visible position is topRow + 1. A
        // position at or above topRow becomes the first visible one, and a position below the last
        // visible one becomes the last visible one. With topRow 5, EnsureVisible(11) sets topRow
        // to 6, and EnsureVisible(5) sets it to 4.
        if (position <= topRow)
            topRow = position - 1;
        else if (position > topRow + VisibleRows)
            topRow = position - VisibleRows;
    }
    void SetFocus() override { ++focusCount; }
    int HitTest(const QPoint& point) const override
    {
        // Points outside the 100-pixel visible area hit nothing, whatever the list holds.
        if (point.y() < 0 || point.y() >= visibleHeight())
            return 0;
        // With topRow 5, y 90 gives 5 + 4 + 1 = 10; a position past the last entry also gives 0.
        const int position = topRow + point.y() / RowHeight + 1;
        return position <= m_list.Count() ? position : 0;
    }
    int visibleHeight() const override { return VisibleRows * RowHeight; }
    int rowHeight() const override { return RowHeight; }
    void showDragPointer() override { pointer = QStringLiteral("drag"); }
    void showArrowPointer() override { pointer = QStringLiteral("arrow"); }
    void setAutomaticDragOff() override { automaticDragOff = true; }

    // The middle of a visible row, in the list's mouse coordinates.
    QPoint pointOnRow(int position) const
    {
        // This is the inverse of HitTest: with topRow 0, position 3 gives y 50, which HitTest maps
        // back to 3.
        return { 40, (position - topRow - 1) * RowHeight + RowHeight / 2 };
    }

    int topRow = 0;
    QList<int> ensured;
    int focusCount = 0;
    QString pointer;
    bool automaticDragOff = false;
    bool failEnsureVisible = false;

private:
    const PictureList& m_list;
};

// Joins the numbers with commas, giving an empty string for none, in the form the data rows use
// for their expected ensured lists.
QString joined(const QList<int>& numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts.append(QString::number(number));
    return texts.join(u',');
}

} // namespace

class TestReorder : public QObject
{
    Q_OBJECT

private:
    static void fill(PictureList& list, const QString& texts)
    {
        // Skipping empty parts lets an empty string give an empty list.
        for (const QString& text : texts.split(u',', Qt::SkipEmptyParts))
            list.AppendPath(text);
    }

    // Runs a script of the list's events. Steps:
    //   click:N   the user clicks entry N (it becomes selected, then item click)
    //   down      a mouse button goes down (anywhere in the list)
    //   move:N    the pointer moves onto the middle of entry N
    //   moveOff   the pointer moves below the last entry
    //   up        the button goes up
    //   delete:N  entry N leaves the list
    //   moveDown  the "Move Down" button
    static void play(Reorder& reorder,
                     PictureList& list,
                     FakeView& view,
                     ScriptedDialogs& dialogs,
                     const QStringList& script)
    {
        for (const QString& step : script) {
            const QString verb = step.section(u':', 0, 0);
            // A step without a number, such as up, gets n = 0 from the empty section.
            const int n = step.section(u':', 1, 1).toInt();
            if (verb == u"click") {
                list.SelectAt(n);
                reorder.MouseDown();
                reorder.ItemClick();
            } else if (verb == u"down") {
                reorder.MouseDown();
            } else if (verb == u"move") {
                reorder.MouseMove(view.pointOnRow(n));
            } else if (verb == u"moveOff") {
                // Count * 20 + 5 lies below the last entry; with five entries that is 105, outside
                // the visible area, so HitTest gives 0.
                reorder.MouseMove({ 40, list.Count() * FakeView::RowHeight + 5 });
            } else if (verb == u"up") {
                reorder.MouseUp();
            } else if (verb == u"delete") {
                list.RemoveAt(n);
            } else if (verb == u"moveDown") {
                // The guard carries the Move Down button's procedure path, which the moveButtons
                // test also uses for down.
                StepGuard guard(dialogs, ProcedurePath::PushButton5_Click);
                reorder.MoveDown(guard);
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
            }
        }
    }

private Q_SLOTS:
    void moveButtons_data()
    {
        QTest::addColumn<QString>("entries");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedSelected");
        // ensured is the comma-joined list of EnsureVisible positions, and focus is the number of
        // SetFocus calls.
        QTest::addColumn<QString>("ensured");
        QTest::addColumn<int>("focus");

        // C at 3 moves up: C and B swap, the selection follows to 2, and the view is asked to show
        // 2.
        QTest::newRow("move up swaps with the upper neighbour")
          << u"A,B,C,D"_s << 3 << true << false << u"A,C,B,D"_s << 2 << u"2"_s << 1;
        QTest::newRow("move down swaps with the lower neighbour")
          << u"A,B,C,D"_s << 3 << false << false << u"A,B,D,C"_s << 4 << u"4"_s << 1;
        QTest::newRow("move down on the next-to-last puts it at the end")
          << u"A,B,C"_s << 2 << false << false << u"A,C,B"_s << 3 << u"3"_s << 1;
        QTest::newRow("move up on the second makes it first")
          << u"A,B,C"_s << 2 << true << false << u"B,A,C"_s << 1 << u"1"_s << 1;
        // At either end, or with no selection, nothing moves, but the list still gets the focus
        // once.
        QTest::newRow("move up on the first only focuses the list")
          << u"A,B,C"_s << 1 << true << false << u"A,B,C"_s << 1 << u""_s << 1;
        QTest::newRow("move down on the last only focuses the list")
          << u"A,B,C"_s << 3 << false << false << u"A,B,C"_s << 3 << u""_s << 1;
        QTest::newRow("move up without a selection only focuses the list")
          << u"A,B,C"_s << 0 << true << false << u"A,B,C"_s << 0 << u""_s << 1;
        QTest::newRow("move down without a selection only focuses the list")
          << u"A,B,C"_s << 0 << false << false << u"A,B,C"_s << 0 << u""_s << 1;
        // An empty list or the busy pointer stops the command before it even focuses the list.
        QTest::newRow("move up on an empty list does nothing at all")
          << u""_s << 0 << true << false << u""_s << 0 << u""_s << 0;
        QTest::newRow("move down on an empty list does nothing at all")
          << u""_s << 0 << false << false << u""_s << 0 << u""_s << 0;
        QTest::newRow("move up while busy does nothing at all")
          << u"A,B,C"_s << 2 << true << true << u"A,B,C"_s << 2 << u""_s << 0;
        QTest::newRow("move down while busy does nothing at all")
          << u"A,B,C"_s << 2 << false << true << u"A,B,C"_s << 2 << u""_s << 0;
        // The texts look unchanged, but the selected entry, the second B, is now at 2.
        QTest::newRow("move up moves one of two equal texts")
          << u"A,B,B"_s << 3 << true << false << u"A,B,B"_s << 2 << u"2"_s << 1;
    }

    void moveButtons()
    {
        QFETCH(QString, entries);
        QFETCH(int, selected);
        QFETCH(bool, up);
        QFETCH(bool, busy);

        PictureList list;
        fill(list, entries);
        if (selected > 0)
            list.SelectAt(selected);
        FakeView view(list);
        ScriptedDialogs dialogs;
        // The callable reports whether the busy pointer is on.
        Reorder reorder(list, view, [busy] { return busy; });
        StepGuard guard(dialogs,
                        up ? ProcedurePath::PushButton3_Click : ProcedurePath::PushButton5_Click);
        if (up)
            reorder.MoveUp(guard);
        else
            reorder.MoveDown(guard);

        QTEST(list.texts().join(u','), "expected");
        QTEST(list.SelectedIndex(), "expectedSelected");
        QTEST(joined(view.ensured), "ensured");
        QTEST(view.focusCount, "focus");
        // None of these rows shows a dialog.
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A failing step is reported with the command's path and step number, and
    // the command goes on: the list still gets the focus.
    void moveButtonFailureIsReportedAndTheCommandGoesOn_data()
    {
        QTest::addColumn<bool>("up");
        QTest::newRow("move up") << true;
        QTest::newRow("move down") << false;
    }

    void moveButtonFailureIsReportedAndTheCommandGoesOn()
    {
        QFETCH(bool, up);
        PictureList list;
        fill(list, QStringLiteral("A,B,C"));
        // Up starts from C at 3 and down from B at 2, so both end as A,C,B.
        list.SelectAt(up ? 3 : 2);
        FakeView view(list);
        // EnsureVisible throws after the exchange, so the list keeps the new order and ensured
        // stays empty.
        view.failEnsureVisible = true;
        ScriptedDialogs dialogs;
        Reorder reorder(list, view, [] { return false; });
        const QStringView path =
          up ? ProcedurePath::PushButton3_Click : ProcedurePath::PushButton5_Click;
        StepGuard guard(dialogs, path);
        if (up)
            reorder.MoveUp(guard);
        else
            reorder.MoveDown(guard);

        // Up moved C above B, down moved B below C: the same list either way.
        QCOMPARE(list.texts().join(u','), u"A,C,B"_s);
        // The single message is built by ErrorReportText from the failure's text, the button's
        // path and the step number.
        QCOMPARE(
          dialogs.messageTexts(),
          QStringList{ ErrorReportText(QStringLiteral("The list cannot scroll"), path, 114) });
        QCOMPARE(view.focusCount, 1);
    }

    void dragging_data()
    {
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedSelected");
        // dragSource is the position Reorder would drag from next, or 0 for none.
        QTest::addColumn<int>("dragSource");

        const QString five = u"A,B,C,D,E"_s;
        // Each move exchanges the dragged entry with the row landed on. move:1 lands on A itself
        // and changes nothing; after that, A goes from 2 to 3 to 4 while B, C and D each move up
        // one place.
        QTest::newRow("slow drag down carries the text and shifts the rows passed")
          << five << u"click:1 move:1 move:2 move:3 move:4 up"_s << u"B,C,D,A,E"_s << 4 << 4;
        // Jumping from 1 to 4 swaps only A and D; B and C stay where they are.
        QTest::newRow("jump down exchanges only with the row landed on")
          << five << u"click:1 move:4 up"_s << u"D,B,C,A,E"_s << 4 << 4;
        QTest::newRow("slow drag up carries the text and shifts the rows passed")
          << five << u"click:5 move:4 move:3 move:2 up"_s << u"A,E,B,C,D"_s << 2 << 2;
        QTest::newRow("jump up exchanges only with the row landed on")
          << five << u"click:5 move:2 up"_s << u"A,E,C,D,B"_s << 2 << 2;
        // Landing on an equal text leaves the list, the selection and the drag source at 1.
        QTest::newRow("jump onto an equal text exchanges nothing")
          << u"A,B,A,C"_s << u"click:1 move:3"_s << u"A,B,A,C"_s << 1 << 1;
        // move:4 then swaps position 1 with 4, so C comes first and both A entries end at 3 and 4.
        QTest::newRow("moving on from an equal text exchanges with the next")
          << u"A,B,A,C"_s << u"click:1 move:3 move:4"_s << u"C,B,A,A"_s << 4 << 4;
        // down without a click keeps the source from the last click, 2, so B swaps with D.
        QTest::newRow("drag started on the empty area moves the last clicked entry")
          << five << u"click:2 up down move:4"_s << u"A,D,C,B,E"_s << 4 << 4;
        QTest::newRow("no exchange without a button held")
          << five << u"click:1 up move:3"_s << five << 1 << 1;
        // moveOff hits no row, so nothing changes and the source stays at 2.
        QTest::newRow("moving over the empty area exchanges nothing")
          << five << u"click:2 moveOff"_s << five << 2 << 2;
        // After the first drag A sits at 2, and the new drag swaps it with D at 4.
        QTest::newRow("a drag goes on from where the last one ended")
          << five << u"click:1 move:2 up down move:4"_s << u"B,D,C,A,E"_s << 4 << 4;
        // The source left with B, and so did the selection, so the later moves change nothing.
        QTest::newRow("after the dragged entry is removed dragging exchanges nothing")
          << u"A,B,C,D"_s << u"click:2 up delete:2 down move:1 move:3"_s << u"A,C,D"_s << 0 << 0;
        // C moves from 3 to 2 when A leaves, and the drag from 2 onto 1 swaps it with B.
        QTest::newRow("the drag source follows its entry past a removal above it")
          << u"A,B,C,D"_s << u"click:3 up delete:1 down move:1"_s << u"C,B,D"_s << 1 << 1;
        // Move Down takes B to 3 but leaves no drag source, so the later drag does nothing.
        QTest::newRow("a button move leaves no drag source")
          << u"A,B,C,D"_s << u"click:2 up moveDown down move:1"_s << u"A,C,B,D"_s << 3 << 0;
    }

    void dragging()
    {
        QFETCH(QString, entries);
        QFETCH(QString, script);
        PictureList list;
        fill(list, entries);
        FakeView view(list);
        ScriptedDialogs dialogs;
        Reorder reorder(list, view, [] { return false; });

        play(reorder, list, view, dialogs, script.split(u' '));

        QTEST(list.texts().join(u','), "expected");
        QTEST(list.SelectedIndex(), "expectedSelected");
        QTEST(reorder.dragSourcePosition(), "dragSource");
    }

    // Dragging does not look at the busy pointer.
    void draggingWorksWhileBusy()
    {
        PictureList list;
        fill(list, QStringLiteral("A,B,C"));
        FakeView view(list);
        ScriptedDialogs dialogs;
        // Here the busy callable always answers true.
        Reorder reorder(list, view, [] { return true; });
        play(reorder, list, view, dialogs, { u"click:1"_s, u"move:3"_s, u"up"_s });
        QCOMPARE(list.texts().join(u','), QStringLiteral("C,B,A"));
    }

    void pointersDuringADrag()
    {
        PictureList list;
        fill(list, QStringLiteral("A,B"));
        FakeView view(list);
        ScriptedDialogs dialogs;
        Reorder reorder(list, view, [] { return false; });

        // A click shows the drag pointer and turns the view's automatic dragging off.
        play(reorder, list, view, dialogs, { u"click:1"_s });
        QCOMPARE(view.pointer, QStringLiteral("drag"));
        QVERIFY(view.automaticDragOff);
        // The drag is on: a move exchanges.
        play(reorder, list, view, dialogs, { u"move:2"_s });
        QCOMPARE(list.texts().join(u','), QStringLiteral("B,A"));
        // Releasing the button shows the arrow again.
        play(reorder, list, view, dialogs, { u"up"_s });
        QCOMPARE(view.pointer, QStringLiteral("arrow"));
        // And off: a move leaves the list alone.
        play(reorder, list, view, dialogs, { u"move:1"_s });
        QCOMPARE(list.texts().join(u','), QStringLiteral("B,A"));
    }

    // Scrolling while dragging happens only at an exchange, one row beyond the
    // row landed on, when the pointer is within one row's height of the top or
    // bottom edge of the list's visible area (rows of 20, 100 visible).
    void scrollingAtTheEdges_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("topRow");
        QTest::addColumn<int>("source");
        // topRow is set before the drag, and pointerY is in the list's mouse coordinates.
        QTest::addColumn<int>("pointerY");
        QTest::addColumn<QString>("ensured");
        QTest::addColumn<int>("newTopRow");

        // With topRow 5, positions 6 to 10 are visible. y 10 lands on 6, so 8 and 6 swap and the
        // view is asked for 5, one row above, which makes topRow 4.
        QTest::newRow("exchange in the top row scrolls up one row")
          << 20 << 5 << 8 << 10 << u"5"_s << 4;
        QTest::newRow("exchange at the very top edge scrolls up")
          << 20 << 5 << 8 << 0 << u"5"_s << 4;
        // y 20 is just past the 20-pixel top band: 6 swaps with 7, but nothing scrolls.
        QTest::newRow("exchange just below the top band does not scroll")
          << 20 << 5 << 6 << 20 << u""_s << 5;
        // y 90 lands on 10, and asking for 11 moves topRow to 6.
        QTest::newRow("exchange in the bottom row scrolls down one row")
          << 20 << 5 << 7 << 90 << u"11"_s << 6;
        QTest::newRow("exchange at the lowest visible pixel scrolls down")
          << 20 << 5 << 7 << 99 << u"11"_s << 6;
        // y 79 is still row 9, above the bottom band that starts at 80.
        QTest::newRow("exchange just above the bottom band does not scroll")
          << 20 << 5 << 7 << 79 << u""_s << 5;
        QTest::newRow("exchange in the middle does not scroll") << 20 << 5 << 7 << 50 << u""_s << 5;
        // Landing on 1 from 3 leaves no position 0 to ask for, so nothing is ensured.
        QTest::newRow("the first entry in the top band has nothing above")
          << 20 << 0 << 3 << 10 << u""_s << 0;
        // With five entries, y 90 lands on 5 and there is no position 6.
        QTest::newRow("the last entry in the bottom band has nothing below")
          << 5 << 0 << 1 << 90 << u""_s << 0;
        // Source 6 and y 10 land on the dragged entry itself, so there is no exchange.
        QTest::newRow("no exchange no scroll: pointer on the dragged entry itself")
          << 20 << 5 << 6 << 10 << u""_s << 5;
    }

    void scrollingAtTheEdges()
    {
        QFETCH(int, count);
        QFETCH(int, topRow);
        QFETCH(int, source);
        QFETCH(int, pointerY);
        PictureList list;
        for (int i = 1; i <= count; ++i)
            list.AppendPath(QStringLiteral("picture %1").arg(i));
        FakeView view(list);
        view.topRow = topRow;
        Reorder reorder(list, view, [] { return false; });
        // This is the same sequence as a click:N step in play.
        list.SelectAt(source);
        reorder.MouseDown();
        reorder.ItemClick();

        reorder.MouseMove({ 40, pointerY });

        QTEST(joined(view.ensured), "ensured");
        QTEST(view.topRow, "newTopRow");
    }
};

QTEST_GUILESS_MAIN(TestReorder)
#include "tst_reorder.moc"
