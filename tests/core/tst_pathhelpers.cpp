/*
 * Table-driven checks of the path helpers and of two file-system queries. NormalizePath and
 * FileNameOf run against rows for Windows and POSIX syntax, FileExists and IsFolder against a real
 * temporary folder through the native FileSystem, and ApplicationTitleFor against product names.
 * Each _data slot declares its columns and rows, and Qt Test then runs the slot of the same name
 * once per row, where QFETCH reads each column by name. Column names and types in each pair must
 * therefore match exactly.
 */
#include <QtTest>

#include "core/applicationtitle.h"
#include "core/pathhelpers.h"
#include "platform/filesystem.h"

// Registering PathSyntax lets QTest store it in a data column and QFETCH read it back;
// addColumn<PathSyntax> needs this to compile.
Q_DECLARE_METATYPE(PathSyntax)

class TestPathHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalizePath_data()
    {
        QTest::addColumn<PathSyntax>("syntax");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("normalized");
        const PathSyntax win = PathSyntax::Windows;
        const PathSyntax posix = PathSyntax::Posix;
        // In these literals each doubled backslash in the source is one real backslash. So the
        // first row's input has every separator doubled and expects single ones, while the next
        // rows expect inner runs of three or of four to come out as two.
        QTest::newRow("windows: all separators doubled")
          << win << QStringLiteral("C:\\\\Pictures\\\\a.jpg")
          << QStringLiteral("C:\\Pictures\\a.jpg");
        QTest::newRow("windows: run of three becomes two")
          << win << QStringLiteral("C:\\a\\\\\\b.jpg") << QStringLiteral("C:\\a\\\\b.jpg");
        QTest::newRow("windows: run of four becomes two")
          << win << QStringLiteral("C:\\a\\\\\\\\b.jpg") << QStringLiteral("C:\\a\\\\b.jpg");
        // A leading run is treated apart from inner runs: two leading backslashes stay two, and
        // three leading or one leading both become two, while the doubled inner separators of the
        // same path still become one.
        QTest::newRow("windows: network path keeps its two")
          << win << QStringLiteral("\\\\server\\\\share\\a.jpg")
          << QStringLiteral("\\\\server\\share\\a.jpg");
        QTest::newRow("windows: three leading become two")
          << win << QStringLiteral("\\\\\\server\\a.jpg") << QStringLiteral("\\\\server\\a.jpg");
        QTest::newRow("windows: one leading becomes two")
          << win << QStringLiteral("\\a.jpg") << QStringLiteral("\\\\a.jpg");
        QTest::newRow("windows: only backslashes")
          << win << QStringLiteral("\\\\\\") << QStringLiteral("\\\\");
        QTest::newRow("windows: clean path unchanged")
          << win << QStringLiteral("C:\\Pictures\\a.jpg") << QStringLiteral("C:\\Pictures\\a.jpg");
        // A doubled separator right after the drive letter, as the folder walk produces for a
        // drive root, collapses back to one.
        QTest::newRow("windows: drive root doubled by the walker")
          << win << QStringLiteral("C:\\\\sub\\a.jpg") << QStringLiteral("C:\\sub\\a.jpg");
        QTest::newRow("windows: empty") << win << QString() << QString();
        // Under POSIX rules every run of slashes, leading ones included, becomes one slash, and a
        // backslash is an ordinary character that is left alone.
        QTest::newRow("posix: tree picked at root")
          << posix << QStringLiteral("//a.jpg") << QStringLiteral("/a.jpg");
        QTest::newRow("posix: every run becomes one")
          << posix << QStringLiteral("/home//anna///b.png") << QStringLiteral("/home/anna/b.png");
        QTest::newRow("posix: backslash is a letter")
          << posix << QStringLiteral("/tmp/a\\\\b.jpg") << QStringLiteral("/tmp/a\\\\b.jpg");
        QTest::newRow("posix: clean path unchanged")
          << posix << QStringLiteral("/home/anna/b.png") << QStringLiteral("/home/anna/b.png");
    }

    void normalizePath()
    {
        QFETCH(PathSyntax, syntax);
        QFETCH(QString, path);
        QFETCH(QString, normalized);
        QCOMPARE(NormalizePath(path, syntax), normalized);
    }

    void fileNameOf_data()
    {
        QTest::addColumn<PathSyntax>("syntax");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // The rows expect the text after the last separator of the chosen syntax: the whole input
        // when there is none, and empty when the path ends in a separator. The other syntax's
        // separator counts as a letter, so "C:\x/a.jpg" gives "x/a.jpg".
        QTest::newRow("windows: after the last separator")
          << PathSyntax::Windows << QStringLiteral("C:\\Pictures\\a.jpg")
          << QStringLiteral("a.jpg");
        QTest::newRow("windows: no separator")
          << PathSyntax::Windows << QStringLiteral("a.jpg") << QStringLiteral("a.jpg");
        QTest::newRow("windows: trailing separator")
          << PathSyntax::Windows << QStringLiteral("C:\\Pictures\\") << QString();
        QTest::newRow("windows: slash is a letter")
          << PathSyntax::Windows << QStringLiteral("C:\\x/a.jpg") << QStringLiteral("x/a.jpg");
        QTest::newRow("posix: after the last separator")
          << PathSyntax::Posix << QStringLiteral("/home/anna/a b.jpg") << QStringLiteral("a b.jpg");
        QTest::newRow("posix: trailing separator")
          << PathSyntax::Posix << QStringLiteral("/home/") << QString();
        QTest::newRow("posix: backslash is a letter")
          << PathSyntax::Posix << QStringLiteral("/tmp/a\\b.jpg") << QStringLiteral("a\\b.jpg");
    }

    void fileNameOf()
    {
        QFETCH(PathSyntax, syntax);
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(FileNameOf(path, syntax), name);
    }

    void existenceAndFolderTests()
    {
        // The folder and everything in it are deleted when dir goes out of scope. The file name
        // holds a space and a non-ASCII letter, so the check also covers names that are not plain
        // ASCII reaching the native layer intact.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ä b.jpg"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
        // makeNativeFileSystem hands back an owned FileSystem; the unique_ptr frees it at the end
        // of the test.
        const std::unique_ptr<FileSystem> native = makeNativeFileSystem();

        QVERIFY(FileExists(file, *native));
        // FileExists is true for a folder as well as a file, and false for an empty path.
        QVERIFY(FileExists(dir.path(), *native));
        QVERIFY(!FileExists(missing, *native));
        QVERIFY(!FileExists(QString(), *native));

        // IsFolder has three outcomes: false for a file, true for a folder, and an empty optional
        // when nothing is there. This lets a caller tell "missing" apart from "not a folder".
        QCOMPARE(IsFolder(file, *native), std::optional<bool>(false));
        QCOMPARE(IsFolder(dir.path(), *native), std::optional<bool>(true));
        QCOMPARE(IsFolder(missing, *native), std::optional<bool>());
    }

    void applicationTitle_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("title");
        // A single word is kept whole, but a name of several words loses its last word even when
        // it is short. Words then keep being dropped until the title is 40 characters or fewer.
        QTest::newRow("one word is the whole name")
          << QStringLiteral("Varnello") << QStringLiteral("Varnello");
        QTest::newRow("two short words lose the last")
          << QStringLiteral("Varnello Studio") << QStringLiteral("Varnello");
        // Worked through: the 58-character name drops its last word (50), then the next (43), then
        // the next (29), and 29 is the first length at or under 40.
        QTest::newRow("long name loses words until 40 or fewer")
          << QStringLiteral("Varnello Picture Inserter For Presentations Deluxe Edition")
          << QStringLiteral("Varnello Picture Inserter For");
    }

    void applicationTitle()
    {
        QFETCH(QString, product);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitleFor(product), title);
    }
};

// Creates a QCoreApplication without a GUI, so the tests run without a display. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPathHelpers)
#include "tst_pathhelpers.moc"
