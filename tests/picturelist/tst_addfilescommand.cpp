#include <QTest>

#include "core/errorreport.h"
#include "picturelist/addfilescommand.h"
#include "picturelist/picturelist.h"
#include "scripteddialogs.h"

Q_DECLARE_METATYPE(PathSyntax)

class TestAddFilesCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogIsSetUp();
    void appends_data();
    void appends();
    void resultLimit_data();
    void resultLimit();
};

void TestAddFilesCommand::dialogIsSetUp()
{
    PictureList list;
    ScriptedDialogs dialogs;
    AddFilesCommand command(list, dialogs);
    command.PushButton1_Click();

    QCOMPARE(dialogs.openFilesRequests.size(), 1);
    const Dialogs::OpenFilesRequest& request = dialogs.openFilesRequests.first();
    QCOMPARE(request.title, u"Add File(s) - Hold Ctrl to select multiple files"_qs);
    const QStringList filters = request.filter.split(u";;"_qs);
    QCOMPARE(filters.size(), 3);
    // The program's own filter first, so the dialog opens with it selected.
    QCOMPARE(filters[0], u"All Pictures (*.emf *.wmf *.jpg *.jpeg *.bmp *.dib *.gif)"_qs);
    QVERIFY(filters[1].startsWith(u"All pictures ("_qs));
    for (const char* pattern : { "*.png", "*.tif", "*.tiff", "*.webp", "*.jpg", "*.gif" })
        QVERIFY2(filters[1].contains(QLatin1String(pattern) + u' ') ||
                   filters[1].contains(QLatin1String(pattern) + u')'),
                 pattern);
    QCOMPARE(filters[2], u"All files (*)"_qs);
    QVERIFY(request.multiSelect);
    QCOMPARE(request.startFolder, QString());
    // Cancel adds nothing and shows nothing more.
    QCOMPARE(list.Count(), 0);
    QCOMPARE(dialogs.shown.size(), 1);
}

void TestAddFilesCommand::appends_data()
{
    QTest::addColumn<PathSyntax>("syntax");
    QTest::addColumn<QList<QStringList>>("choices");
    QTest::addColumn<QStringList>("expected");

    const auto win = PathSyntax::Windows;
    const auto posix = PathSyntax::Posix;
    QTest::newRow("one file is appended unchanged")
      << win << QList<QStringList>{ { u"C:\\Pics\\\\odd.jpg"_qs } }
      << QStringList{ u"C:\\Pics\\\\odd.jpg"_qs };
    QTest::newRow("several files keep the dialog's order")
      << win
      << QList<QStringList>{ { u"C:\\Pics\\c.jpg"_qs,
                               u"C:\\Pics\\a.jpg"_qs,
                               u"C:\\Pics\\b.gif"_qs } }
      << QStringList{ u"C:\\Pics\\c.jpg"_qs, u"C:\\Pics\\a.jpg"_qs, u"C:\\Pics\\b.gif"_qs };
    QTest::newRow("several files in a drive root get one separator")
      << win << QList<QStringList>{ { u"C:\\a.jpg"_qs, u"C:\\b.jpg"_qs } }
      << QStringList{ u"C:\\a.jpg"_qs, u"C:\\b.jpg"_qs };
    QTest::newRow("Qt's separators become the platform's")
      << win << QList<QStringList>{ { u"C:/Pics/a.jpg"_qs, u"C:/Pics/b.jpg"_qs } }
      << QStringList{ u"C:\\Pics\\a.jpg"_qs, u"C:\\Pics\\b.jpg"_qs };
    QTest::newRow("several files in a share")
      << win << QList<QStringList>{ { u"\\\\srv\\share\\a.jpg"_qs, u"\\\\srv\\share\\b.jpg"_qs } }
      << QStringList{ u"\\\\srv\\share\\a.jpg"_qs, u"\\\\srv\\share\\b.jpg"_qs };
    QTest::newRow("several files in the POSIX root")
      << posix << QList<QStringList>{ { u"/a.jpg"_qs, u"/b.jpg"_qs } }
      << QStringList{ u"/a.jpg"_qs, u"/b.jpg"_qs };
    QTest::newRow("a name matching no pattern is still appended")
      << posix << QList<QStringList>{ { u"/p/notes.txt"_qs, u"/p/a b \"c\".jpg"_qs } }
      << QStringList{ u"/p/notes.txt"_qs, u"/p/a b \"c\".jpg"_qs };
    QTest::newRow("the same file twice gives two entries")
      << posix << QList<QStringList>{ { u"/p/a.jpg"_qs }, { u"/p/a.jpg"_qs } }
      << QStringList{ u"/p/a.jpg"_qs, u"/p/a.jpg"_qs };
    QTest::newRow("files from two folders keep their own folders")
      << posix << QList<QStringList>{ { u"/p/a.jpg"_qs, u"/q/r/b.jpg"_qs } }
      << QStringList{ u"/p/a.jpg"_qs, u"/q/r/b.jpg"_qs };
    QTest::newRow("files on two drives keep their own drives")
      << win << QList<QStringList>{ { u"C:\\a.jpg"_qs, u"D:\\b.jpg"_qs } }
      << QStringList{ u"C:\\a.jpg"_qs, u"D:\\b.jpg"_qs };
}

