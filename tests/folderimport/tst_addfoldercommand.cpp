/*
 * Tests the add-folder command: it prompts for an extension, picks a folder, walks it
 * breadth-first and appends matching files to the host's list, with the busy pointer shown during
 * the walk. Each test builds fresh fakes in init, queues scripted dialog answers and runs the
 * command through run or directly, then checks the host's list, its pointer history, the dialog
 * messages and the settings store. The fake file system uses Windows path rules, except
 * realHostileTree, which walks a real POSIX tree. Error reports are matched by the step number
 * that follows the procedure path.
 */
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

#include "core/errorreport.h"
#include "core/settingsstore.h"
#include "fakefilesystem.h"
#include "folderimport/addfoldercommand.h"
#include "platform/failure.h"
#include "platform/filenamerules.h"
#include "platform/posixfilesystem.h"
#include "rawtree.h"
#include "recordinghost.h"
#include "scripteddialogs.h"

namespace {

// The picture folder of the Windows-rule fixture, in listing order.
void plantPictures(FakeFileSystem& fs, const QString& top)
{
    // Flags, where given, are the file attributes the command filters on; the files without one
    // are plain.
    fs.addFile(top + u"\\a.jpg"_qs);
    fs.addFile(top + u"\\~$b.jpg"_qs);
    fs.addFile(top + u"\\notes.txt"_qs);
    fs.addFile(top + u"\\thumbs.jpg"_qs, 34);
    fs.addFile(top + u"\\hidden.jpg"_qs, 2);
    fs.addFile(top + u"\\system.jpg"_qs, 38);
    fs.addFile(top + u"\\noext"_qs);
    fs.addFile(top + u"\\gone.jpg"_qs);
    // The file is still listed by the search but is gone when the command tests it, so it must be
    // dropped rather than reported.
    fs.vanishAfterSearch(top + u"\\gone.jpg"_qs);
    fs.addFile(top + u"\\sub\\deep\\d.JPG"_qs);
    fs.addFile(top + u"\\sub\\c.jpg"_qs);
    fs.addFolder(top + u"\\empty"_qs);
}

// The step numbers of the add-folder command's error reports, in order.
QList<int> reportedSteps(const QStringList& messages)
{
    // Built once, since the procedure path text is fixed; escape keeps any regex characters in
    // that path literal.
    static const QRegularExpression line(
      QRegularExpression::escape(ProcedurePath::PushButton4_Click.toString()) +
      u"at line (\\d+)"_qs);
    QList<int> steps;
    for (const QString& text : messages) {
        const QRegularExpressionMatch match = line.match(text);
        // A message without a step is recorded as -1, so a foreign message still makes the list
        // comparison fail instead of vanishing.
        steps.append(match.hasMatch() ? match.captured(1).toInt() : -1);
    }
    return steps;
}

// One row each for the failure points whose reports failedStepIsReportedWithItsNumber checks.
enum class Fault
{
    SettingsUnwritable,
    BusyPointer,
    DefaultPointer,
    FolderSearch,
    Append,
};

} // namespace

// Needed so Fault can be a QTest data column.
Q_DECLARE_METATYPE(Fault)

class TestAddFolderCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void gathers_data();
    void gathers();
    void promptCancelledChangesNothing();
    void pickerCancelledKeepsTheExtension();
    void remembersAnswersForNextTime();
    void driveRootGivesSingleSeparators();
    void deniedFolderAddsNothing();
    void searchFailureIsReportedAndGatherGoesOn();
    void busyPointerDuringTheWalk();
    void failedStepIsReportedWithItsNumber_data();
    void failedStepIsReportedWithItsNumber();
    void realHostileTree();

private:
    void run(const QString& extension, const QString& folder);

    // Owned through pointers so init can rebuild each one before every test.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<FakeFileSystem> m_fs;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<RecordingHost> m_host;
};

// Runs before each test, so settings, the fake tree, queued answers and the host's records never
// carry over between tests.
void TestAddFolderCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<SettingsStore>(m_dir->filePath(u"settings.ini"_qs));
    m_fs = std::make_unique<FakeFileSystem>(PathSyntax::Windows);
    plantPictures(*m_fs, u"C:\\Pics"_qs);
    // Assigning a fresh object clears answers, records and the onShown hook left by an earlier
    // test.
    m_dialogs = ScriptedDialogs();
    m_dialogs.setApplicationTitle(u"Varnello"_qs);
    m_host = std::make_unique<RecordingHost>();
}

