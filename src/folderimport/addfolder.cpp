#include "addfolder.h"

#include <QCoreApplication>
#include <QSet>
#include <exception>
#include <optional>

#include "core/errorreport.h"
#include "core/stepguard.h"
#include "platform/dialogs.h"
#include "platform/failure.h"
#include "platform/filesystem.h"

namespace {

constexpr int PumpIntervalMs = 5;

// The system's own folders, which are neither listed nor returned.
bool isSystemFolder(int attributes)
{
    return attributes == FileSystem::HiddenSystemFolder ||
           attributes == FileSystem::HiddenSystemFolderLink;
}

} // namespace

// What one walk has learnt: the folders it has entered (by identity).
struct AddFolder::Walk
{
    FileSystem::Walk& fileSystem;
    QSet<FileSystem::FolderId> entered;
};

AddFolder::AddFolder(FileSystem& fileSystem,
                     Dialogs& dialogs,
                     EventPump eventPump,
                     PathSyntax syntax)
  : m_fileSystem(fileSystem), m_dialogs(dialogs), m_eventPump(std::move(eventPump)),
    m_syntax(syntax)
{
}

QString AddFolder::BrowseForFolder(const QString& title, const QString& startFolder)
{
    QString folder = m_dialogs.pickFolder(title, startFolder);
    if (folder.isEmpty())
        return QString(QLatin1String(""));
    const QChar separator = PathSeparator(m_syntax);
    if (m_syntax == PathSyntax::Windows) {
        folder.replace(QLatin1Char('/'), separator);
        // A drive root keeps its separator: "C:\".
        if (folder.size() == 2 && folder[1] == QLatin1Char(':'))
            return folder + separator;
        if (folder.size() == 3 && folder[1] == QLatin1Char(':'))
            return folder;
    }
    // Any other folder comes without a trailing separator; "/" stays itself.
    while (folder.size() > 1 && folder.endsWith(separator))
        folder.chop(1);
    return folder;
}

void AddFolder::GetSubDirectories2016(QStringList& folders, bool recurse)
{
    const std::unique_ptr<FileSystem::Walk> walk = m_fileSystem.startWalk();
    GetSubDirectories2016(folders, recurse, *walk);
}

void AddFolder::GetSubDirectories2016(QStringList& folders,
                                      bool recurse,
                                      FileSystem::Walk& fileSystemWalk)
{
    Walk walk{ fileSystemWalk, {} };
    LookedUp lookedUp(folders.size());
    walkLevel(folders, lookedUp, recurse, walk);
}

void AddFolder::walkLevel(QStringList& folders, LookedUp& lookedUp, bool recurse, Walk& walk)
{
    StepGuard guard(m_dialogs, ProcedurePath::GetSubDirectories2016);
    QStringList nextLevel;

    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString folder = folders.at(i);
        std::optional<FileSystem::FolderInfo> info;
        if (!passesEntryTests(guard, folder, walk, info))
            continue;
        if (info) {
            // A folder reached a second time (through a link, or a link back
            // above itself) was walked already: walking it again would repeat
            // its whole tree under a longer path.
            if (walk.entered.contains(info->id)) {
                folders.removeAt(i);
                lookedUp.removeAt(i--);
                continue;
            }
            lookedUp[i] = info;
            // Only a listed folder counts as walked; a skipped system folder
            // may still be reached under a path that lists it.
            if (!info->isRoot && isSystemFolder(info->attributes))
                continue;
            walk.entered.insert(info->id);
        }
        if (!listSubFolders(folder, walk, nextLevel)) {
            const qsizetype at = folders.indexOf(folder);
            if (at >= 0) {
                folders.removeAt(at);
                lookedUp.removeAt(at);
                if (at <= i)
                    --i;
            }
        }
    }

    LookedUp nextLookedUp(nextLevel.size());
    if (recurse && !nextLevel.isEmpty())
        guard.run(150, [&] { walkLevel(nextLevel, nextLookedUp, true, walk); });
    appendLevel(guard, nextLevel, nextLookedUp, folders, lookedUp, walk);
}

bool AddFolder::passesEntryTests(StepGuard& guard,
                                 const QString& folder,
                                 Walk& walk,
                                 std::optional<FileSystem::FolderInfo>& info)
{
    // A path that the lookup answers for is a folder, so the folder test is
    // asked on its own only when the lookup fails: one query per folder
    // instead of two, and a path that is no folder is still passed over
    // without a report. The lookup's own failure is reported at its step.
    std::exception_ptr lookupFailure;
    try {
        info = walk.fileSystem.lookupFolder(folder);
    } catch (...) {
        lookupFailure = std::current_exception();
    }
    if (!info && !guard.test(108, [&] { return IsFolder(folder, m_fileSystem).value_or(false); }))
        return false;
    if (!guard.test(
          110, [&] { return m_fileSystem.nativeLength(folder) <= m_fileSystem.maxPathLength(); }))
        return false;
    if (lookupFailure)
        guard.run(112, [&] { std::rethrow_exception(lookupFailure); });
    guard.run(114, [&] { pumpEvents(); });
    return true;
}

