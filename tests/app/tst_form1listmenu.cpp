#include <QMenu>
#include <QtTest>

#include "app/form1.h"
#include "app/picturelistview.h"
#include "app/progressbar.h"
#include "testpictures.h"
#include "windowfixture.h"

using namespace Qt::StringLiterals;

namespace {

// A shown window whose list has a context menu.
class Fixture : public WindowFixture
{
public:
    Fixture()
    {
        window->Form_Load();
        window->show();
    }

    QMenu* menu() { return window->findChild<QMenu*>(u"ListMenu"_s); }
    QAction* action(const QString& name) { return menu()->findChild<QAction*>(name); }
    PictureListView* view() { return Form1Controls::listView(*window); }
    QWidget* viewport() { return view()->viewport(); }
    QPoint rowCentre(int position)
    {
        return view()->visualRect(list().index(position - 1)).center();
    }
    QString texts() { return list().texts().join(u','); }
    // A right click as the window system gives it: the press, then the
    // request for the context menu; the menu then takes the release.
    void rightClick(const QPoint& at)
    {
        QTest::mousePress(viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport()->mapToGlobal(at));
        QApplication::sendEvent(viewport(), &request);
    }
    // Entries named by the texts, as picture files in the fixture's folder;
    // the files with a date have it in their EXIF block.
    void fillPictures(const QStringList& names, const QList<QByteArray>& dates = {})
    {
        for (qsizetype i = 0; i < names.size(); ++i) {
            CameraFields fields;
            fields.dateTimeOriginal = dates.value(i);
            WriteFileBytes(dir.filePath(names[i]), CameraJpeg(Filled(8, 8, Qt::gray), fields));
            list().AppendPath(dir.filePath(names[i]));
        }
    }
    QString names()
    {
        QStringList result;
        for (const QString& text : list().texts())
            result.append(QFileInfo(text).fileName());
        return result.join(u',');
    }
};

} // namespace