// Queues one answer per dialog, then builds a new command each call; the settings store is shared,
// so a second run sees what the first one saved.
void TestAddFolderCommand::run(const QString& extension, const QString& folder)
{
    m_dialogs.inputAnswers.enqueue(extension);
    m_dialogs.pickFolderAnswers.enqueue(folder);
    // The empty callback stands in for event processing during the walk.
    AddFolderCommand command(
      *m_host, m_dialogs, *m_settings, *m_fs, [] {}, PathSyntax::Windows);
    command.PushButton4_Click();
}

void TestAddFolderCommand::gathers_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("expected");

    // Lock files ("~") and hidden archive files (34) never come; hidden (2)
    // and hidden system archive (38) files do; a file gone before its open
    // test does not. The folder's own files first, then level by level.
    QTest::newRow("one extension, without regard to case")
      << u"jpg"_qs
      << QStringList{ u"C:\\Pics\\a.jpg"_qs,
                      u"C:\\Pics\\hidden.jpg"_qs,
                      u"C:\\Pics\\system.jpg"_qs,
                      u"C:\\Pics\\sub\\c.jpg"_qs,
                      u"C:\\Pics\\sub\\deep\\d.JPG"_qs };
    QTest::newRow("star takes every file, also without a dot")
      << u"*"_qs << QStringList{ u"C:\\Pics\\a.jpg"_qs,           u"C:\\Pics\\notes.txt"_qs,
                                 u"C:\\Pics\\hidden.jpg"_qs,      u"C:\\Pics\\system.jpg"_qs,
                                 u"C:\\Pics\\noext"_qs,           u"C:\\Pics\\sub\\c.jpg"_qs,
                                 u"C:\\Pics\\sub\\deep\\d.JPG"_qs };
    // No match still runs without messages and saves the extension.
    QTest::newRow("an extension nothing has") << u"png"_qs << QStringList{};
    const QStringList jpegs{ u"C:\\Pics\\a.jpg"_qs,
                             u"C:\\Pics\\hidden.jpg"_qs,
                             u"C:\\Pics\\system.jpg"_qs,
                             u"C:\\Pics\\sub\\c.jpg"_qs,
                             u"C:\\Pics\\sub\\deep\\d.JPG"_qs };
    QTest::newRow("a leading dot is the extension's own") << u".jpg"_qs << jpegs;
    // Both ".jpg" and "*.jpg" gather the same five files as "jpg".
    QTest::newRow("a whole pattern is taken as its extension") << u"*.jpg"_qs << jpegs;
}

void TestAddFolderCommand::gathers()
{
    QFETCH(QString, extension);
    QFETCH(QStringList, expected);
    run(extension, u"C:\\Pics"_qs);
    QCOMPARE(m_host->list.texts(), expected);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{});
    // What the user typed comes back as the next default.
    QCOMPARE(m_settings->GetSetting(u"Extension"_qs, QString()), extension);
}

void TestAddFolderCommand::promptCancelledChangesNothing()
{
    // An empty answer is taken as Cancel at the prompt: only the prompt shows, nothing is saved,
    // and the pointer is never touched.
    run(QString(), u"C:\\Pics"_qs);
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.shown.first().kind, ScriptedDialogs::Shown::Input);
    QCOMPARE(m_settings->GetSetting(u"Extension"_qs, u"unset"_qs), u"unset"_qs);
    QCOMPARE(m_settings->GetSetting(u"LastFolder"_qs, u"unset"_qs), u"unset"_qs);
    QVERIFY(m_host->list.texts().isEmpty());
    QVERIFY(m_host->pointerHistory.isEmpty());
}

void TestAddFolderCommand::pickerCancelledKeepsTheExtension()
{
    m_settings->SaveSetting(u"LastFolder"_qs, u"C:\\Before"_qs);
    // Cancelling the picker still leaves the extension saved, but the old LastFolder stays.
    run(u"gif"_qs, QString(QLatin1String("")));
    QCOMPARE(m_settings->GetSetting(u"Extension"_qs, u"unset"_qs), u"gif"_qs);
    QCOMPARE(m_settings->GetSetting(u"LastFolder"_qs, u"unset"_qs), u"C:\\Before"_qs);
    QVERIFY(m_host->list.texts().isEmpty());
    QVERIFY(m_host->pointerHistory.isEmpty());
}

