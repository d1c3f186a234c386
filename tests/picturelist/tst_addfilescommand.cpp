/*
 * Tests the command behind the Add File(s) button against ScriptedDialogs, which records each
 * open-files request and answers from queued file lists and filters. The tests cover how the
 * dialog is set up and how the filter left showing is stored under OpenFilterKey and chosen again
 * by the next click. They also check that chosen paths are appended in the dialog's order with the
 * path syntax's separators. A selection whose result text passes 30000 characters must be refused
 * with a message. init gives every test function a fresh temporary folder and settings file, so no
 * remembered filter carries over.
 */
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/errorreport.h"
#include "core/settingsstore.h"
#include "picturelist/addfilescommand.h"
#include "picturelist/picturelist.h"
#include "scripteddialogs.h"

// Lets PathSyntax serve as a QTest data column.
Q_DECLARE_METATYPE(PathSyntax)

class TestAddFilesCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void dialogIsSetUp();
    void remembersFilter_data();
    void remembersFilter();
    void appends_data();
    void appends();
    void resultLimit_data();
    void resultLimit();

private:
    // Held by pointer so init can build a new folder and store for each test function, and cleanup
    // can destroy them in order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_settings;
};

void TestAddFilesCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The settings file lives inside the temporary folder.
    m_settings = std::make_unique<SettingsStore>(m_dir->filePath(u"settings.ini"_qs));
}

void TestAddFilesCommand::cleanup()
{
    // The store goes first, before the folder holding its file is removed.
    m_settings.reset();
    m_dir.reset();
}

void TestAddFilesCommand::dialogIsSetUp()
{
    PictureList list;
    ScriptedDialogs dialogs;
    AddFilesCommand command(list, dialogs, *m_settings);
    // No answer is queued, so the dialog gives back no files, as after Cancel.
    command.PushButton1_Click();

    QCOMPARE(dialogs.openFilesRequests.size(), 1);
    const Dialogs::OpenFilesRequest& request = dialogs.openFilesRequests.first();
    QCOMPARE(request.title, u"Add File(s) - Hold Ctrl to select multiple files"_qs);
    // Qt separates the filters in one string with ";;".
    const QStringList filters = request.filter.split(u";;"_qs);
    QCOMPARE(filters.size(), 3);
    // The program's own filter first, so the dialog opens with it selected.
    QCOMPARE(filters[0], u"All Pictures (*.emf *.wmf *.jpg *.jpeg *.bmp *.dib *.gif)"_qs);
    // Ours reads apart from the program's own, not one capital away from it.
    QVERIFY(filters[1].startsWith(u"Every picture format ("_qs));
    QVERIFY(!filters[1].startsWith(u"All "_qs, Qt::CaseInsensitive));
    for (const char* pattern :
         { "*.png", "*.tif", "*.tiff", "*.webp", "*.heic", "*.heif", "*.jpg", "*.gif" }) {
        // Requiring a space or ")" after the pattern stops "*.tif" from matching inside "*.tiff".
        QVERIFY2(filters[1].contains(QLatin1String(pattern) + u' ') ||
                   filters[1].contains(QLatin1String(pattern) + u')'),
                 pattern);
        // A name of any such format typed in the box is taken whatever filter shows.
        QVERIFY2(request.typedNamePatterns.contains(QLatin1String(pattern)), pattern);
    }
    QCOMPARE(filters[2], u"All files (*)"_qs);
    // pictureFilterNames holds one stored name per filter.
    QCOMPARE(AddFilesCommand::pictureFilterNames().size(), filters.size());
    // A first start shows the program's own filter.
    QCOMPARE(request.selectedFilter, QString());
    QVERIFY(request.multiSelect);
    QCOMPARE(request.startFolder, QString());
    // Cancel adds nothing and shows nothing more.
    QCOMPARE(list.Count(), 0);
    // shown has a single entry after the click, so no message box follows the cancel.
    QCOMPARE(dialogs.shown.size(), 1);
}

