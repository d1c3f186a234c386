#pragma once

#include <QString>
#include <QStringList>

#include "core/pathhelpers.h"
#include "folderimport/addfolder.h"

class Dialogs;
class FileSystem;
class PictureList;
class QMimeData;
class QUrl;

// Files and folders dropped on the list from the file manager. A dropped file
// is appended as it is; a dropped folder contributes every file of its tree,
// of any type, gathered like the add-folder command gathers them.
class DropImport
{
public:
    DropImport(PictureList& list,
               FileSystem& fileSystem,
               Dialogs& dialogs,
               AddFolder::EventPump eventPump = {},
               PathSyntax syntax = NativePathSyntax);

    // Drag over the list: only data that lists local files can be dropped.
    static bool acceptsDrag(const QMimeData& data);
    // The drop: every local file and folder of the data, in the drag source's
    // order; other URLs are not files and are left out.
    void drop(const QMimeData& data);
    void dropPaths(const QStringList& paths);

private:
    // The path a dropped local file URL names.
    QString droppedPath(const QUrl& url);

    PictureList& m_list;
    FileSystem& m_fileSystem;
    AddFolder m_addFolder;
    PathSyntax m_syntax;
};
