#include "dropimport.h"

#include <QMimeData>
#include <QUrl>

#include "picturelist.h"
#include "platform/filenamerules.h"
#include "platform/filesystem.h"

namespace {

// A local file URL's path with its bytes kept: names that are not valid UTF-8
// arrive percent-encoded and must reach the file system unchanged.
QString localPath(const QUrl& url, PathSyntax syntax)
{
    if (syntax == PathSyntax::Windows)
        return url.toLocalFile().replace(QLatin1Char('/'), QLatin1Char('\\'));
    return DecodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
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

QStringList DropImport::droppedPaths(const QMimeData& data, PathSyntax syntax)
{
    QStringList paths;
    const QList<QUrl> urls = data.urls();
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            paths.append(localPath(url, syntax));
    }
    return paths;
}

void DropImport::drop(const QMimeData& data)
{
    dropPaths(droppedPaths(data, m_syntax));
}

void DropImport::dropPaths(const QStringList& paths)
{
    for (const QString& path : paths) {
        const std::optional<int> attributes = m_fileSystem.attributes(path);
        if (attributes && (*attributes & FileSystem::Directory) != 0)
            m_list.AppendPaths(m_addFolder.gatherFiles(path, QStringLiteral("*.*")));
        else
            m_list.AppendPath(path);
    }
}
