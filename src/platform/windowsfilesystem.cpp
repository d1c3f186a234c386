/*
 * Adapts the Win32Files calls to the program's FileSystem interface. Each method converts QString
 * paths to wide strings, calls the matching Win32Files function and converts the result back to Qt
 * types. Calls that can throw go through guarded, which turns a Win32Files::Error into a Failure
 * carrying the error's description and a code chosen from its kind. hasModificationTime,
 * attributes and openExisting report failure in their return value, so they are called directly.
 */
#include "windowsfilesystem.h"

#include <windows.h>

#include "failure.h"
#include "platform/win32/win32files.h"

namespace {

// Maps a Win32 failure kind to the program's Failure code; Kind::Other falls out of the switch to
// 0.
int failureCode(Win32Files::Error::Kind kind)
{
    switch (kind) {
        case Win32Files::Error::Kind::PermissionDenied:
            return Failure::PermissionDenied;
        case Win32Files::Error::Kind::PathNotFound:
            return Failure::PathNotFound;
        case Win32Files::Error::Kind::Other:
            break;
    }
    return 0;
}

// A failure of the Win32 layer as the program's Failure, with its code.
template<class Call>
auto guarded(Call call) -> decltype(call())
{
    try {
        return call();
    } catch (const Win32Files::Error& error) {
        throw Failure(QString::fromStdWString(error.description()), failureCode(error.kind()));
    }
}

} // namespace

bool WindowsFileSystem::hasModificationTime(const QString& path)
{
    return Win32Files::hasModificationTime(path.toStdWString());
}

std::optional<int> WindowsFileSystem::attributes(const QString& path)
{
    const std::optional<unsigned long> value = Win32Files::attributes(path.toStdWString());
    // No value means GetFileAttributesW failed; the caller then gets none rather than an attribute
    // value to test.
    if (!value)
        return std::nullopt;
    return int(*value);
}

bool WindowsFileSystem::openExisting(const QString& path)
{
    return Win32Files::openExisting(path.toStdWString());
}

void WindowsFileSystem::checkReadPermission(const QString& path)
{
    // Only a read that is denied throws, as Win32Files::checkReadPermission defines it; guarded
    // turns that into a Failure with the PermissionDenied code.
    guarded([&] { Win32Files::checkReadPermission(path.toStdWString()); });
}

QStringList WindowsFileSystem::findFiles(const QString& folder, const QString& pattern)
{
    const std::vector<std::wstring> found =
      guarded([&] { return Win32Files::findFiles(folder.toStdWString(), pattern.toStdWString()); });
    QStringList names;
    // Reserving once keeps the copy from reallocating as names are appended; the names keep the
    // file system's order.
    names.reserve(qsizetype(found.size()));
    for (const std::wstring& name : found)
        names.append(QString::fromStdWString(name));
    return names;
}

FileSystem::FolderInfo WindowsFileSystem::lookupFolder(const QString& path)
{
    const Win32Files::FolderInfo found =
      guarded([&] { return Win32Files::lookupFolder(path.toStdWString()); });
    FolderInfo info;
    info.attributes = int(found.attributes);
    info.isRoot = found.isRoot;
    // The volume serial number and the file index together form the folder's identity, so two
    // paths naming the same folder give equal ids.
    info.id = { quint64(found.volume), quint64(found.index) };
    return info;
}

void WindowsFileSystem::forEachSubFolder(const QString& path,
                                         const std::function<void(const QString& name)>& visit)
{
    // guarded wraps the whole walk. Names visited before a listing failure stay visited, and then
    // the failure arrives as a Failure. An exception thrown by visit itself passes through
    // unchanged unless it is a Win32Files::Error.
    guarded([&] {
        Win32Files::forEachSubFolder(path.toStdWString(), [&](const std::wstring& name) {
            visit(QString::fromStdWString(name));
        });
    });
}

int WindowsFileSystem::maxPathLength() const
{
    // MAX_PATH counts the terminating null, so one character fewer is usable.
    return MAX_PATH - 1;
}

int WindowsFileSystem::maxNameLength() const
{
    // Names get the same bound as whole paths.
    return MAX_PATH - 1;
}

qsizetype WindowsFileSystem::nativeLength(const QString& text) const
{
    return text.size(); // UTF-16 code units, as Win32 counts
}