void TestAddFilesCommand::appends()
{
    QFETCH(PathSyntax, syntax);
    QFETCH(QList<QStringList>, choices);
    QFETCH(QStringList, expected);

    PictureList list;
    ScriptedDialogs dialogs;
    AddFilesCommand command(list, dialogs, syntax);
    for (const QStringList& choice : choices) {
        dialogs.openFilesAnswers.enqueue(choice);
        command.PushButton1_Click();
    }
    QCOMPARE(list.texts(), expected);
    QCOMPARE(dialogs.messageTexts(), QStringList{});
}

void TestAddFilesCommand::resultLimit_data()
{
    QTest::addColumn<QStringList>("choice");
    QTest::addColumn<bool>("refused");

    // Folder "/p" (2 + 1), then names of 98 characters (+1 each), then the
    // terminator: 300 names need 3 + 29700 + 1 = 29704 characters.
    auto names = [](int count, int extra) {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths.append(u"/p/"_qs + QString(94, u'n') + QString::asprintf("%04d", i));
        paths.last().append(QString(extra, u'x'));
        return paths;
    };
    QTest::newRow("result text of 30000 characters fits") << names(300, 296) << false;
    QTest::newRow("one character more is refused") << names(300, 297) << true;
    QTest::newRow("a single long path counts too")
      << QStringList{ u"/"_qs + QString(29998, u'n') } << true;
}

void TestAddFilesCommand::resultLimit()
{
    QFETCH(QStringList, choice);
    QFETCH(bool, refused);

    PictureList list;
    ScriptedDialogs dialogs;
    dialogs.setApplicationTitle(u"Varnello"_qs);
    dialogs.openFilesAnswers.enqueue(choice);
    AddFilesCommand command(list, dialogs, PathSyntax::Posix);
    command.PushButton1_Click();

    if (refused) {
        QCOMPARE(list.Count(), 0);
        QCOMPARE(dialogs.messageTexts(),
                 QStringList{ u"You've selected too many files to add.\r\rPlease try adding via "
                              u"the \"Add All\" button."_qs });
        const ScriptedDialogs::Shown& box = dialogs.shown.last();
        QCOMPARE(box.caption, u"Varnello"_qs);
        QCOMPARE(box.icon, Dialogs::Icon::None);
        QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
    } else {
        QCOMPARE(list.texts(), choice);
        QCOMPARE(dialogs.messageTexts(), QStringList{});
    }
}

QTEST_GUILESS_MAIN(TestAddFilesCommand)
#include "tst_addfilescommand.moc"
