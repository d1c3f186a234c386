/*
 * Drives AddFolder, the folder walker and file search, against a scripted FakeFileSystem and
 * against real POSIX trees. Each walk row plants folders, links, attributes and listing failures
 * through a Setup callback; GetSubDirectories2016 then rewrites the start list in place, and the
 * row compares the result. ScriptedDialogs records every message shown, so rows that expect
 * silence also check that nothing was reported. The real-tree tests build folders with RawTree,
 * walk them through PosixFileSystem, and give up root rights with Unprivileged where permissions
 * matter. Further slots cover GetFilesInFolder and its attribute variant, how a search failure
 * reaches the caller, HasInvalidChars under both rule sets, and BrowseForFolder.
 */
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errorreport.h"
#include "fakefilesystem.h"
#include "folderimport/addfolder.h"
#include "platform/failure.h"
#include "platform/filenamerules.h"
#include "platform/posixfilesystem.h"
#include "rawtree.h"
#include "scripteddialogs.h"
#include "unprivileged.h"

// A file-system fixture: the walk starts at "C:\A" (Windows rules) or "/A"
// (POSIX rules); a setup row names what it plants.
using Setup = std::function<void(FakeFileSystem&)>;
// Setup is a std::function held in a data column. Registering it as a metatype lets QTest store it
// and QFETCH return it.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(PathSyntax)

class TestAddFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void walk_data();
    void walk();
    void failuresAreReported();
    void realLinkLoopEndsAndGathersEachFolderOnce();
    void realHostileNamesAreWalked();
    void realUnreadableFolderIsRemoved();
    void realPathNearLengthLimit();
    void getFilesInFolder_data();
    void getFilesInFolder();
    void searchFailurePassesToCaller();
    void hasInvalidChars_data();
    void hasInvalidChars();
    void browseForFolder_data();
    void browseForFolder();
};

