#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/form1.h"
#include "app/picturelistview.h"
#include "core/settingsstore.h"
#include "fakeserver.h"
#include "picturelist/picturelist.h"
#include "platform/filenamerules.h"
#include "rawtree.h"
#include "windowfixture.h"

// The main window over scripted dialogs, a settings file of its own and the
// real file system, with a small picture tree:
//   top/a.jpg  top/~$lock.jpg  top/.thumb.jpg  top/notes.txt
//   top/sub/b.JPG  top/sub/up -> top
class Fixture : public WindowFixture
{
public:
    Fixture()
    {
        planted = tree.folder("top") && tree.folder("top/sub");
        for (const char* file :
             { "top/a.jpg", "top/~$lock.jpg", "top/.thumb.jpg", "top/notes.txt", "top/sub/b.JPG" })
            planted = planted && tree.file(file);
        planted = planted && tree.link("..", "top/sub/up");
    }

    QString path(const char* relative) const { return DecodeFileName(tree.at(relative)); }
    QWidget* listArea() { return Form1Controls::listView(*window)->viewport(); }

    RawTree tree;
    // The tree above was made; each test checks it first.
    bool planted = false;
};

class TestForm1Gathering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addImageFiles();
    void addAllImageFilesInFolder();
    void folderWalkKeepsRemovingCommandsOut();
    void secondClickDuringAWalk_data();
    void secondClickDuringAWalk();
    void dragOver_data();
    void dragOver();
    void dropFilesAndFolders();
};

void TestForm1Gathering::addImageFiles()
{
    Fixture f;
    QVERIFY(f.planted);
    f.dialogs.openFilesAnswers.enqueue({ f.path("top/sub/b.JPG") });
    f.dialogs.openFilesAnswers.enqueue({ f.path("top/notes.txt"), f.path("top/a.jpg") });
    QTest::mouseClick(Form1Controls::pushButton(*f.window, 1), Qt::LeftButton);
    QTest::mouseClick(Form1Controls::pushButton(*f.window, 1), Qt::LeftButton);
    QCOMPARE(
      f.list().texts(),
      (QStringList{ f.path("top/sub/b.JPG"), f.path("top/notes.txt"), f.path("top/a.jpg") }));
    QCOMPARE(f.dialogs.openFilesRequests.first().title,
             u"Add File(s) - Hold Ctrl to select multiple files"_qs);
}

void TestForm1Gathering::addAllImageFilesInFolder()
{
    Fixture f;
    QVERIFY(f.planted);
    f.dialogs.inputAnswers.enqueue(u"jpg"_qs);
    f.dialogs.pickFolderAnswers.enqueue(f.path("top"));
    QTest::mouseClick(Form1Controls::pushButton(*f.window, 4), Qt::LeftButton);

    // Lock and hidden files stay out, the link back up adds nothing twice.
    QCOMPARE(f.list().texts(), (QStringList{ f.path("top/a.jpg"), f.path("top/sub/b.JPG") }));
    QCOMPARE(f.window->MousePointer(), int(DefaultPointer));
    QCOMPARE(f.settings.GetSetting(u"Extension"_qs, QString()), u"jpg"_qs);
    QCOMPARE(f.settings.GetSetting(u"LastFolder"_qs, QString()), f.path("top"));
    QCOMPARE(f.dialogs.messageTexts(), QStringList{});
}

void TestForm1Gathering::folderWalkKeepsRemovingCommandsOut()
{
    Fixture f;
    QVERIFY(f.planted);
    f.list().AppendPath(u"/kept.jpg"_qs);
    f.dialogs.inputAnswers.enqueue(u"*"_qs);
    f.dialogs.pickFolderAnswers.enqueue(f.path("top"));
    bool busyDuringWalk = false;
    int countAfterClear = -1;
    // Once the picker has answered, the walk lets waiting events run: a click
    // on "Clear List" arrives in the middle of it.
    f.dialogs.onShown = [&](const ScriptedDialogs::Shown& box) {
        if (box.kind != ScriptedDialogs::Shown::PickFolder)
            return;
        QTimer::singleShot(0, f.window.get(), [&] {
            busyDuringWalk = f.window->isBusy();
            QTest::mouseClick(Form1Controls::pushButton(*f.window, 6), Qt::LeftButton);
            countAfterClear = f.list().Count();
        });
    };
    QTest::mouseClick(Form1Controls::pushButton(*f.window, 4), Qt::LeftButton);

    QVERIFY(busyDuringWalk);
    QCOMPARE(countAfterClear, 1);
    QCOMPARE(
      f.list().texts(),
      (QStringList{
        u"/kept.jpg"_qs, f.path("top/a.jpg"), f.path("top/notes.txt"), f.path("top/sub/b.JPG") }));
    QVERIFY(!f.window->isBusy());
}

