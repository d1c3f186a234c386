#include "dropimport.h"

#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "core/stepguard.h"
#include "picturelist.h"
#include "platform/filenamerules.h"
#include "platform/filesystem.h"

namespace {

// A part of a local file URL with its bytes kept: names that are not valid
// UTF-8 arrive percent-encoded and must reach the file system unchanged.
QString decodedPart(const QString& encoded, PathSyntax syntax)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(encoded.toLatin1());
    return syntax == PathSyntax::Windows ? QString::fromUtf8(bytes) : DecodeFileName(bytes);
}

QString localPath(const QUrl& url, PathSyntax syntax)
{
    if (syntax == PathSyntax::Windows)
        return url.toLocalFile().replace(QLatin1Char('/'), QLatin1Char('\\'));
    return decodedPart(url.path(QUrl::FullyEncoded), syntax);
}

} // namespace

DropImport::DropImport(PictureList& list,
                       FileSystem& fileSystem,
                       Dialogs& dialogs,
                       AddFolder::EventPump eventPump,
                       PathSyntax syntax)
  : m_list(list), m_fileSystem(fileSystem),
    m_addFolder(fileSystem, dialogs, std::move(eventPump), syntax), m_syntax(syntax)
{
}

bool DropImport::acceptsDrag(const QMimeData& data)
{
    if (!data.hasUrls())
        return false;
    const QList<QUrl> urls = data.urls();
    return std::any_of(
      urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
}

QString DropImport::droppedPath(const QUrl& url)
{
    const QString path = localPath(url, m_syntax);
    // Some file managers leave "#" unencoded in their list, so "photo #1.jpg"
    // arrives as the path "photo " with the fragment "1.jpg". A file URL has
    // no other use for a fragment: take it back only when the path without it
    // names nothing and the path with it names a file.
    if (!url.hasFragment() || FileExists(path, m_fileSystem))
        return path;
    const QString whole =
      path + QLatin1Char('#') + decodedPart(url.fragment(QUrl::FullyEncoded), m_syntax);
    return FileExists(whole, m_fileSystem) ? whole : path;
}

void DropImport::drop(const QMimeData& data)
{
    QStringList paths;
    const QList<QUrl> urls = data.urls();
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            paths.append(droppedPath(url));
    }
    dropPaths(paths);
}

void DropImport::dropPaths(const QStringList& paths)
{
    // A dropped folder's failures are passed over: nobody asked for a report.
    StepGuard quiet = StepGuard::silent();
    for (const QString& path : paths) {
        const std::optional<int> attributes = m_fileSystem.attributes(path);
        if (attributes && (*attributes & FileSystem::Directory) != 0)
            m_list.AppendPaths(m_addFolder.gatherFiles(path, QStringLiteral("*.*"), quiet));
        else
            m_list.AppendPath(path);
    }
}