void TestAddFolder::walk_data()
{
    QTest::addColumn<PathSyntax>("syntax");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<bool>("recurse");
    QTest::addColumn<QStringList>("expected");

    const auto win = PathSyntax::Windows;
    const auto posix = PathSyntax::Posix;
    // Start folders end with a separator, and the rows expect every folder added to the list to
    // end with one too.
    const QStringList winStart{ u"C:\\A\\"_qs };
    const QStringList posixStart{ u"/A/"_qs };

    // Folders are added level by level: first the start, then its children in listing order, then
    // the children of each of those in turn.
    QTest::newRow("level by level, grouped by parent")
      << win << Setup([](FakeFileSystem& fs) {
             fs.addFolder(u"C:\\A\\B\\D"_qs);
             fs.addFolder(u"C:\\A\\C"_qs);
         })
      << winStart << true
      << QStringList{ u"C:\\A\\"_qs, u"C:\\A\\B\\"_qs, u"C:\\A\\C\\"_qs, u"C:\\A\\B\\D\\"_qs };
    QTest::newRow("listing order is kept, not sorted") << win << Setup([](FakeFileSystem& fs) {
        fs.addFolder(u"C:\\A\\z"_qs);
        fs.addFolder(u"C:\\A\\a"_qs);
    }) << winStart << true << QStringList{ u"C:\\A\\"_qs, u"C:\\A\\z\\"_qs, u"C:\\A\\a\\"_qs };
    // Without recursion only one level below the start is listed.
    QTest::newRow("without recursion only direct subfolders")
      << win << Setup([](FakeFileSystem& fs) { fs.addFolder(u"C:\\A\\B\\D"_qs); }) << winStart
      << false << QStringList{ u"C:\\A\\"_qs, u"C:\\A\\B\\"_qs };
    QTest::newRow("empty collection stays empty")
      << win << Setup([](FakeFileSystem& fs) { fs.addFolder(u"C:\\A"_qs); }) << QStringList{}
      << true << QStringList{};
    // A start folder that does not exist stays in the list, but nothing is added for it.
    QTest::newRow("missing start is kept but not listed")
      << win << Setup([](FakeFileSystem&) {}) << winStart << true << winStart;
    // The start here is the drive letter followed by two backslashes. Each child is built from the
    // start text, so the doubled separator is carried into every path below. NormalizePath's rows
    // expect such a path to collapse back to one separator.
    QTest::newRow("drive root doubles the separator below it")
      << win << Setup([](FakeFileSystem& fs) { fs.addFolder(u"C:\\sub\\deeper"_qs); })
      << QStringList{ u"C:\\\\"_qs } << true
      << QStringList{ u"C:\\\\"_qs, u"C:\\\\sub\\"_qs, u"C:\\\\sub\\deeper\\"_qs };
    // Folders are planted with numeric attribute values. The rows expect those with 22 and 1046 to
    // be left out together with everything under them, while those with 54 and 18 are kept.
    QTest::newRow("system folders 22 and 1046 are skipped with their trees")
      << win << Setup([](FakeFileSystem& fs) {
             fs.addFolder(u"C:\\A\\sys\\below"_qs);
             fs.addFolder(u"C:\\A\\sys"_qs, 22);
             fs.addFolder(u"C:\\A\\junction\\below"_qs);
             fs.addFolder(u"C:\\A\\junction"_qs, 1046);
             fs.addFolder(u"C:\\A\\archived"_qs, 54);
             fs.addFolder(u"C:\\A\\hidden"_qs, 18);
         })
      << winStart << true
      << QStringList{ u"C:\\A\\"_qs, u"C:\\A\\archived\\"_qs, u"C:\\A\\hidden\\"_qs };
    // A start folder with attribute 22 stays in the list, but its subfolders are not added. A
    // drive root with the same value is listed through normally.
    QTest::newRow("system start folder stays but is not listed")
      << win << Setup([](FakeFileSystem& fs) {
             fs.addFolder(u"C:\\A\\B"_qs);
             fs.addFolder(u"C:\\A"_qs, 22);
         })
      << winStart << true << winStart;
    QTest::newRow("system root is listed") << win << Setup([](FakeFileSystem& fs) {
        fs.addFolder(u"C:\\B"_qs);
        fs.addFolder(u"C:\\"_qs, 22);
    }) << QStringList{ u"C:\\"_qs } << true << QStringList{ u"C:\\"_qs, u"C:\\B\\"_qs };
    // Under Windows rules a folder whose name fails HasInvalidChars is left out with its subtree:
    // tab, U+0085 and Cyrillic here. "café" passes and is kept.
    QTest::newRow("invalid names are skipped with their trees, Windows rules")
      << win << Setup([](FakeFileSystem& fs) {
             fs.addFolder(u"C:\\A\\tab\there\\x"_qs);
             fs.addFolder(u"C:\\A\\c1\u0085\\x"_qs);
             fs.addFolder(u"C:\\A\\Фото\\x"_qs);
             fs.addFolder(u"C:\\A\\café"_qs);
         })
      << winStart << true << QStringList{ u"C:\\A\\"_qs, u"C:\\A\\café\\"_qs };
    QTest::newRow("every name is valid under POSIX rules")
      << posix << Setup([](FakeFileSystem& fs) {
             fs.addFolder(u"/A/Фото/写真"_qs);
             fs.addFolder(u"/A/why?"_qs);
             fs.addFolder(u"/A/del\u007f"_qs);
             fs.addFolder(u"/A/tab\there/x"_qs);
             fs.addFolder(u"/A/c1\u0085"_qs);
             fs.addFolder(u"/A/🙂"_qs);
         })
      << posixStart << true
      << QStringList{ u"/A/"_qs,           u"/A/Фото/"_qs,      u"/A/why?/"_qs,
                      u"/A/del\u007f/"_qs, u"/A/tab\there/"_qs, u"/A/c1\u0085/"_qs,
                      u"/A/🙂/"_qs,      u"/A/Фото/写真/"_qs, u"/A/tab\there/x/"_qs };
    // A 260-character name is left out, while a 250-character name is kept.
    QTest::newRow("a name longer than the limit is skipped")
      << win << Setup([](FakeFileSystem& fs) {
             fs.addFolder(u"C:\\A\\"_qs + QString(260, u'n'));
             fs.addFolder(u"C:\\A\\"_qs + QString(250, u'm'));
         })
      << winStart << true
      << QStringList{ u"C:\\A\\"_qs, u"C:\\A\\"_qs + QString(250, u'm') + u"\\"_qs };
    // "C:\" + 255 characters + "\" is 259 characters and is listed; one more
    // and the entry, with its separator, reaches 260.
    QTest::newRow("length limit counts the trailing separator")
      << win << Setup([](FakeFileSystem& fs) {
             // The limit applies to the folder being listed. Under the 259-character start the
             // longer "sub" path is still gathered, while the 260-character start stays in the
             // list but nothing below it is read.
             fs.addFolder(u"C:\\"_qs + QString(255, u'a') + u"\\sub"_qs);
             fs.addFolder(u"C:\\"_qs + QString(256, u'b') + u"\\sub"_qs);
         })
      << QStringList{ u"C:\\"_qs + QString(255, u'a') + u"\\"_qs,
                      u"C:\\"_qs + QString(256, u'b') + u"\\"_qs }
      << true
      << QStringList{ u"C:\\"_qs + QString(255, u'a') + u"\\"_qs,
                      u"C:\\"_qs + QString(256, u'b') + u"\\"_qs,
                      u"C:\\"_qs + QString(255, u'a') + u"\\sub\\"_qs };
    // A listing failure with code 70 on the start removes the start from the list, and nothing is
    // added. Code 76 on a subfolder removes only that subfolder, and its siblings are still
    // walked.
    QTest::newRow("start denied is removed") << win << Setup([](FakeFileSystem& fs) {
        fs.addFolder(u"C:\\A\\B"_qs);
        fs.failListing(u"C:\\A"_qs, 70);
    }) << winStart << true << QStringList{};
    QTest::newRow("subfolder gone is removed, siblings stay")
      << win << Setup([](FakeFileSystem& fs) {
             fs.addFolder(u"C:\\A\\B\\x"_qs);
             fs.addFolder(u"C:\\A\\C\\y"_qs);
             fs.failListing(u"C:\\A\\B"_qs, 76);
         })
      << winStart << true << QStringList{ u"C:\\A\\"_qs, u"C:\\A\\C\\"_qs, u"C:\\A\\C\\y\\"_qs };
    // The third argument makes the listing fail after one name. With code 70 the folder itself is
    // dropped, but the subfolder found before the failure stays and is walked.
    QTest::newRow("denied halfway keeps the names found before")
      << win << Setup([](FakeFileSystem& fs) {
             fs.addFolder(u"C:\\A\\B\\x"_qs);
             fs.addFolder(u"C:\\A\\C"_qs);
             fs.failListing(u"C:\\A"_qs, 70, 1);
         })
      << winStart << true << QStringList{ u"C:\\A\\B\\"_qs, u"C:\\A\\B\\x\\"_qs };
    // With code 57 after one name, the folder and the name found so far stay, the rest of the
    // listing is lost, and no message is shown.
    QTest::newRow("other listing failure is dropped, folder and names stay")
      << win << Setup([](FakeFileSystem& fs) {
             fs.addFolder(u"C:\\A\\B"_qs);
             fs.addFolder(u"C:\\A\\C"_qs);
             fs.failListing(u"C:\\A"_qs, 57, 1);
         })
      << winStart << true << QStringList{ u"C:\\A\\"_qs, u"C:\\A\\B\\"_qs };
    // A link that points back to an ancestor is not followed again, so a loop ends.
    QTest::newRow("link back above is not walked again") << posix << Setup([](FakeFileSystem& fs) {
        fs.addFolder(u"/A/B/C"_qs);
        fs.addFolderLink(u"/A/B/up"_qs, u"/A"_qs);
    }) << posixStart << true << QStringList{ u"/A/"_qs, u"/A/B/"_qs, u"/A/B/C/"_qs };
    // When two ways lead to one folder, the alias, met after the real folder, is dropped.
    QTest::newRow("two ways to one folder give it once") << posix << Setup([](FakeFileSystem& fs) {
        fs.addFolder(u"/A/real/x"_qs);
        fs.addFolderLink(u"/A/alias"_qs, u"/A/real"_qs);
    }) << posixStart << true << QStringList{ u"/A/"_qs, u"/A/real/"_qs, u"/A/real/x/"_qs };
    // A link to a folder not reached any other way is listed and walked under the link's own name.
    QTest::newRow("link elsewhere is walked like a folder")
      << posix << Setup([](FakeFileSystem& fs) {
             fs.addFolder(u"/A"_qs);
             fs.addFolder(u"/other/x"_qs);
             fs.addFolderLink(u"/A/link"_qs, u"/other"_qs);
         })
      << posixStart << true << QStringList{ u"/A/"_qs, u"/A/link/"_qs, u"/A/link/x/"_qs };
}

