#include "windowsfilesystem.h"

#include <windows.h>

#include <string>

#include "failure.h"

namespace {

// The failure kinds the walker tells apart.
int failureCode(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return 70;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:
    case ERROR_NOT_READY:
        return 76;
    default:
        return 0;
    }
}

[[noreturn]] void throwError(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString description = length && buffer
        ? QString::fromWCharArray(buffer, int(length)).trimmed()
        : QStringLiteral("Error %1").arg(error);
    LocalFree(buffer);
    throw Failure(description, failureCode(error));
}

std::wstring native(const QString& path)
{
    return path.toStdWString();
}

// The folder path with one "\" after it, ready for a search pattern.
std::wstring inFolder(const QString& folder, const QString& name)
{
    std::wstring path = native(folder);
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    return path + native(name);
}

bool isDotName(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

// One directory search, closed on every way out.
class Search
{
public:
    // Throws when the folder cannot be searched; a pattern that matches
    // nothing is an empty search, not a failure.
    explicit Search(const std::wstring& pattern)
    {
        m_handle = FindFirstFileW(pattern.c_str(), &m_data);
        if (m_handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES)
                throwError(error);
            m_done = true;
        }
    }
    ~Search()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            FindClose(m_handle);
    }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // The current entry, or null at the end.
    const WIN32_FIND_DATAW* entry() const { return m_done ? nullptr : &m_data; }
    // Moves on; error() is non-zero when the listing broke off.
    void next()
    {
        if (!FindNextFileW(m_handle, &m_data)) {
            const DWORD error = GetLastError();
            if (error != ERROR_NO_MORE_FILES)
                m_error = error;
            m_done = true;
        }
    }
    DWORD error() const { return m_error; }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW m_data{};
    bool m_done = false;
    DWORD m_error = 0;
};

} // namespace

bool WindowsFileSystem::hasModificationTime(const QString& path)
{
    if (path.isEmpty())
        return false;
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExW(native(path).c_str(), GetFileExInfoStandard, &data) != 0;
}

std::optional<int> WindowsFileSystem::attributes(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const DWORD value = GetFileAttributesW(native(path).c_str());
    if (value == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return int(value);
}

bool WindowsFileSystem::openExisting(const QString& path)
{
    if (path.isEmpty())
        return false;
    // No access asked: a file in use by another program still opens. A folder
    // does not open without FILE_FLAG_BACKUP_SEMANTICS.
    const HANDLE file = CreateFileW(native(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

QStringList WindowsFileSystem::findFiles(const QString& folder, const QString& pattern)
{
    Search search(inFolder(folder, pattern));
    QStringList names;
    // A listing that breaks off gives the names read so far.
    for (; const WIN32_FIND_DATAW* entry = search.entry(); search.next()) {
        if (!(entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.append(QString::fromWCharArray(entry->cFileName));
    }
    return names;
}

FileSystem::FolderInfo WindowsFileSystem::lookupFolder(const QString& path)
{
    if (path.isEmpty())
        throwError(ERROR_PATH_NOT_FOUND);
    const std::wstring folder = native(path);
    const DWORD value = GetFileAttributesW(folder.c_str());
    if (value == INVALID_FILE_ATTRIBUTES)
        throwError(GetLastError());
    if (!(value & FILE_ATTRIBUTE_DIRECTORY))
        throwError(ERROR_PATH_NOT_FOUND);

    FolderInfo info;
    info.attributes = int(value);

    // The folder's identity: volume serial number and file index, through a
    // handle that asks for no access (FILE_FLAG_BACKUP_SEMANTICS opens folders).
    const HANDLE handle = CreateFileW(folder.c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throwError(GetLastError());
    BY_HANDLE_FILE_INFORMATION file;
    const BOOL known = GetFileInformationByHandle(handle, &file);
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (!known)
        throwError(error);
    info.id = {quint64(file.dwVolumeSerialNumber),
               (quint64(file.nFileIndexHigh) << 32) | quint64(file.nFileIndexLow)};

    // A root is the top folder of its volume: "C:\", "\\server\share\".
    wchar_t full[MAX_PATH + 1];
    wchar_t volume[MAX_PATH + 1];
    const DWORD length = GetFullPathNameW(folder.c_str(), MAX_PATH + 1, full, nullptr);
    if (length > 0 && length <= MAX_PATH && GetVolumePathNameW(full, volume, MAX_PATH + 1)) {
        std::wstring fullPath(full);
        if (fullPath.back() != L'\\')
            fullPath += L'\\';
        info.isRoot = _wcsicmp(fullPath.c_str(), volume) == 0;
    }
    return info;
}

void WindowsFileSystem::forEachSubFolder(const QString& path,
                                         const std::function<void(const QString& name)>& visit)
{
    Search search(inFolder(path, QStringLiteral("*")));
    for (; const WIN32_FIND_DATAW* entry = search.entry(); search.next()) {
        if ((entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !isDotName(entry->cFileName))
            visit(QString::fromWCharArray(entry->cFileName));
    }
    if (search.error() != 0)
        throwError(search.error());
}

int WindowsFileSystem::maxPathLength() const
{
    return MAX_PATH - 1;
}

int WindowsFileSystem::maxNameLength() const
{
    return MAX_PATH - 1;
}

qsizetype WindowsFileSystem::nativeLength(const QString& text) const
{
    return text.size();
}
