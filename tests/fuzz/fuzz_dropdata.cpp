// What a drag from another program carries: a URI list of any bytes. Only
// local files count, and each one dropped becomes one entry; a POSIX name's
// bytes, percent-encoded in the URL, reach the list unchanged; and a "#" that
// a file manager left unencoded is taken back when the whole name is a file.
#include <QCoreApplication>
#include <QMimeData>
#include <QUrl>

#include "fakefilesystem.h"
#include "fuzzcheck.h"
#include "picturelist/dropimport.h"
#include "picturelist/picturelist.h"
#include "platform/filenamerules.h"
#include "scripteddialogs.h"

namespace {

QStringList dropped(const QMimeData& data, FakeFileSystem& fileSystem, PathSyntax syntax)
{
    PictureList list;
    ScriptedDialogs dialogs;
    DropImport drop(
      list, fileSystem, dialogs, [] {}, syntax);
    drop.drop(data);
    return list.texts();
}

QStringList droppedUriList(const QByteArray& uriList, FakeFileSystem& fileSystem)
{
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList);
    return dropped(data, fileSystem, PathSyntax::Posix);
}

// A path the fake file system keeps as it is written.
bool plainPath(const QByteArray& path)
{
    if (path.contains("//") || path.endsWith('/'))
        return false;
    for (const QByteArray& part : path.split('/')) {
        if (part == "." || part == "..")
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    Fuzz::silenceQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    // The input as the list itself: one entry per local file, on either
    // platform's rules, and a drag is taken only when one is there.
    {
        QMimeData mime;
        mime.setData(QStringLiteral("text/uri-list"), input);
        qsizetype localFiles = 0;
        for (const QUrl& url : mime.urls())
            localFiles += url.isLocalFile() ? 1 : 0;
        FUZZ_CHECK(DropImport::acceptsDrag(mime) == (localFiles > 0), Fuzz::codes(input));
        for (const PathSyntax syntax : { PathSyntax::Posix, PathSyntax::Windows }) {
            FakeFileSystem fileSystem(syntax);
            FUZZ_CHECK(dropped(mime, fileSystem, syntax).size() == localFiles, Fuzz::codes(input));
        }
    }

    // The input as a POSIX path's bytes.
    QByteArray path = input;
    path.replace('\0', "");
    path.replace('\r', "");
    path.replace('\n', "");
    path.prepend('/');
    {
        FakeFileSystem fileSystem(PathSyntax::Posix);
        const QStringList list =
          droppedUriList("file://" + path.toPercentEncoding("/") + "\r\n", fileSystem);
        FUZZ_CHECK(list.size() == 1 && EncodeFileName(list.first()) == path,
                   Fuzz::codes(path) + QStringLiteral(" dropped as ") + list.join(u'|'));
    }
    const qsizetype hash = path.indexOf('#');
    if (hash > 0 && plainPath(path) && plainPath(path.left(hash))) {
        FakeFileSystem fileSystem(PathSyntax::Posix);
        fileSystem.addFile(DecodeFileName(path));
        const QStringList list =
          droppedUriList("file://" + path.toPercentEncoding("/#") + "\r\n", fileSystem);
        FUZZ_CHECK(list.size() == 1 && EncodeFileName(list.first()) == path,
                   Fuzz::codes(path) + QStringLiteral(" dropped with its # as ") + list.join(u'|'));
    }
    return 0;
}