void TestAddFolder::walk()
{
    QFETCH(PathSyntax, syntax);
    QFETCH(Setup, setup);
    QFETCH(QStringList, start);
    QFETCH(bool, recurse);
    QFETCH(QStringList, expected);

    // Every row gets a fresh fake file system, so plantings and failures do not carry over between
    // rows.
    FakeFileSystem fs(syntax);
    setup(fs);
    ScriptedDialogs dialogs;
    AddFolder addFolder(
      fs, dialogs, [] {}, syntax);
    addFolder.GetSubDirectories2016(start, recurse);
    QCOMPARE(start, expected);
    // The walk rows expect no dialog at all, so every failure planted in the table is handled
    // without a message.
    QCOMPARE(dialogs.messageTexts(), QStringList{});
}

void TestAddFolder::failuresAreReported()
{
    FakeFileSystem fs(PathSyntax::Windows);
    fs.addFolder(u"C:\\A\\B\\x"_qs);
    fs.addFolder(u"C:\\A\\C"_qs);
    fs.failLookup(u"C:\\A\\B"_qs, 57);
    ScriptedDialogs dialogs;
    AddFolder addFolder(
      fs, dialogs, [] {}, PathSyntax::Windows);
    QStringList folders{ u"C:\\A\\"_qs };
    addFolder.GetSubDirectories2016(folders, true);

    // The lookup fails in its own level (step 112) and again when the level
    // above checks the folder (step 158, a test, so the folder is taken).
    const QString description = FakeFileSystem::describe(57);
    // Each report is built by ErrorReportText from the failure's description, the procedure and a
    // step number, in the order they occurred.
    QCOMPARE(
      dialogs.messageTexts(),
      (QStringList{ ErrorReportText(description, ProcedurePath::GetSubDirectories2016, 112),
                    ErrorReportText(description, ProcedurePath::GetSubDirectories2016, 158) }));
    QCOMPARE(dialogs.shown.first().caption, u"Application Error"_qs);
    // A failed lookup is reported but does not remove anything: B and its child are still
    // gathered.
    QCOMPARE(
      folders,
      (QStringList{ u"C:\\A\\"_qs, u"C:\\A\\B\\"_qs, u"C:\\A\\C\\"_qs, u"C:\\A\\B\\x\\"_qs }));
}