void TestAddFolderCommand::remembersAnswersForNextTime()
{
    run(u"jpg"_qs, u"C:\\Pics"_qs);
    run(u"txt"_qs, u"C:\\Pics\\sub"_qs);

    // Two runs of prompt then picker give four dialogs; the first run's defaults are "*" and an
    // empty folder, the second's are the first run's answers.
    QCOMPARE(m_dialogs.shown.size(), 4);
    const ScriptedDialogs::Shown& firstPrompt = m_dialogs.shown.at(0);
    QCOMPARE(firstPrompt.text,
             u"Enter file extension to load:\r\r(* for all files, txt for all "
             u"txt files, doc for all doc files, etc.)"_qs);
    QCOMPARE(firstPrompt.caption, u"Varnello"_qs);
    QCOMPARE(firstPrompt.defaultAnswer, u"*"_qs);
    const ScriptedDialogs::Shown& firstPicker = m_dialogs.shown.at(1);
    QCOMPARE(firstPicker.kind, ScriptedDialogs::Shown::PickFolder);
    QCOMPARE(firstPicker.text, u"Please select folder:"_qs);
    QCOMPARE(firstPicker.defaultAnswer, QString());
    QCOMPARE(m_dialogs.shown.at(2).defaultAnswer, u"jpg"_qs);
    QCOMPARE(m_dialogs.shown.at(3).defaultAnswer, u"C:\\Pics"_qs);
    QCOMPARE(m_settings->GetSetting(u"Extension"_qs, QString()), u"txt"_qs);
    QCOMPARE(m_settings->GetSetting(u"LastFolder"_qs, QString()), u"C:\\Pics\\sub"_qs);
}

void TestAddFolderCommand::driveRootGivesSingleSeparators()
{
    // Plants a second copy at the drive root, so "C:\" holds its own three matching files plus
    // C:\sub's two and C:\Pics's five, ten in all.
    plantPictures(*m_fs, u"C:"_qs);
    run(u"jpg"_qs, u"C:\\"_qs);
    // The root's own files come first, then C:\Pics, which is walked before C:\sub.
    QCOMPARE(m_host->list.texts().mid(0, 5),
             (QStringList{ u"C:\\a.jpg"_qs,
                           u"C:\\hidden.jpg"_qs,
                           u"C:\\system.jpg"_qs,
                           u"C:\\Pics\\a.jpg"_qs,
                           u"C:\\Pics\\hidden.jpg"_qs }));
    // Joining "C:\" with a name must not double the separator.
    for (const QString& path : m_host->list.texts())
        QVERIFY2(!path.contains(u"\\\\"_qs), qPrintable(path));
    QCOMPARE(m_host->list.texts().size(), 10);
}

void TestAddFolderCommand::deniedFolderAddsNothing()
{
    // A folder that cannot be listed adds nothing and shows no message, yet the pointer still goes
    // busy (11) and back to default (0).
    m_fs->failListing(u"C:\\Pics"_qs, 70);
    run(u"jpg"_qs, u"C:\\Pics"_qs);
    QVERIFY(m_host->list.texts().isEmpty());
    QCOMPARE(m_dialogs.messageTexts(), QStringList{});
    QCOMPARE(m_host->pointerHistory, (QList<int>{ 11, 0 }));
}

void TestAddFolderCommand::searchFailureIsReportedAndGatherGoesOn()
{
    // Only the file search of sub fails: its c.jpg is lost and reported at step 122, but its
    // subfolder deep is still walked, so d.JPG is gathered.
    m_fs->failSearch(u"C:\\Pics\\sub"_qs, 57);
    run(u"jpg"_qs, u"C:\\Pics"_qs);
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList{ ErrorReportText(
               FakeFileSystem::describe(57), ProcedurePath::PushButton4_Click, 122) });
    QCOMPARE(m_host->list.texts(),
             (QStringList{ u"C:\\Pics\\a.jpg"_qs,
                           u"C:\\Pics\\hidden.jpg"_qs,
                           u"C:\\Pics\\system.jpg"_qs,
                           u"C:\\Pics\\sub\\deep\\d.JPG"_qs }));
    QCOMPARE(m_host->pointerHistory, (QList<int>{ 11, 0 }));
}

void TestAddFolderCommand::busyPointerDuringTheWalk()
{
    // The events callback samples the pointer each time the walk yields; none of those samples may
    // be the default 0.
    QList<int> seenByEvents;
    m_dialogs.inputAnswers.enqueue(u"jpg"_qs);
    m_dialogs.pickFolderAnswers.enqueue(u"C:\\Pics"_qs);
    AddFolderCommand command(
      *m_host,
      m_dialogs,
      *m_settings,
      *m_fs,
      [&] { seenByEvents.append(m_host->pointer()); },
      PathSyntax::Windows);
    command.PushButton4_Click();
    QVERIFY(!seenByEvents.isEmpty());
    QVERIFY(!seenByEvents.contains(0));
    QCOMPARE(m_host->pointerHistory, (QList<int>{ 11, 0 }));
}