void TestForm1Gathering::secondClickDuringAWalk_data()
{
    QTest::addColumn<QString>("secondExtension"); // empty: Cancel in the prompt
    QTest::addColumn<QStringList>("expected");    // relative to the tree
    QTest::addColumn<QString>("savedExtension");
    QTest::addColumn<QString>("savedFolder");

    // The second run starts and ends inside the first one's walk, so its
    // files come first (from top/sub, whose link up leads back to a.jpg); the
    // first run appends its own when its walk ends.
    QTest::newRow("a second run adds its files before the first run's")
      << u"jpg"_qs
      << QStringList{ u"top/sub/b.JPG"_qs,
                      u"top/sub/up/a.jpg"_qs,
                      u"top/a.jpg"_qs,
                      u"top/sub/b.JPG"_qs }
      << u"jpg"_qs << u"top/sub"_qs;
    QTest::newRow("a second run cancelled at the prompt leaves the first one alone")
      << QString() << QStringList{ u"top/a.jpg"_qs, u"top/sub/b.JPG"_qs } << u"jpg"_qs << u"top"_qs;
}

void TestForm1Gathering::secondClickDuringAWalk()
{
    QFETCH(QString, secondExtension);
    QFETCH(QStringList, expected);
    Fixture f;
    QVERIFY(f.planted);
    f.dialogs.inputAnswers.enqueue(u"jpg"_qs);
    f.dialogs.pickFolderAnswers.enqueue(f.path("top"));
    f.dialogs.inputAnswers.enqueue(secondExtension);
    f.dialogs.pickFolderAnswers.enqueue(f.path("top/sub"));
    bool clicked = false;
    bool busyDuringWalk = false;
    // Once the first picker has answered, the walk lets waiting events run:
    // a second click on "Add All Image Files In Folder" arrives in it.
    f.dialogs.onShown = [&](const ScriptedDialogs::Shown& box) {
        if (box.kind != ScriptedDialogs::Shown::PickFolder || clicked)
            return;
        clicked = true;
        QTimer::singleShot(0, f.window.get(), [&] {
            busyDuringWalk = f.window->isBusy();
            QTest::mouseClick(Form1Controls::pushButton(*f.window, 4), Qt::LeftButton);
        });
    };
    QTest::mouseClick(Form1Controls::pushButton(*f.window, 4), Qt::LeftButton);

    QVERIFY(busyDuringWalk);
    QStringList expectedPaths;
    for (const QString& relative : std::as_const(expected))
        expectedPaths.append(f.path(relative.toUtf8().constData()));
    QCOMPARE(f.list().texts(), expectedPaths);
    QCOMPARE(f.window->MousePointer(), int(DefaultPointer));
    QVERIFY(!f.window->isBusy());
    QTEST(f.settings.GetSetting(u"Extension"_qs, QString()), "savedExtension");
    QFETCH(QString, savedFolder);
    QCOMPARE(f.settings.GetSetting(u"LastFolder"_qs, QString()),
             f.path(savedFolder.toUtf8().constData()));
    QCOMPARE(f.dialogs.messageTexts(), QStringList{});
}

void TestForm1Gathering::dragOver_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    // Which drags are taken is DropImport's rule (tst_dropimport); these rows
    // show the list area asks it for the enter and every move.
    QTest::newRow("text without files is refused") << QList<QUrl>{} << u"a.jpg"_qs << false;
    QTest::newRow("local files are taken")
      << QList<QUrl>{ QUrl::fromLocalFile(u"/tmp/a.jpg"_qs) } << QString() << true;
}

void TestForm1Gathering::dragOver()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    QFETCH(bool, accepted);

    Fixture f;
    QVERIFY(f.planted);
    QMimeData data;
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.listArea(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDragMoveEvent move(QPoint(12, 12), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.listArea(), &move);
    QCOMPARE(move.isAccepted(), accepted);
}

void TestForm1Gathering::dropFilesAndFolders()
{
    Fixture f;
    QVERIFY(f.planted);
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(f.path("top/notes.txt")),
                   QUrl::fromLocalFile(f.path("top")),
                   QUrl(u"https://example.com/x.jpg"_qs) });
    // As in a real drag, the drop goes to the widget that took the enter.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.listArea(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.listArea(), &drop);

    QVERIFY(drop.isAccepted());
    QCOMPARE(f.list().texts(),
             (QStringList{ f.path("top/notes.txt"),
                           f.path("top/a.jpg"),
                           f.path("top/notes.txt"),
                           f.path("top/sub/b.JPG") }));
    QCOMPARE(f.window->MousePointer(), int(DefaultPointer));
}

QTEST_MAIN(TestForm1Gathering)
#include "tst_form1gathering.moc"