bool AddFolder::listSubFolders(const QString& folder, Walk& walk, QStringList& nextLevel)
{
    const QString separator = PathSeparator(m_syntax);
    try {
        walk.fileSystem.forEachSubFolder(folder, [&](const QString& name) {
            pumpEvents();
            if (m_fileSystem.nativeLength(name) > m_fileSystem.maxNameLength())
                return;
            if (HasInvalidChars(name, m_syntax))
                return;
            if (name == QLatin1String(".") || name == QLatin1String(".."))
                return;
            nextLevel.append(folder + name + separator);
        });
    } catch (const Failure& failure) {
        return failure.code() != Failure::PermissionDenied &&
               failure.code() != Failure::PathNotFound;
    } catch (...) {
        // Any other listing failure is dropped; what was found stays.
    }
    return true;
}

void AddFolder::appendLevel(StepGuard& guard,
                            const QStringList& nextLevel,
                            const LookedUp& nextLookedUp,
                            QStringList& folders,
                            LookedUp& lookedUp,
                            Walk& walk)
{
    for (qsizetype i = 0; i < nextLevel.size(); ++i) {
        const QString& folder = nextLevel.at(i);
        const std::optional<FileSystem::FolderInfo> known = nextLookedUp.value(i);
        if (!guard.test(154,
                        [&] { return known || IsFolder(folder, m_fileSystem).value_or(false); }))
            continue;
        guard.run(156, [&] { pumpEvents(); });
        const bool take = guard.test(158, [&] {
            const FileSystem::FolderInfo info =
              known ? *known : walk.fileSystem.lookupFolder(folder);
            return info.isRoot || !isSystemFolder(info.attributes);
        });
        if (take) {
            guard.run(160, [&] {
                lookedUp.append(known);
                folders.append(folder);
            });
        }
    }
}

QString AddFolder::withSeparator(const QString& folder) const
{
    const QChar separator = PathSeparator(m_syntax);
    return folder.endsWith(separator) ? folder : folder + separator;
}

QStringList AddFolder::GetFilesInFolder(const QString& folder, const QString& pattern)
{
    const QString base = withSeparator(folder);
    QStringList found;
    const QStringList names = m_fileSystem.findFiles(base, pattern);
    for (const QString& name : names) {
        if (IsExistingFile(base + name))
            found.append(name);
    }
    return found;
}

QList<AddFolder::FoundFile> AddFolder::filesInFolderWithAttributes(const QString& folder,
                                                                   const QString& pattern)
{
    const QString base = withSeparator(folder);
    QList<FoundFile> found;
    const QStringList names = m_fileSystem.findFiles(base, pattern);
    for (const QString& name : names) {
        std::optional<int> attributes;
        try {
            attributes = m_fileSystem.existingFileAttributes(base + name);
        } catch (...) {
            // As in IsExistingFile: a failed test is a file that does not open.
        }
        if (attributes)
            found.append({ name, *attributes });
    }
    return found;
}

QStringList AddFolder::gatherFiles(const QString& folder, const QString& pattern, StepGuard& guard)
{
    const QString separator = PathSeparator(m_syntax);
    const std::unique_ptr<FileSystem::Walk> walk = m_fileSystem.startWalk();
    QStringList folders;
    guard.run(114, [&] { folders = QStringList{ folder + separator }; });
    guard.run(116, [&] { GetSubDirectories2016(folders, true, *walk); });

    QStringList gathered;
    for (const QString& entry : std::as_const(folders)) {
        QString current = entry;
        guard.run(120, [&] { current.chop(1); });
        QList<FileSystem::Walk::ExistingFile> files;
        guard.run(122, [&] { files = walk->findExistingFiles(withSeparator(current), pattern); });
        for (const FileSystem::Walk::ExistingFile& file : std::as_const(files)) {
            if (guard.test(126, [&] { return file.name.startsWith(QLatin1Char('~')); }))
                continue;
            QString path;
            guard.run(128, [&] { path = current + separator + file.name; });
            guard.run(132, [&] {
                // The open test of each name, just now, weighed its attribute
                // value too, so the file is neither tested nor queried again.
                if (file.hiddenArchive)
                    return;
                gathered.append(NormalizePath(path, m_syntax));
            });
        }
    }
    return gathered;
}

bool AddFolder::IsExistingFile(const QString& path)
{
    try {
        return m_fileSystem.openExisting(path);
    } catch (...) {
        return false;
    }
}

bool AddFolder::HasInvalidChars(const QString& folderName, PathSyntax syntax)
{
    // A POSIX name is any bytes but "/" and NUL, and the program carries every
    // such name unchanged (see DecodeFileName), so a name the file system
    // gave is never invalid.
    if (syntax == PathSyntax::Posix)
        return false;
    for (const QChar c : folderName) {
        const char16_t code = c.unicode();
        if (code < 32 || code == u'?' || (code >= 127 && code <= 159))
            return true;
        // Beyond Latin-1 the single-byte code page has no place for the
        // character (or puts it among 128..159): it reads as "?" or a control.
        if (syntax == PathSyntax::Windows && code > 255)
            return true;
    }
    return false;
}

void AddFolder::pumpEvents()
{
    if (m_eventPump) {
        m_eventPump();
        return;
    }
    if (m_sincePump.isValid() && m_sincePump.elapsed() < PumpIntervalMs)
        return;
    QCoreApplication::processEvents();
    m_sincePump.start();
}