namespace {

// Walks a real folder recursively with PosixFileSystem and returns the gathered list. The QCOMPARE
// sits in an immediately invoked lambda because QCOMPARE returns from the function it is written
// in, which must return void. A failure is still recorded, and the list is still returned.
QStringList walkReal(const QString& start)
{
    PosixFileSystem fs;
    ScriptedDialogs dialogs;
    AddFolder addFolder(fs, dialogs, [] {});
    QStringList folders{ start + u'/' };
    addFolder.GetSubDirectories2016(folders, true);
    [&] { QCOMPARE(dialogs.messageTexts(), QStringList{}); }();
    return folders;
}

} // namespace

void TestAddFolder::realLinkLoopEndsAndGathersEachFolderOnce()
{
    RawTree tree;
    QVERIFY(tree.folder("top") && tree.folder("top/a") && tree.folder("top/a/b"));
    // "back" points two levels up to top, and "self" points to its own folder. Both form loops,
    // and the expected list holds each real folder exactly once.
    QVERIFY(tree.link("../..", "top/a/b/back"));
    QVERIFY(tree.link(".", "top/a/self"));

    const QString top = tree.path() + u"/top"_qs;
    QCOMPARE(walkReal(top), (QStringList{ top + u"/"_qs, top + u"/a/"_qs, top + u"/a/b/"_qs }));
}

