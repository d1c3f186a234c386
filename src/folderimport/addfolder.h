#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/pathhelpers.h"
#include "platform/filesystem.h"

class Dialogs;
class StepGuard;

// Module AddFolder: the folder picker, the directory walker, the file listing
// and the open test that turn a chosen or dropped folder into files.
class AddFolder
{
public:
    // Lets waiting window events run; the walker calls it once per folder and
    // once per subfolder it finds.
    using EventPump = std::function<void()>;

    // An empty pump means QCoreApplication::processEvents(), at most once
    // every few milliseconds: often enough that the window stays live, rarely
    // enough that pumping does not cost more than the walk.
    AddFolder(FileSystem& fileSystem,
              Dialogs& dialogs,
              EventPump eventPump = {},
              PathSyntax syntax = NativePathSyntax);

    // The modal folder picker, opened at startFolder: the chosen folder's full
    // path, without a trailing separator except for a root ("/", "C:\"), or ""
    // when the user cancelled.
    QString BrowseForFolder(const QString& title, const QString& startFolder);

    // Grows folders (paths ending in the separator) in place by all their
    // subfolders, level by level, one call per level: the surviving starting
    // entries first, then each level grouped by parent. Folders whose attribute
    // value is exactly FileSystem::HiddenSystemFolder or HiddenSystemFolderLink
    // (roots excepted) are neither listed nor returned; a folder whose
    // subfolders cannot be listed for permission denied or path not found is
    // removed. Each real folder is walked once, so
    // a link back to a folder above cannot repeat the tree. Other failures are
    // reported under this procedure's name and the walk goes on.
    void GetSubDirectories2016(QStringList& folders, bool recurse);

    // The names of folder's files that match pattern and pass the open test,
    // in the order of the directory search. A failure of the search itself
    // passes to the caller.
    QStringList GetFilesInFolder(const QString& folder, const QString& pattern);

    // A name that GetFilesInFolder gives, with the attribute value read by
    // the same query as its open test.
    struct FoundFile
    {
        QString name;
        int attributes = 0;
    };
    // GetFilesInFolder for callers that go on to ask each file's attribute
    // value: one query per file answers both, where the platform allows.
    QList<FoundFile> filesInFolderWithAttributes(const QString& folder, const QString& pattern);

    // The files of folder and of all its subfolders that match pattern, as
    // the add-folder command and a dropped folder gather them: full paths
    // after NormalizePath, the folder's own files first, then each
    // subfolder's in walk order, each folder's in the order of its search.
    // The tree is walked once: the subfolders are found and the files
    // searched in one walk of the file system.
    // Names that begin with "~" and files whose attribute value is exactly
    // FileSystem::HiddenArchiveFile are left out. Every step is run under the
    // guard as the add-folder command numbers it (114 to 132); under a silent
    // one, a folder whose files cannot be searched adds nothing and the
    // others still do.
    QStringList gatherFiles(const QString& folder, const QString& pattern, StepGuard& guard);

    // True when path opens as an existing file. Never fails.
    bool IsExistingFile(const QString& path);

    // True when a folder name holds a character the program cannot handle.
    // Under Windows rules that is a control character (below 32, 127 to 159),
    // "?", or a character outside the single-byte code page (it reads as "?").
    // Under POSIX rules every name the file system gives is valid: "?", tabs,
    // newlines and any script are legal there and survive the walk unchanged.
    static bool HasInvalidChars(const QString& folderName, PathSyntax syntax = NativePathSyntax);

private:
    // GetSubDirectories2016 as part of one longer walk, which may keep what
    // it reads for the searches that follow.
    void GetSubDirectories2016(QStringList& folders, bool recurse, FileSystem::Walk& walk);

    struct Walk;
    // Beside a level's folders, position by position, the lookup the walk
    // made of each when it entered it, so the level above need not repeat it.
    using LookedUp = QList<std::optional<FileSystem::FolderInfo>>;
    void walkLevel(QStringList& folders, LookedUp& lookedUp, bool recurse, Walk& walk);
    // Whether an entry of the level is walked (the folder test, the length
    // test, the lookup's report and the event pump); info holds its lookup
    // when that succeeded.
    bool passesEntryTests(StepGuard& guard,
                          const QString& folder,
                          Walk& walk,
                          std::optional<FileSystem::FolderInfo>& info);
    // Appends the folder's subfolders that the program can handle to
    // nextLevel; false when the folder is to leave the collection because
    // listing it was denied or it was not found.
    bool listSubFolders(const QString& folder, Walk& walk, QStringList& nextLevel);
    // Appends the next level's folders that are folders and no system folders.
    void appendLevel(StepGuard& guard,
                     const QStringList& nextLevel,
                     const LookedUp& nextLookedUp,
                     QStringList& folders,
                     LookedUp& lookedUp,
                     Walk& walk);
    void pumpEvents();
    QString withSeparator(const QString& folder) const;

    FileSystem& m_fileSystem;
    Dialogs& m_dialogs;
    EventPump m_eventPump;
    QElapsedTimer m_sincePump;
    PathSyntax m_syntax;
};
