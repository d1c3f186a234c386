/*
 * Tests DropImport, which turns a drag of local files and folders into PictureList entries.
 * acceptsDrag is checked on its own. dropPaths runs on a FakeFileSystem with Windows rules to show
 * which files of a dropped folder's tree are appended, and in what order. A second drop arriving
 * during a walk shows where its entries land. drop also runs on the real file system over a
 * RawTree whose names hold raw bytes, to check that names round-trip through DecodeFileName and
 * EncodeFileName and how a "#" in a uri-list is read.
 */
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <unistd.h>

#include "fakefilesystem.h"
#include "picturelist/dropimport.h"
#include "picturelist/picturelist.h"
#include "platform/filenamerules.h"
#include "platform/posixfilesystem.h"
#include "rawtree.h"
#include "scripteddialogs.h"

using MimeSetup = std::function<void(QMimeData&)>;
// Lets a std::function that fills a QMimeData serve as a QTest column.
Q_DECLARE_METATYPE(MimeSetup)

namespace {

// The list after dropping the data on an empty one, on the real file system.
QStringList dropOnRealFiles(const QMimeData& data)
{
    PosixFileSystem fs;
    PictureList list;
    ScriptedDialogs dialogs;
    // The empty lambda is the callback a walk runs while it lets events through; nothing needs to
    // happen there.
    DropImport drop(
      list, fs, dialogs, [] {}, PathSyntax::Posix);
    // drop reads the file URLs out of the mime data, while dropPaths takes paths directly.
    drop.drop(data);
    return list.texts();
}

} // namespace

class TestDropImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acceptsDrag_data();
    void acceptsDrag();
    void drops_data();
    void drops();
    void dropDuringWalkAppendsAtTheEnd();
    void realDropKeepsEveryName();
    void hashInDroppedNames_data();
    void hashInDroppedNames();
};

void TestDropImport::acceptsDrag_data()
{
    QTest::addColumn<MimeSetup>("setup");
    QTest::addColumn<bool>("accepted");

    // Plain text naming a path carries no file URL, so the drag is refused.
    QTest::newRow("text only is refused")
      << MimeSetup([](QMimeData& data) { data.setText(u"/tmp/a.jpg"_qs); }) << false;
    QTest::newRow("web address only is refused")
      << MimeSetup([](QMimeData& data) { data.setUrls({ QUrl(u"https://example.com/a.jpg"_qs) }); })
      << false;
    QTest::newRow("nothing at all is refused") << MimeSetup([](QMimeData&) {}) << false;
    QTest::newRow("a local file is taken")
      << MimeSetup([](QMimeData& data) { data.setUrls({ QUrl::fromLocalFile(u"/tmp/a.jpg"_qs) }); })
      << true;
    // One local file is enough; the web address beside it does not cause a refusal.
    QTest::newRow("a local file among web addresses is taken") << MimeSetup([](QMimeData& data) {
        data.setUrls(
          { QUrl(u"https://example.com/a.jpg"_qs), QUrl::fromLocalFile(u"/tmp/b.jpg"_qs) });
    }) << true;
}

void TestDropImport::acceptsDrag()
{
    QFETCH(MimeSetup, setup);
    QFETCH(bool, accepted);
    QMimeData data;
    setup(data);
    QCOMPARE(DropImport::acceptsDrag(data), accepted);
}