void TestAddFolder::realHostileNamesAreWalked()
{
    RawTree tree;
    // Every name is legal on the file system, control characters included, so
    // each folder and the one inside it is walked.
    const QList<QByteArray> names{ "with space",
                                   "\"quoted\" 'it'",
                                   "\xf0\x9f\x93\xb7",
                                   "bad\xff\xfe",
                                   "\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe",
                                   ".dot",
                                   "why?",
                                   "new\nline",
                                   "tab\there",
                                   "next\xc2\x85line" };
    for (const QByteArray& name : names)
        QVERIFY(tree.folder(name) && tree.folder(name + "/inner"));

    const QStringList folders = walkReal(tree.path());
    QStringList expected{ tree.path() + u"/"_qs };
    for (const QByteArray& name : names)
        expected.append(tree.path() + u'/' + DecodeFileName(name) + u'/');
    for (const QByteArray& name : names)
        expected.append(tree.path() + u'/' + DecodeFileName(name) + u"/inner/"_qs);
    // Real listing order is not fixed, so the lists are compared as sets. The size check then
    // catches duplicates, and each gathered path, encoded back to bytes, must exist on disk.
    // Together these show that names with control characters or invalid UTF-8 survive decoding and
    // encoding.
    QCOMPARE(QSet<QString>(folders.cbegin(), folders.cend()),
             QSet<QString>(expected.cbegin(), expected.cend()));
    QCOMPARE(folders.size(), expected.size());
    for (const QString& folder : folders)
        QVERIFY2(::access(EncodeFileName(folder).constData(), F_OK) == 0, qPrintable(folder));
}

void TestAddFolder::realUnreadableFolderIsRemoved()
{
    RawTree tree;
    QVERIFY(tree.folder("open") && tree.folder("open/sub"));
    QVERIFY(tree.folder("closed") && tree.folder("closed/sub"));
    ::chmod(tree.at("closed").constData(), 0);

    QStringList folders;
    {
        const Unprivileged unprivileged;
        QVERIFY(Unprivileged::active());
        folders = walkReal(tree.path());
    }

    const QString top = tree.path();
    QCOMPARE(folders, (QStringList{ top + u"/"_qs, top + u"/open/"_qs, top + u"/open/sub/"_qs }));
}

void TestAddFolder::realPathNearLengthLimit()
{
    RawTree tree;
    // Folders of 200-byte names, nested until the next would pass 4095 bytes
    // with its separator; the last one is made relative to its parent.
    const QByteArray name(200, 'd');
    QByteArray path = tree.base();
    QStringList expected{ tree.path() + u'/' };
    // Each pass adds '/' plus 200 bytes while the new path plus a trailing separator stays within
    // 4095 bytes. Every folder made this way is expected in the walk.
    while (path.size() + 1 + name.size() + 1 <= 4095) {
        path += '/' + name;
        QVERIFY(::mkdir(path.constData(), 0755) == 0);
        expected.append(DecodeFileName(path) + u'/');
    }
    // The deepest folder is created relative to an open descriptor of its parent, because its full
    // path would be over the limit.
    const int parent = ::open(path.constData(), O_DIRECTORY | O_CLOEXEC);
    QVERIFY(parent >= 0);
    QVERIFY(::mkdirat(parent, name.constData(), 0755) == 0);

    // The folder too long to list is left out, and the walk ends.
    const QStringList folders = walkReal(tree.path());
    // Only a relative removal reaches the folder past the limit.
    ::unlinkat(parent, name.constData(), AT_REMOVEDIR);
    ::close(parent);
    QCOMPARE(folders, expected);
}