class TestForm1ListMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuHasTheCommands()
    {
        Fixture f;
        QVERIFY(f.menu());
        QStringList texts;
        for (QAction* action : f.menu()->actions()) {
            if (!action->isSeparator())
                texts.append(action->text());
        }
        QCOMPARE(texts,
                 (QStringList{ u"Sort by name"_s,
                               u"Sort by date taken"_s,
                               u"Reverse order"_s,
                               u"Remove"_s,
                               u"Show thumbnails"_s }));
        // The column keeps its title.
        QCOMPARE(f.list().headerData(0, Qt::Horizontal).toString(), u"Images"_s);
    }

    void commands_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedSelected"); // -1: the view's choice

        const QStringList names = { u"img10.jpg"_s, u"img2.jpg"_s, u"img1.jpg"_s };
        QTest::newRow("Sort by name puts img2 before img10")
          << u"SortByName"_s << names << 2 << u"img1.jpg,img2.jpg,img10.jpg"_s << 2;
        QTest::newRow("Sort by date taken puts the oldest first")
          << u"SortByDateTaken"_s << names << 1 << u"img2.jpg,img1.jpg,img10.jpg"_s << 3;
        QTest::newRow("Reverse order puts the last first")
          << u"ReverseOrder"_s << names << 1 << u"img1.jpg,img2.jpg,img10.jpg"_s << 3;
        QTest::newRow("Remove takes the selected entry out")
          << u"RemoveEntry"_s << names << 2 << u"img10.jpg,img1.jpg"_s << -1;
    }

    // Each command reaches the list; the selected entry stays selected.
    void commands()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, names);
        QFETCH(int, selected);
        QFETCH(QString, expected);
        Fixture f;
        f.fillPictures(names,
                       { "2022:01:03 10:00:00", "2022:01:01 10:00:00", "2022:01:02 10:00:00" });
        f.list().SelectAt(selected);

        f.action(action)->trigger();

        QTRY_COMPARE(f.names(), expected);
        QFETCH(int, expectedSelected);
        if (expectedSelected >= 0)
            QCOMPARE(f.list().SelectedIndex(), expectedSelected);
        QCOMPARE(f.window->MousePointer(), 0);
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // Like Move Up, the list commands do nothing while the busy pointer shows.
    void commandsKeptOutWhileBusy()
    {
        Fixture f;
        f.fill({ u"c"_s, u"a"_s, u"b"_s });
        f.list().SelectAt(1);
        f.window->SetMousePointer(BusyPointer);
        for (const QString& name :
             { u"SortByName"_s, u"SortByDateTaken"_s, u"ReverseOrder"_s, u"RemoveEntry"_s })
            f.action(name)->trigger();
        QTest::qWait(50);
        QCOMPARE(f.texts(), u"c,a,b"_s);
        QCOMPARE(f.window->MousePointer(), int(BusyPointer));
    }

    // Sorting by date shows its progress in the progress bar and the busy
    // pointer until the new order is in place.
    void sortingShowsProgress()
    {
        Fixture f;
        f.fillPictures({ u"b.jpg"_s, u"a.jpg"_s },
                       { "2022:01:02 10:00:00", "2022:01:01 10:00:00" });
        ProgressBar* bar = Form1Controls::progressBar(*f.window);

        f.action(u"SortByDateTaken"_s)->trigger();
        QCOMPARE(bar->text(), u"Sorting by date taken: 0 of 2"_s);
        QCOMPARE(f.window->MousePointer(), int(BusyPointer));
        QTRY_COMPARE(f.window->MousePointer(), 0);
        QCOMPARE(f.names(), u"a.jpg,b.jpg"_s);
        QCOMPARE(bar->text(), u"Progress Bar"_s);
        QCOMPARE(bar->value(), 0);
    }

    // A right click opens the menu, which says what cannot be done now; the
    // release the menu took does not leave the list dragging.
    void rightClickOpensTheMenu()
    {
        Fixture f;
        f.fill({ u"A"_s, u"B"_s, u"C"_s });
        f.rightClick(f.rowCentre(1));
        QTRY_VERIFY(f.menu()->isVisible());
        QCOMPARE(f.list().SelectedIndex(), 1);
        QVERIFY(f.action(u"SortByName"_s)->isEnabled());
        QVERIFY(f.action(u"RemoveEntry"_s)->isEnabled());
        f.menu()->hide();

        QMouseEvent move(QEvent::MouseMove,
                         f.rowCentre(3),
                         f.viewport()->mapToGlobal(f.rowCentre(3)),
                         Qt::NoButton,
                         Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(f.viewport(), &move);
        QCOMPARE(f.texts(), u"A,B,C"_s);

        f.window->SetMousePointer(BusyPointer);
        f.rightClick(f.rowCentre(2));
        QTRY_VERIFY(f.menu()->isVisible());
        QVERIFY(!f.action(u"SortByName"_s)->isEnabled());
        QVERIFY(!f.action(u"RemoveEntry"_s)->isEnabled());
        QVERIFY(f.action(u"ShowThumbnails"_s)->isEnabled());
        f.menu()->hide();
    }

    // "Show thumbnails" is on at the first start and remembered.
    void showThumbnailsIsRemembered()
    {
        Fixture f;
        QAction* show = f.action(u"ShowThumbnails"_s);
        QVERIFY(show->isCheckable() && show->isChecked());
        QVERIFY(f.view()->thumbnailsShown());
        QCOMPARE(f.settings.GetSetting(u"ShowThumbnails"_s, u"unset"_s), u"unset"_s);

        show->trigger();
        QVERIFY(!f.view()->thumbnailsShown());
        QCOMPARE(f.settings.GetSetting(u"ShowThumbnails"_s, QString()), u"0"_s);
        {
            Form1 next(f.services);
            QVERIFY(!Form1Controls::listView(next)->thumbnailsShown());
            auto* nextShow = next.findChild<QAction*>(u"ShowThumbnails"_s);
            QVERIFY(!nextShow->isChecked());
            nextShow->trigger();
        }
        QCOMPARE(f.settings.GetSetting(u"ShowThumbnails"_s, QString()), u"1"_s);
        Form1 last(f.services);
        QVERIFY(Form1Controls::listView(last)->thumbnailsShown());
    }
};

QTEST_MAIN(TestForm1ListMenu)
#include "tst_form1listmenu.moc"
