/*
 * Qt Test cases for the main window, each built on a fresh WindowFixture with its fake dialogs,
 * settings and file system. They check the controls' places, captions and fonts against a table,
 * the window's size limits and tab order, and how controls follow the window's edges when it
 * grows. Further cases cover the remembered check boxes, start-up with and without the skin and
 * cursor files, and removing or clearing list entries. The rest cover the pointer on hover,
 * loading the backend after the first paint, and ending the program on close.
 */
#include <QtTest>

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>

#include "app/form1.h"
#include "app/picturelistview.h"
#include "app/progressbar.h"
#include "picturelist/picturelist.h"
#include "windowfixture.h"
#include "wine.h"

using Fixture = WindowFixture;

class TestForm1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a control's object name, its caption and a rectangle that the test divides by
    // 15 to get pixels. For example, Frame1's 120, 3720, 7800, 1395 becomes (8, 248, 520, 93).
    void controlTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("twips");
        auto row = [](const char* name, const char* caption, int l, int t, int w, int h) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                                << QRect(l, t, w, h);
        };
        row("ListView1", "", 120, 120, 6840, 2535);
        row("Frame1", "Options", 120, 3720, 7800, 1395);
        // geometry() is relative to the parent widget. Integer division makes 240, 300, 3210, 255
        // into (16, 20, 214, 17).
        row("Option1", "Insert All Pictures Into First Slide", 240, 300, 3210, 255);
        row("Option2", "Insert 1 Picture Per Slide", 240, 650, 3210, 255);
        row("Option3", "Insert x Picture(s) Per Slide", 240, 1000, 3210, 255);
        row("Check1", "Fit large pictures to the slide", 4080, 300, 3600, 255);
        row("Check2", "Reduce photos to 220 ppi", 4080, 650, 3600, 255);
        row("Check3", "Caption pictures with their file names", 4080, 1000, 3600, 255);
        // 7080, 120, 840, 1200 becomes (472, 8, 56, 80). growingWindow expects x 772, which is the
        // 300 pixels of growth added.
        row("PushButton3", "Move Up", 7080, 120, 840, 1200);
        row("PushButton5", "Move Down", 7080, 1440, 840, 1200);
        row("ProgressBar1", "Progress Bar", 120, 5760, 7800, 405);
        row("PushButton1", "Add Image File(s)", 120, 2760, 3840, 405);
        row("PushButton4", "Add All Image Files In Folder", 4080, 2760, 3840, 405);
        row("PushButton2", "Start Inserting Images", 120, 5235, 7800, 405);
        row("PushButton6", "Clear List", 120, 3270, 3840, 405);
        row("PushButton7", "Load Sample/Example Files", 4080, 3270, 3840, 405);
    }

    void controlTable()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, twips);
        Fixture f;
        auto* widget = f.window->findChild<QWidget*>(name);
        QVERIFY(widget);
        // The division is integer division, so a value that is not a multiple of 15 is truncated
        // rather than rounded.
        QCOMPARE(widget->geometry(),
                 QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
        QString text;
        // The caption is read by widget kind: a button's text, a group box's title or the progress
        // bar's text. The list view matches none of these, so its text stays "", as its row
        // expects.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* frame = qobject_cast<QGroupBox*>(widget))
            text = frame->title();
        else if (auto* bar = qobject_cast<ProgressBar*>(widget))
            text = bar->text();
        QCOMPARE(text, caption);
        // Push buttons use 11.25 points and every other control 9, and all of them must be bold.
        const qreal points = name.startsWith(QLatin1String("PushButton")) ? 11.25 : 9;
        QCOMPARE(widget->font().pointSizeF(), points);
        QVERIFY(widget->font().bold());
    }

    void windowLayout()
    {
        Fixture f;
        QCOMPARE(f.window->size(), QSize(536, 421));
        // It opens at that size and can grow from there, never shrink.
        QCOMPARE(f.window->minimumSize(), QSize(536, 421));
        // Only the maximum is unbounded, so the window can grow in both directions.
        QCOMPARE(f.window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(Form1Controls::option(*f.window, 1)->isChecked());
        QCOMPARE(
          Form1Controls::listView(*f.window)->toolTip(),
          QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | line "
                         "to right and out of window to reveal full names."));
        // The controls that take the focus, in tab order (the progress bar never does).
        const QStringList expected = {
            QStringLiteral("ListView1"),   QStringLiteral("Option1"),
            QStringLiteral("Option2"),     QStringLiteral("Option3"),
            QStringLiteral("Check1"),      QStringLiteral("Check2"),
            QStringLiteral("Check3"),      QStringLiteral("PushButton3"),
            QStringLiteral("PushButton5"), QStringLiteral("PushButton1"),
            QStringLiteral("PushButton4"), QStringLiteral("PushButton2"),
            QStringLiteral("PushButton6"), QStringLiteral("PushButton7")
        };
        // The focus chain is circular, so the walk stops when it comes back to the list view.
        // Widgets not in expected are passed over, and the recorded order must match exactly.
        QStringList chain;
        QWidget* widget = Form1Controls::listView(*f.window);
        do {
            if (expected.contains(widget->objectName()))
                chain << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != Form1Controls::listView(*f.window));
        QCOMPARE(chain, expected);
    }

    void growingWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("grown");
        // Every row is the control's rectangle after the window grows from 536 × 421 to 836 × 621.
        auto row = [](const char* behaviour, const char* name, QRect grown) {
            QTest::newRow(behaviour) << QString::fromLatin1(name) << grown;
        };
        // Grown by 300 x 200 pixels from 536 x 421.
        row("the list takes the room", "ListView1", QRect(8, 8, 756, 369));
        row("Move Up keeps to the right edge", "PushButton3", QRect(772, 8, 56, 80));
        row("Move Down keeps to the right edge", "PushButton5", QRect(772, 96, 56, 80));
        // Designed (8, 184, 256, 27). The button moves down 200 and takes half of the extra width:
        // 256 + 150 = 406.
        row("the left buttons keep to the bottom and take half the width",
            "PushButton1",
            QRect(8, 384, 406, 27));
        row("Clear List with them", "PushButton6", QRect(8, 418, 406, 27));
        // Designed x 4080 / 15 = 272 moves right by 150 to 422, next to the left column's 150
        // extra.
        row("the right buttons keep to the bottom and take the other half",
            "PushButton4",
            QRect(422, 384, 406, 27));
        row("Load Sample/Example Files with them", "PushButton7", QRect(422, 418, 406, 27));
        // Designed (8, 248, 520, 93). The frame moves down 200 and widens by the full 300.
        row("the options keep to the bottom across the width", "Frame1", QRect(8, 448, 820, 93));
        // Frame children keep their designed rectangles, because only the frame itself moves.
        row("the options keep their place in the frame", "Option3", QRect(16, 66, 214, 17));
        row("Fit large pictures keeps its place in the frame", "Check1", QRect(272, 20, 240, 17));
        row("Reduce photos keeps its place in the frame", "Check2", QRect(272, 43, 240, 17));
        row("Caption pictures keeps its place in the frame", "Check3", QRect(272, 66, 240, 17));
        // Designed y 5235 / 15 = 349 becomes 549, and width 520 becomes 820.
        row("Start Inserting Images keeps to the bottom across the width",
            "PushButton2",
            QRect(8, 549, 820, 27));
        // Designed y 5760 / 15 = 384 becomes 584, following the same rule as Start Inserting
        // Images.
        row("the progress bar keeps to the bottom across the width",
            "ProgressBar1",
            QRect(8, 584, 820, 27));
    }

    // Growing the window moves and widens the controls with the edges they
    // belong to; back at its first size, every control is where it began.
    void growingWindow()
    {
        QFETCH(QString, name);
        QFETCH(QRect, grown);
        Fixture f;
        f.window->Form_Load();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        auto* widget = f.window->findChild<QWidget*>(name);
        QVERIFY(widget);
        // The designed rectangle is recorded after Form_Load and show, so the shrink-back below is
        // compared to the laid-out start.
        const QRect designed = widget->geometry();

        // 836 × 621 is the start size plus 300 × 200.
        f.window->resize(836, 621);
        QCOMPARE(widget->geometry(), grown);
        // The column of paths widens with the list.
        QCOMPARE(Form1Controls::listView(*f.window)->header()->sectionSize(0), 6500 / 15 + 300);

        // The minimum size clamps the request back to 536 × 421. Every control must then return to
        // its designed rectangle, so the edge rules undo exactly.
        f.window->resize(100, 100); // never smaller than at the start
        QCOMPARE(f.window->size(), QSize(536, 421));
        QCOMPARE(widget->geometry(), designed);
        QCOMPARE(Form1Controls::listView(*f.window)->header()->sectionSize(0), 6500 / 15);
    }

    void optionIsRemembered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        // Each row pairs a check box's object name with the settings key that stores its state.
        QTest::newRow("Fit large pictures to the slide") << u"Check1"_qs << u"FitToSlide"_qs;
        QTest::newRow("Caption pictures with their file names")
          << u"Check3"_qs << u"CaptionPictures"_qs;
    }

    // Off at the first start, and every change is remembered.
    void optionIsRemembered()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        Fixture f;
        QCheckBox* check = &Form1Controls::child<QCheckBox>(*f.window, name);
        QCOMPARE(check->parentWidget()->objectName(), QStringLiteral("Frame1"));
        QVERIFY(check->isEnabled());
        QVERIFY(!check->isChecked()); // off at the first start
        // The "unset" default proves the key was never written before the first click.
        QCOMPARE(f.settings.GetSetting(key, QStringLiteral("unset")), QStringLiteral("unset"));

        QTest::mouseClick(check, Qt::LeftButton);
        // The state is stored as the text "1" or "0".
        QCOMPARE(f.settings.GetSetting(key, QString()), QStringLiteral("1"));
        {
            // A second window on the same services must come up checked from the store. Its click
            // then turns the stored value to "0".
            Form1 next(f.services);
            QCheckBox* again = &Form1Controls::child<QCheckBox>(next, name);
            QVERIFY(again->isChecked());
            QTest::mouseClick(again, Qt::LeftButton);
        }
        QCOMPARE(f.settings.GetSetting(key, QString()), QStringLiteral("0"));
        // A third window must read that "0" and start unchecked.
        Form1 last(f.services);
        QVERIFY(!Form1Controls::child<QCheckBox>(last, name).isChecked());
    }

    // "Reduce photos to 220 ppi" counts only with the fit: it can be changed
    // only while the fit is on, is off at the first start and remembered.
    void reducePhotosFollowsTheFit()
    {
        Fixture f;
        auto reduceCheck = [](const Form1& window) {
            return window.findChild<QCheckBox*>(QStringLiteral("Check2"));
        };
        QCheckBox* reduce = reduceCheck(*f.window);
        QVERIFY(reduce);
        QCOMPARE(reduce->text(), QStringLiteral("Reduce photos to 220 ppi"));
        QVERIFY(!reduce->isChecked());
        // The fit is off at the first start, so Check2 starts disabled.
        QVERIFY(!reduce->isEnabled());
        QTest::mouseClick(Form1Controls::fitCheck(*f.window), Qt::LeftButton);
        QVERIFY(reduce->isEnabled());
        QTest::mouseClick(reduce, Qt::LeftButton);
        QCOMPARE(f.settings.GetSetting(QStringLiteral("ReducePhotos"), QString()),
                 QStringLiteral("1"));
        // Turning the fit off disables Check2 but keeps its tick, so the tick is what a later
        // window restores.
        QTest::mouseClick(Form1Controls::fitCheck(*f.window), Qt::LeftButton);
        QVERIFY(!reduce->isEnabled());
        QVERIFY(reduce->isChecked());

        // The fit was clicked on and off, so the new window shows Check2 ticked from
        // "ReducePhotos" but still disabled.
        Form1 next(f.services);
        QVERIFY(reduceCheck(next)->isChecked());
        QVERIFY(!reduceCheck(next)->isEnabled());
    }

    // With no skin or cursor file in the fixture's folder, start-up shows no dialog, leaves the
    // style sheet empty and paints the window and frame white.
    void startUpWithoutSkinOrCursor()
    {
        Fixture f;
        f.window->Form_Load();
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Varnello"));
        QCOMPARE(f.dialogs.applicationTitle(), QStringLiteral("Varnello"));
        QCOMPARE(f.list().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Images"));
        // The path column starts at 6500 / 15 = 433 pixels, the same value growingWindow returns
        // to.
        QCOMPARE(Form1Controls::listView(*f.window)->header()->sectionSize(0), 6500 / 15);
        QVERIFY(f.window->styleSheet().isEmpty());
        // Without the cursor file the hand is the system's pointing hand.
        f.window->SetMousePointer(99);
        QCOMPARE(f.window->cursor().shape(), Qt::PointingHandCursor);
        // Setting 0 puts the pointer back to normal before the colour checks.
        f.window->SetMousePointer(0);
        QCOMPARE(f.window->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(f.window->findChild<QGroupBox*>(QStringLiteral("Frame1"))
                   ->palette()
                   .color(QPalette::Window),
                 QColor(Qt::white));
        // A button hover still gives the hand pointer.
        if (RunningUnderWine())
            QSKIP("a synthetic mouse move gives no hover under Wine");
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTest::mouseMove(Form1Controls::pushButton(*f.window, 1));
        QCOMPARE(f.window->MousePointer(), 99);
        QCOMPARE(f.window->cursor().shape(), Qt::PointingHandCursor);
    }

    // The skin is a Qt style sheet in "x/o.cjs". HAND-M.CUR holds PNG data, yet the window still
    // turns it into a bitmap cursor.
    void startUpWithSkinAndCursor()
    {
        Fixture f;
        QVERIFY(QDir(f.dir.path()).mkpath(QStringLiteral("x")));
        QFile skin(f.dir.filePath(QStringLiteral("x/o.cjs")));
        QVERIFY(skin.open(QIODevice::WriteOnly));
        skin.write("QPushButton { color: rgb(1, 2, 3); }");
        skin.close();
        QImage hand(32, 32, QImage::Format_ARGB32);
        hand.fill(Qt::black);
        QVERIFY(hand.save(f.dir.filePath(QStringLiteral("HAND-M.CUR")), "PNG"));

        f.window->Form_Load();
        QVERIFY(f.dialogs.shown.isEmpty());
        // The hand is the cursor file's picture.
        f.window->SetMousePointer(99);
        QCOMPARE(f.window->cursor().shape(), Qt::BitmapCursor);
        QVERIFY(f.window->styleSheet().contains(QLatin1String("rgb(1, 2, 3)")));
        // With the skin, the window and the option backgrounds take the application palette's
        // button colour instead of white.
        const QColor face = QApplication::palette().color(QPalette::Button);
        QCOMPARE(f.window->palette().color(QPalette::Window), face);
        QCOMPARE(Form1Controls::option(*f.window, 3)->palette().color(QPalette::Window), face);
    }

    // Delete with any modifier removes the selected entry, while Backspace leaves the list as it
    // was.
    void removeSelected_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("remaining");
        QTest::newRow("Delete removes")
          << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << QStringLiteral("A,C");
        QTest::newRow("Shift+Delete removes")
          << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::ShiftModifier)
          << QStringLiteral("A,C");
        QTest::newRow("Ctrl+Delete removes")
          << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::ControlModifier)
          << QStringLiteral("A,C");
        QTest::newRow("Alt+Delete removes")
          << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::AltModifier) << QStringLiteral("A,C");
        QTest::newRow("Backspace does nothing")
          << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << QStringLiteral("A,B,C");
    }

    void removeSelected()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, remaining);
        Fixture f;
        f.fill({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
        // SelectAt counts from 1, so 2 selects "B", and its removal leaves "A,C".
        f.list().SelectAt(2);
        QTest::keyClick(Form1Controls::listView(*f.window), Qt::Key(key), modifiers);
        QCOMPARE(f.list().texts().join(u','), remaining);
    }

    // Three cases must remove nothing and show no dialog: an empty list, no selection, and a
    // selection while the pointer shows busy. The busy case also blocks the double-click.
    void removeDoesNothingWhenItCannot()
    {
        Fixture f;
        QTest::keyClick(Form1Controls::listView(*f.window), Qt::Key_Delete); // empty list
        f.fill({ QStringLiteral("A"), QStringLiteral("B") });
        QTest::keyClick(Form1Controls::listView(*f.window), Qt::Key_Delete); // nothing selected
        f.list().SelectAt(1);
        f.window->SetMousePointer(BusyPointer);
        QTest::keyClick(Form1Controls::listView(*f.window), Qt::Key_Delete);
        QTest::mouseDClick(Form1Controls::listView(*f.window)->viewport(), Qt::LeftButton);
        QCOMPARE(f.list().texts().join(u','), QStringLiteral("A,B"));
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void doubleClickBelowTheRowsRemovesTheSelectedEntry()
    {
        Fixture f;
        f.fill({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QWidget* viewport = Form1Controls::listView(*f.window)->viewport();
        // Clicking the second row selects it through the view.
        const QRect second = Form1Controls::listView(*f.window)->visualRect(f.list().index(1));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, second.center());
        // The view's row 1, counting from 0, reads back as SelectedIndex 2, because the list
        // counts from 1.
        QCOMPARE(f.list().SelectedIndex(), 2);
        // A double-click 5 pixels above the viewport's bottom, below the three rows, still removes
        // the selected "B".
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 5));
        QCOMPARE(f.list().texts().join(u','), QStringLiteral("A,C"));
    }

    // Clear List does nothing on an empty list and nothing while busy. It clears only with the
    // default pointer, and it never asks first.
    void clearList()
    {
        Fixture f;
        f.window->PushButton6_Click(); // empty: nothing, no message
        f.fill({ QStringLiteral("A"), QStringLiteral("B") });
        f.window->SetMousePointer(BusyPointer);
        QTest::mouseClick(Form1Controls::pushButton(*f.window, 6), Qt::LeftButton);
        QCOMPARE(f.list().Count(), 2);
        f.window->SetMousePointer(DefaultPointer);
        QTest::mouseClick(Form1Controls::pushButton(*f.window, 6), Qt::LeftButton);
        QCOMPARE(f.list().Count(), 0);
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // Hovering a button sets 99, and the progress bar keeps whatever was set last. The list
    // viewport, an option and the bare window each set 0. While busy, no hover changes the
    // pointer: it reads back as 11 with the wait cursor.
    void hoverPointer()
    {
        if (RunningUnderWine())
            QSKIP("a synthetic mouse move gives no hover under Wine");
        Fixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTest::mouseMove(Form1Controls::pushButton(*f.window, 2));
        QCOMPARE(f.window->MousePointer(), 99);
        QTest::mouseMove(
          Form1Controls::progressBar(*f.window)); // no rule of its own: the hand stays
        QCOMPARE(f.window->MousePointer(), 99);
        QTest::mouseMove(Form1Controls::listView(*f.window)->viewport());
        QCOMPARE(f.window->MousePointer(), 0);
        QTest::mouseMove(Form1Controls::pushButton(*f.window, 7));
        QTest::mouseMove(Form1Controls::option(*f.window, 2));
        QCOMPARE(f.window->MousePointer(), 0);
        QTest::mouseMove(Form1Controls::pushButton(*f.window, 7));
        QTest::mouseMove(f.window.get(), QPoint(2, 2));
        QCOMPARE(f.window->MousePointer(), 0);

        f.window->SetMousePointer(BusyPointer);
        QTest::mouseMove(Form1Controls::pushButton(*f.window, 4));
        QTest::mouseMove(Form1Controls::option(*f.window, 1));
        QTest::mouseMove(Form1Controls::listView(*f.window)->viewport());
        QCOMPARE(f.window->MousePointer(), 11);
        QCOMPARE(f.window->cursor().shape(), Qt::WaitCursor);
    }

    void backendLoadsAfterTheFirstPaint_data()
    {
        QTest::addColumn<bool>("loads");
        QTest::newRow("a backend that loads leaves the window open") << true;
        QTest::newRow("a backend that does not load ends the program") << false;
    }

    // The window's first picture goes out before the backend's code loads,
    // which then decides, as before, whether the program goes on.
    void backendLoadsAfterTheFirstPaint()
    {
        QFETCH(bool, loads);
        // Load records how many paints had happened when it was called, then returns the row's
        // result.
        struct LoadingServer : FakeServer
        {
            bool Load() override
            {
                onLoad();
                return loads;
            }
            std::function<void()> onLoad;
            bool loads = true;
        };
        // Counts Paint events and returns false, so every paint still reaches the window.
        struct PaintCounter : QObject
        {
            bool eventFilter(QObject*, QEvent* event) override
            {
                paints += event->type() == QEvent::Paint ? 1 : 0;
                return false;
            }
            int paints = 0;
        };
        Fixture f;
        LoadingServer server;
        server.loads = loads;
        int endCalls = 0;
        // The end callback only counts its calls, so a failed load can be checked without ending
        // the test process.
        Form1 window(
          { f.dialogs, f.settings, *f.fileSystem, server, f.programFolder, [&] { ++endCalls; } });
        PaintCounter painted;
        window.installEventFilter(&painted);
        std::optional<int> paintsAtLoad;
        int loadCalls = 0;
        server.onLoad = [&] {
            ++loadCalls;
            paintsAtLoad = painted.paints;
        };

        // Form_Load, then FinishStartUpAfterFirstPaint, then show. QTRY_VERIFY waits until Load
        // has run, and Load must have seen at least one paint.
        window.Form_Load();
        window.FinishStartUpAfterFirstPaint();
        window.show();
        QTRY_VERIFY(paintsAtLoad.has_value());
        QVERIFY(*paintsAtLoad >= 1);
        // A backend that fails to load shows one message and calls the end callback once. One that
        // loads does neither.
        QCOMPARE(endCalls, loads ? 0 : 1);
        QCOMPARE(f.dialogs.messageTexts().size(), loads ? 0 : 1);
        // Later paints load nothing again.
        window.repaint();
        QTest::qWait(20);
        QCOMPARE(loadCalls, 1);
    }

    void closingEndsTheProgram()
    {
        Fixture f;
        f.window->show();
        f.window->close();
        // Closing the shown window calls the end callback exactly once.
        QCOMPARE(f.endCalls, 1);
    }
};

// QTEST_MAIN makes a full QApplication, which these widget tests need, unlike the GUI-less main of
// the cursor file test.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