void TestAddFolder::getFilesInFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("names");

    // Matching ignores case, so "b.JPG" matches "*.jpg". A folder named like a match is left out,
    // and a file that vanishes after the search is dropped. Names come back in listing order.
    QTest::newRow("matching files in listing order")
      << u"C:\\P"_qs << u"*.jpg"_qs << QStringList{ u"b.JPG"_qs, u"a.jpg"_qs, u"~$lock.jpg"_qs };
    // A folder given with a trailing separator gives the same result as one without.
    QTest::newRow("a trailing separator is not doubled")
      << u"C:\\P\\"_qs << u"*.jpg"_qs << QStringList{ u"b.JPG"_qs, u"a.jpg"_qs, u"~$lock.jpg"_qs };
    // "*.*" also matches "noext", which has no dot. Files planted with attribute values 34 and 38
    // are returned as well.
    QTest::newRow("every file, hidden and system ones too")
      << u"C:\\P"_qs << u"*.*"_qs
      << QStringList{ u"b.JPG"_qs, u"a.jpg"_qs, u"~$lock.jpg"_qs, u"noext"_qs, u"thumbs.db"_qs };
}

void TestAddFolder::getFilesInFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, pattern);
    QFETCH(QStringList, names);

    FakeFileSystem fs(PathSyntax::Windows);
    fs.addFile(u"C:\\P\\b.JPG"_qs);
    fs.addFile(u"C:\\P\\a.jpg"_qs);
    fs.addFolder(u"C:\\P\\folder.jpg"_qs);
    fs.addFile(u"C:\\P\\~$lock.jpg"_qs, 34);
    fs.addFile(u"C:\\P\\gone.jpg"_qs);
    fs.vanishAfterSearch(u"C:\\P\\gone.jpg"_qs);
    fs.addFile(u"C:\\P\\noext"_qs);
    fs.addFile(u"C:\\P\\thumbs.db"_qs, 38);
    ScriptedDialogs dialogs;
    AddFolder addFolder(
      fs, dialogs, [] {}, PathSyntax::Windows);

    QCOMPARE(addFolder.GetFilesInFolder(folder, pattern), names);
    // The same names with the attribute values that the same query read.
    QStringList withAttributes;
    // The attribute variant must return the same names in the same order as GetFilesInFolder.
    // value_or(-1) turns a missing file into a mismatch.
    for (const AddFolder::FoundFile& file : addFolder.filesInFolderWithAttributes(folder, pattern))
        withAttributes.append(file.name + u':' + QString::number(file.attributes));
    QStringList expected;
    for (const QString& name : std::as_const(names))
        expected.append(name + u':' +
                        QString::number(fs.attributes(folder + u"\\"_qs + name).value_or(-1)));
    QCOMPARE(withAttributes, expected);
    // IsExistingFile is true only for a file that is still there: a folder and the vanished file
    // both give false.
    QVERIFY(addFolder.IsExistingFile(u"C:\\P\\a.jpg"_qs));
    QVERIFY(!addFolder.IsExistingFile(u"C:\\P\\folder.jpg"_qs));
    QVERIFY(!addFolder.IsExistingFile(u"C:\\P\\gone.jpg"_qs));
}

void TestAddFolder::searchFailurePassesToCaller()
{
    FakeFileSystem fs(PathSyntax::Windows);
    fs.addFolder(u"C:\\P"_qs);
    fs.failSearch(u"C:\\P"_qs, 70);
    ScriptedDialogs dialogs;
    AddFolder addFolder(
      fs, dialogs, [] {}, PathSyntax::Windows);
    int code = 0;
    try {
        // A search failure is thrown to the caller as a Failure carrying its code, and no dialog
        // is shown, unlike the walk, which handles its failures itself.
        addFolder.GetFilesInFolder(u"C:\\P"_qs, u"*.*"_qs);
    } catch (const Failure& failure) {
        code = failure.code();
    }
    QCOMPARE(code, 70);
    QVERIFY(dialogs.shown.isEmpty());
}