void TestAddFilesCommand::remembersFilter_data()
{
    // The text put under OpenFilterKey before the first click; a null string writes nothing.
    QTest::addColumn<QString>("stored");
    // Per click: the files chosen (none: Cancel) and the filter left showing.
    QTest::addColumn<QList<QStringList>>("choices");
    QTest::addColumn<QList<int>>("chosenFilters");
    // Per click: the filter the dialog opened with, -1 for the first.
    QTest::addColumn<QList<int>>("shownFilters");
    // The rows below show the stored names Pictures, EveryPicture and AllFiles for filters 0, 1
    // and 2.
    QTest::addColumn<QString>("storedAfter");

    const QStringList heic{ u"/p/a.heic"_qs };
    const QStringList png{ u"/p/b.png"_qs };
    // Nothing stored, so the first dialog opens on the program's filter (-1); filter 1 left
    // showing twice stores EveryPicture.
    QTest::newRow("the every-picture filter chosen last opens the next dialog")
      << QString() << QList<QStringList>{ heic, png } << QList<int>{ 1, 1 } << QList<int>{ -1, 1 }
      << u"EveryPicture"_qs;
    // Filter 2 left showing on the first click makes the second dialog open on it; choosing 0
    // there stores Pictures.
    QTest::newRow("all files chosen last opens the next dialog")
      << QString() << QList<QStringList>{ png, png } << QList<int>{ 2, 0 } << QList<int>{ -1, 2 }
      << u"Pictures"_qs;
    // The program's own filter appears as an empty selectedFilter rather than its text, yet
    // choosing it still stores Pictures.
    QTest::newRow("going back to the program's own filter is remembered too")
      << u"AllFiles"_qs << QList<QStringList>{ png, png } << QList<int>{ 0, 0 }
      << QList<int>{ 2, -1 } << u"Pictures"_qs;
    // The cancelled first click left filter 2 showing, but the second dialog still opens on the
    // stored filter 1.
    QTest::newRow("a cancelled dialog leaves the filter remembered")
      << u"EveryPicture"_qs << QList<QStringList>{ {}, png } << QList<int>{ 2, 1 }
      << QList<int>{ 1, 1 } << u"EveryPicture"_qs;
    // The stored text is close to a filter's text but is not a stored name, so the dialog opens as
    // on a first start.
    QTest::newRow("a stored text that names no filter opens on the first")
      << u"All pictures (*.jpg)"_qs << QList<QStringList>{ png } << QList<int>{ 1 }
      << QList<int>{ -1 } << u"EveryPicture"_qs;
}

void TestAddFilesCommand::remembersFilter()
{
    QFETCH(QString, stored);
    QFETCH(QList<QStringList>, choices);
    QFETCH(QList<int>, chosenFilters);
    QFETCH(QList<int>, shownFilters);
    QFETCH(QString, storedAfter);

    if (!stored.isNull())
        m_settings->SaveSetting(AddFilesCommand::OpenFilterKey, stored);
    // The same filter string the dialog receives, split so rows can name filters by index.
    const QStringList filters = AddFilesCommand::pictureFilter().split(u";;"_qs);
    PictureList list;
    ScriptedDialogs dialogs;
    AddFilesCommand command(list, dialogs, *m_settings, PathSyntax::Posix);
    QStringList expected;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        dialogs.openFilesAnswers.enqueue(choices[i]);
        // The filter the scripted dialog reports as left showing when it closes.
        dialogs.openFilesFilters.enqueue(filters.at(chosenFilters[i]));
        command.PushButton1_Click();
        // A cancelled click's empty list adds nothing to the expected entries.
        expected += choices[i];
        const QString shown = dialogs.openFilesRequests.last().selectedFilter;
        // -1 maps to an empty selectedFilter, as on a first start.
        QCOMPARE(shown, shownFilters[i] < 0 ? QString() : filters.at(shownFilters[i]));
    }
    QCOMPARE(m_settings->GetSetting(AddFilesCommand::OpenFilterKey, QString()), storedAfter);
    QCOMPARE(list.texts(), expected);
    // None of these clicks brings up a message box.
    QCOMPARE(dialogs.messageTexts(), QStringList{});
}