void TestDropImport::drops_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("expected");

    // Fixture (Windows rules): folder A with a.jpg, ~$b.jpg, notes.txt, a
    // hidden archive file (34), a hidden file (2), a hidden system archive
    // file (38), subfolder S with s.png and empty subfolder E; folder B with
    // b.gif; below the drive root, r.jpg and folder R with q.jpg.
    QTest::newRow("files are appended unchanged, in the source's order")
      << QStringList{ u"C:\\A\\notes.txt"_qs, u"C:\\A\\a.jpg"_qs, u"C:\\missing\\\\x.jpg"_qs }
      << QStringList{ u"C:\\A\\notes.txt"_qs, u"C:\\A\\a.jpg"_qs, u"C:\\missing\\\\x.jpg"_qs };
    // ~$b.jpg and thumbs.db are left out, while the hidden and hidden system files are kept; the
    // folder's own files come before its subfolder's, and the empty E adds nothing.
    QTest::newRow("a folder gives every file of its tree, of any type")
      << QStringList{ u"C:\\A"_qs }
      << QStringList{ u"C:\\A\\a.jpg"_qs,
                      u"C:\\A\\notes.txt"_qs,
                      u"C:\\A\\hidden.dat"_qs,
                      u"C:\\A\\system.dat"_qs,
                      u"C:\\A\\S\\s.png"_qs };
    // Each dropped folder is walked in the order dropped; A\S is reached directly, not through A.
    QTest::newRow("two folders, each once, in order")
      << QStringList{ u"C:\\B"_qs, u"C:\\A\\S"_qs }
      << QStringList{ u"C:\\B\\b.gif"_qs, u"C:\\A\\S\\s.png"_qs };
    QTest::newRow("a folder with only an empty subfolder gives its own files")
      << QStringList{ u"C:\\A\\S"_qs } << QStringList{ u"C:\\A\\S\\s.png"_qs };
    // Files one level below the root (r.jpg) come first, then those of A, B and R, then A\S two
    // levels down; the root's trailing backslash is not doubled.
    QTest::newRow("the drive root gives single separators")
      << QStringList{ u"C:\\"_qs }
      << QStringList{ u"C:\\r.jpg"_qs,         u"C:\\A\\a.jpg"_qs,      u"C:\\A\\notes.txt"_qs,
                      u"C:\\A\\hidden.dat"_qs, u"C:\\A\\system.dat"_qs, u"C:\\B\\b.gif"_qs,
                      u"C:\\R\\q.jpg"_qs,      u"C:\\A\\S\\s.png"_qs };
    // A repeated file keeps both entries.
    QTest::newRow("the same file twice gives two entries")
      << QStringList{ u"C:\\A\\a.jpg"_qs, u"C:\\A\\a.jpg"_qs }
      << QStringList{ u"C:\\A\\a.jpg"_qs, u"C:\\A\\a.jpg"_qs };
}

void TestDropImport::drops()
{
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, expected);

    // Nothing is made under C:\missing, so the first row shows dropped files are appended whether
    // or not they exist.
    FakeFileSystem fs(PathSyntax::Windows);
    fs.addFile(u"C:\\r.jpg"_qs);
    fs.addFile(u"C:\\A\\a.jpg"_qs);
    fs.addFile(u"C:\\A\\~$b.jpg"_qs);
    fs.addFile(u"C:\\A\\notes.txt"_qs);
    // Of the three files given attributes, only this one is absent from every expected list.
    fs.addFile(u"C:\\A\\thumbs.db"_qs, 34);
    fs.addFile(u"C:\\A\\hidden.dat"_qs, 2);
    fs.addFile(u"C:\\A\\system.dat"_qs, 38);
    fs.addFile(u"C:\\A\\S\\s.png"_qs);
    fs.addFolder(u"C:\\A\\S\\E"_qs);
    fs.addFile(u"C:\\B\\b.gif"_qs);
    fs.addFile(u"C:\\R\\q.jpg"_qs);
    PictureList list;
    ScriptedDialogs dialogs;
    DropImport drop(
      list, fs, dialogs, [] {}, PathSyntax::Windows);
    // dropPaths takes the paths directly, skipping the mime data.
    drop.dropPaths(dropped);
    QCOMPARE(list.texts(), expected);
    QCOMPARE(dialogs.messageTexts(), QStringList{});
}

void TestDropImport::dropDuringWalkAppendsAtTheEnd()
{
    FakeFileSystem fs(PathSyntax::Posix);
    fs.addFile(u"/A/S/s.png"_qs);
    fs.addFile(u"/A/a.jpg"_qs);
    PictureList list;
    ScriptedDialogs dialogs;
    bool dropped = false;
    // Filled in after outer is built; outer's callback reaches it through this captured reference.
    std::unique_ptr<DropImport> inner;
    DropImport outer(
      list,
      fs,
      dialogs,
      [&] {
          // A second drop arrives while the first one's walk lets events run.
          if (!dropped) {
              // Set first, so a callback that runs many times in one walk drops only once.
              dropped = true;
              inner->dropPaths({ u"/x.jpg"_qs });
          }
      },
      PathSyntax::Posix);
    inner = std::make_unique<DropImport>(
      list, fs, dialogs, [] {}, PathSyntax::Posix);
    // An entry already in the list, so both drops are shown appending after it.
    list.AppendPath(u"/before.jpg"_qs);
    outer.dropPaths({ u"/A"_qs });
    // x.jpg, dropped mid-walk, comes before the walk's own files, so those are added together
    // after the walk; a.jpg precedes S/s.png although s.png was added first.
    QCOMPARE(list.texts(),
             (QStringList{ u"/before.jpg"_qs, u"/x.jpg"_qs, u"/A/a.jpg"_qs, u"/A/S/s.png"_qs }));
}