void TestAddFolder::hasInvalidChars_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("windowsInvalid");
    QTest::addColumn<bool>("posixInvalid");

    QTest::newRow("plain name") << u"Holiday 2021"_qs << false << false;
    // An empty name is valid under both rule sets.
    QTest::newRow("empty name") << QString() << false << false;
    QTest::newRow("Latin-1 letters") << u"Café Straße"_qs << false << false;
    QTest::newRow("control character") << u"a\u0001b"_qs << true << false;
    QTest::newRow("newline") << u"a\nb"_qs << true << false;
    QTest::newRow("tab") << u"a\tb"_qs << true << false;
    QTest::newRow("delete") << u"a\u007f"_qs << true << false;
    // Under Windows rules the C1 controls and U+0085 are invalid, while the no-break space just
    // above them is accepted.
    QTest::newRow("C1 control") << u"a\u009f"_qs << true << false;
    QTest::newRow("next line U+0085") << u"a\u0085b"_qs << true << false;
    QTest::newRow("no-break space is fine") << u"a\u00a0b"_qs << false << false;
    QTest::newRow("question mark") << u"why?"_qs << true << false;
    QTest::newRow("Cyrillic") << u"Фото"_qs << true << false;
    QTest::newRow("CJK") << u"写真"_qs << true << false;
    QTest::newRow("emoji") << u"🙂"_qs << true << false;
    // The euro sign is rejected under Windows rules, as are Cyrillic, CJK, emoji and "?". Under
    // POSIX rules every name in the table is valid.
    QTest::newRow("euro sign sits among 128 to 159 in the code page") << u"€"_qs << true << false;
    // 0xDCFF is a lone surrogate, the form an undecodable byte takes in a name. It is invalid only
    // under Windows rules.
    QTest::newRow("undecodable byte escape") << QString(QChar(0xDCFF)) << true << false;
}

void TestAddFolder::hasInvalidChars()
{
    QFETCH(QString, name);
    QFETCH(bool, windowsInvalid);
    QFETCH(bool, posixInvalid);
    QCOMPARE(AddFolder::HasInvalidChars(name, PathSyntax::Windows), windowsInvalid);
    QCOMPARE(AddFolder::HasInvalidChars(name, PathSyntax::Posix), posixInvalid);
}

void TestAddFolder::browseForFolder_data()
{
    QTest::addColumn<PathSyntax>("syntax");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("result");

    QTest::newRow("cancel gives empty text") << PathSyntax::Posix << QString() << QString();
    QTest::newRow("folder without separator")
      << PathSyntax::Posix << u"/home/u/Pictures"_qs << u"/home/u/Pictures"_qs;
    QTest::newRow("trailing separator is dropped")
      << PathSyntax::Posix << u"/home/u/Pictures/"_qs << u"/home/u/Pictures"_qs;
    QTest::newRow("root keeps its separator") << PathSyntax::Posix << u"/"_qs << u"/"_qs;
    QTest::newRow("drive root keeps its separator")
      << PathSyntax::Windows << u"C:\\"_qs << u"C:\\"_qs;
    QTest::newRow("drive root gains its separator")
      << PathSyntax::Windows << u"D:"_qs << u"D:\\"_qs;
    QTest::newRow("Qt separators become the platform's")
      << PathSyntax::Windows << u"C:/Users/u"_qs << u"C:\\Users\\u"_qs;
}

void TestAddFolder::browseForFolder()
{
    QFETCH(PathSyntax, syntax);
    QFETCH(QString, answer);
    QFETCH(QString, result);

    FakeFileSystem fs(syntax);
    ScriptedDialogs dialogs;
    // A null answer is queued as an empty string. The cancel row expects an empty result for it.
    dialogs.pickFolderAnswers.enqueue(answer.isNull() ? QString(QLatin1String("")) : answer);
    AddFolder addFolder(
      fs, dialogs, [] {}, syntax);
    // The rows expect the picked path's trailing separator to be dropped except at a root. A bare
    // drive gains one, and under Windows rules forward slashes become backslashes.
    QCOMPARE(addFolder.BrowseForFolder(u"Please select folder:"_qs, u"/start"_qs), result);
    // Exactly one folder picker is shown, and it carries the prompt and default folder passed in.
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().kind, ScriptedDialogs::Shown::PickFolder);
    QCOMPARE(dialogs.shown.first().text, u"Please select folder:"_qs);
    QCOMPARE(dialogs.shown.first().defaultAnswer, u"/start"_qs);
}

QTEST_GUILESS_MAIN(TestAddFolder)
#include "tst_addfolder.moc"