void TestAddFilesCommand::appends_data()
{
    QTest::addColumn<PathSyntax>("syntax");
    QTest::addColumn<QList<QStringList>>("choices");
    QTest::addColumn<QStringList>("expected");

    const auto win = PathSyntax::Windows;
    const auto posix = PathSyntax::Posix;
    // The doubled backslash is kept: a single chosen file is appended exactly as the dialog gave
    // it.
    QTest::newRow("one file is appended unchanged")
      << win << QList<QStringList>{ { u"C:\\Pics\\\\odd.jpg"_qs } }
      << QStringList{ u"C:\\Pics\\\\odd.jpg"_qs };
    QTest::newRow("several files keep the dialog's order")
      << win
      << QList<QStringList>{ { u"C:\\Pics\\c.jpg"_qs,
                               u"C:\\Pics\\a.jpg"_qs,
                               u"C:\\Pics\\b.gif"_qs } }
      << QStringList{ u"C:\\Pics\\c.jpg"_qs, u"C:\\Pics\\a.jpg"_qs, u"C:\\Pics\\b.gif"_qs };
    // With the folder a drive root, each file gets one backslash after "C:", not two.
    QTest::newRow("several files in a drive root get one separator")
      << win << QList<QStringList>{ { u"C:\\a.jpg"_qs, u"C:\\b.jpg"_qs } }
      << QStringList{ u"C:\\a.jpg"_qs, u"C:\\b.jpg"_qs };
    // Under Windows syntax the dialog's forward slashes become backslashes.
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
    // Two clicks choose the same file, and the list keeps the repeat.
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
    AddFilesCommand command(list, dialogs, *m_settings, syntax);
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
        // Only the last name grows, so extra adds exactly that many characters to the total.
        paths.last().append(QString(extra, u'x'));
        return paths;
    };
    // 29704 + 296 = 30000, exactly the limit.
    QTest::newRow("result text of 30000 characters fits") << names(300, 296) << false;
    // 29704 + 297 = 30001, one past the limit.
    QTest::newRow("one character more is refused") << names(300, 297) << true;
    // One path of 29999 characters also passes the limit once its terminators are counted.
    QTest::newRow("a single long path counts too")
      << QStringList{ u"/"_qs + QString(29998, u'n') } << true;
}

void TestAddFilesCommand::resultLimit()
{
    QFETCH(QStringList, choice);
    QFETCH(bool, refused);

    PictureList list;
    ScriptedDialogs dialogs;
    // The title becomes the caption of the refusal box checked below.
    dialogs.setApplicationTitle(u"Varnello"_qs);
    dialogs.openFilesAnswers.enqueue(choice);
    AddFilesCommand command(list, dialogs, *m_settings, PathSyntax::Posix);
    command.PushButton1_Click();

    if (refused) {
        // A refused selection adds none of its files.
        QCOMPARE(list.Count(), 0);
        QCOMPARE(dialogs.messageTexts(),
                 QStringList{ u"You've selected too many files to add.\r\rPlease try adding via "
                              u"the \"Add All\" button."_qs });
        const ScriptedDialogs::Shown& box = dialogs.shown.last();
        QCOMPARE(box.caption, u"Varnello"_qs);
        QCOMPARE(box.icon, Dialogs::Icon::None);
        QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
    } else {
        // Under the limit, every path is appended as chosen.
        QCOMPARE(list.texts(), choice);
        QCOMPARE(dialogs.messageTexts(), QStringList{});
    }
}

QTEST_GUILESS_MAIN(TestAddFilesCommand)
#include "tst_addfilescommand.moc"