void TestDropImport::realDropKeepsEveryName()
{
    RawTree tree;
    // RawTree makes real entries from raw byte names under its own base path.
    QVERIFY(tree.folder("dir") && tree.folder("dir/sub"));
    // Folder names that are legal here however odd: each is walked.
    QVERIFY(tree.folder("dir/tab\there") && tree.folder("dir/why?") &&
            tree.folder("dir/x\xc2\x85y"));
    // In natural order: symbols before letters.
    const QList<QByteArray> files{ "dir/\xf0\x9f\x93\xb7", "dir/a b.jpg",
                                   "dir/new\nline.txt",    "dir/sub/bad\xff.bmp",
                                   "dir/tab\there/t.jpg",  "dir/why?/w.jpg",
                                   "dir/x\xc2\x85y/z.jpg" };
    for (const QByteArray& file : files)
        QVERIFY(tree.file(file));
    // The dot file and the ~$ name are absent from the expected list.
    QVERIFY(tree.file("dir/.hidden"));
    QVERIFY(tree.file("dir/~$lock.doc"));
    // A loose file whose name is not valid UTF-8, dropped by itself.
    QVERIFY(tree.file("loose\xfe.jpg"));
    // A link from dir/sub back to its parent; nothing reached through it is expected, so the walk
    // does not follow it.
    QVERIFY(tree.link("..", "dir/sub/up"));

    QMimeData data;
    // The loose file goes in as an encoded URL so its raw byte reaches the drop; the web address
    // adds nothing.
    data.setUrls({ QUrl::fromLocalFile(tree.path() + u"/dir"_qs),
                   QUrl::fromEncoded("file://" + tree.at("loose%FE.jpg")),
                   QUrl(u"https://example.com/x.jpg"_qs) });
    QVERIFY(DropImport::acceptsDrag(data));

    const QStringList dropped = dropOnRealFiles(data);

    QStringList expected;
    for (const QByteArray& file : files)
        expected.append(DecodeFileName(tree.at(file)));
    expected.append(DecodeFileName(tree.at("loose\xfe.jpg")));
    QCOMPARE(dropped, expected);
    // Encoding each listed name back must reach an existing file, so no byte was lost on the way.
    for (const QString& path : dropped)
        QVERIFY2(::access(EncodeFileName(path).constData(), F_OK) == 0, qPrintable(path));
}

void TestDropImport::hashInDroppedNames_data()
{
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<QByteArray>("uriList");
    QTest::addColumn<QByteArray>("expected");

    // Only "photo #1.jpg" exists, so the unencoded "#" is read as part of the name.
    QTest::newRow("an unencoded # in a name is the name's own")
      << QList<QByteArray>{ "photo #1.jpg" } << QByteArray("photo #1.jpg")
      << QByteArray("photo #1.jpg");
    // %20 and %23 decode to a space and a "#", both in the name.
    QTest::newRow("an encoded # is the name's own")
      << QList<QByteArray>{ "photo #2.jpg" } << QByteArray("photo%20%232.jpg")
      << QByteArray("photo #2.jpg");
    // Only a.jpg exists, so "#page=2" is treated as a fragment.
    QTest::newRow("a fragment on an existing file is left off")
      << QList<QByteArray>{ "a.jpg" } << QByteArray("a.jpg#page=2") << QByteArray("a.jpg");
    // Both "b" and "b#c" exist; the path without the fragment is taken.
    QTest::newRow("the path without the fragment wins when both exist")
      << QList<QByteArray>{ "b", "b#c" } << QByteArray("b#c") << QByteArray("b");
    QTest::newRow("neither exists: the path without the fragment")
      << QList<QByteArray>{} << QByteArray("none#x") << QByteArray("none");
    // %FF decodes to a byte that is not UTF-8 and stays in the name.
    QTest::newRow("bytes that are not UTF-8 in the fragment survive")
      << QList<QByteArray>{ "n #\xff.jpg" } << QByteArray("n #%FF.jpg")
      << QByteArray("n #\xff.jpg");
}

// File managers that do not encode "#" in their uri-list.
void TestDropImport::hashInDroppedNames()
{
    QFETCH(QList<QByteArray>, files);
    QFETCH(QByteArray, uriList);
    QFETCH(QByteArray, expected);

    RawTree tree;
    // Only the listed names are made as real files, so the rest of each row's path does not exist.
    for (const QByteArray& file : std::as_const(files))
        QVERIFY(tree.file(file));
    QMimeData data;
    // Raw uri-list bytes, one line ended by CRLF, so the "#" reaches the drop unencoded.
    data.setData(u"text/uri-list"_qs, "file://" + tree.base() + '/' + uriList + "\r\n");

    // The single entry must be the row's expected path, decoded as the list holds names.
    QCOMPARE(dropOnRealFiles(data), QStringList{ DecodeFileName(tree.at(expected)) });
}

QTEST_GUILESS_MAIN(TestDropImport)
#include "tst_dropimport.moc"