void TestAddFolderCommand::failedStepIsReportedWithItsNumber_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QList<int>>("steps");

    QTest::newRow("storing the extension and the folder")
      << Fault::SettingsUnwritable << QList<int>{ 100, 334 };
    QTest::newRow("showing the busy pointer") << Fault::BusyPointer << QList<int>{ 112 };
    QTest::newRow("searching a folder's files") << Fault::FolderSearch << QList<int>{ 122 };
    QTest::newRow("appending the gathered files") << Fault::Append << QList<int>{ 132 };
    QTest::newRow("restoring the pointer") << Fault::DefaultPointer << QList<int>{ 136 };
}

void TestAddFolderCommand::failedStepIsReportedWithItsNumber()
{
    QFETCH(Fault, fault);
    QFETCH(QList<int>, steps);
    switch (fault) {
        case Fault::SettingsUnwritable:
            // A folder where the file should be cannot be written, even by root.
            QVERIFY(QDir().mkpath(m_dir->filePath(u"locked"_qs)));
            // The settings path names a folder, so no write to it can succeed.
            m_settings = std::make_unique<SettingsStore>(m_dir->filePath(u"locked"_qs));
            break;
        case Fault::BusyPointer:
            // The host fails when the pointer is set to this value, 11 for busy or 0 for default.
            m_host->failingPointer = 11;
            break;
        case Fault::DefaultPointer:
            m_host->failingPointer = 0;
            break;
        case Fault::FolderSearch:
            m_fs->failSearch(u"C:\\Pics"_qs, 57);
            break;
        case Fault::Append:
            m_host->appendFails = true;
            break;
    }
    run(u"jpg"_qs, u"C:\\Pics"_qs);
    QCOMPARE(reportedSteps(m_dialogs.messageTexts()), steps);
}

void TestAddFolderCommand::realHostileTree()
{
    RawTree tree;
    // Eight files the walk must gather, with awkward bytes in their names; the hidden, lock and
    // png files planted next must stay out.
    const QList<QByteArray> kept{ "a.jpg",
                                  "with space.jpg",
                                  "\"quoted\" 'name'.jpg",
                                  "new\nline.jpg",
                                  "\xf0\x9f\x93\xb7.jpg",
                                  "bad\xff.jpg",
                                  "sub/b.jpg",
                                  "\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe/c.jpg" };
    QVERIFY(tree.folder("sub") && tree.folder("\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe"));
    for (const QByteArray& name : kept)
        QVERIFY(tree.file(name));
    QVERIFY(tree.file(".hidden.jpg"));
    QVERIFY(tree.file("~$lock.jpg"));
    QVERIFY(tree.file("other.png"));
    // The link back up to the top folder must not make the walk gather anything twice.
    QVERIFY(tree.link("..", "sub/up"));

    PosixFileSystem fs;
    PathSyntax syntax = PathSyntax::Posix;
    AddFolderCommand command(
      *m_host, m_dialogs, *m_settings, fs, [] {}, syntax);
    m_dialogs.inputAnswers.enqueue(u"jpg"_qs);
    m_dialogs.pickFolderAnswers.enqueue(tree.path());
    command.PushButton4_Click();

    QCOMPARE(m_dialogs.messageTexts(), QStringList{});
    QStringList expected;
    for (const QByteArray& name : kept)
        expected.append(DecodeFileName(tree.at(name)));
    // Every kept file, each exactly once (compared as sets here; the order
    // within a folder is the file system's, tested there).
    QStringList sortedGathered = m_host->list.texts();
    std::sort(sortedGathered.begin(), sortedGathered.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(sortedGathered, expected);
    for (const QString& path : m_host->list.texts())
        QVERIFY2(::access(EncodeFileName(path).constData(), F_OK) == 0, qPrintable(path));
    // The folder's own files come before those of its subfolders.
    QCOMPARE(m_host->list.texts().mid(6),
             (QStringList{ DecodeFileName(tree.at("sub/b.jpg")),
                           DecodeFileName(tree.at("\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe/c.jpg")) }));
}

// Runs the tests without a GUI application, which these fakes do not need.
QTEST_GUILESS_MAIN(TestAddFolderCommand)
#include "tst_addfoldercommand.moc"
