/*
 * Wraps Win32 file calls that take wide-string paths: attribute queries, open and read-permission
 * tests, directory searches, and a folder lookup that reports the folder's identity and whether it
 * is the top of its volume. Failures are thrown as Error, which carries the system code, the
 * system's message text and a coarse kind. Both directory listings go through Search, which closes
 * its handle on every way out and keeps the error that ended a listing early. findFiles and
 * forEachSubFolder build their search pattern with inFolder.
 */
#include "win32files.h"

#include <windows.h>

namespace Win32Files {

namespace {

// Narrows text for the runtime_error message: each code unit below 128 is kept and any other
// becomes '?', so "café" gives "caf?".
std::string ascii(const std::wstring& text)
{
    std::string result;
    for (wchar_t c : text)
        result += c < 128 ? static_cast<char>(c) : '?';
    return result;
}

// The folder path with one "\" after it, ready for a name or pattern.
std::wstring inFolder(const std::wstring& folder, const std::wstring& name)
{
    std::wstring path = folder;
    // A separator is added only when the folder lacks one and is not empty, so "C:\pics" with "*"
    // gives "C:\pics\*", while "" with "*" stays a relative "*".
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    return path + name;
}

bool isDotName(const wchar_t* name)
{
    // True only for "." and ".."; names such as "..x" or ".hidden" are not dot names.
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

// One directory search, closed on every way out.
class Search
{
public:
    // Throws when the folder cannot be searched; a pattern that matches
    // nothing gives an empty search, not a failure.
    explicit Search(const std::wstring& pattern)
    {
        m_handle = FindFirstFileW(pattern.c_str(), &m_data);
        if (m_handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // These two codes mean nothing matched. The search then starts done, so entry() is
            // null at once, and the destructor's handle check skips FindClose.
            if (error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES)
                throw Error(error);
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
        // The loops call next() only after entry() returned non-null, so it never runs on a search
        // that began empty.
        if (!FindNextFileW(m_handle, &m_data)) {
            const DWORD error = GetLastError();
            // ERROR_NO_MORE_FILES is the normal end. Any other code is kept for error(), and the
            // loop stops either way.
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

std::wstring systemMessage(unsigned long code)
{
    wchar_t* buffer = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text, which LocalFree releases.
    // Language 0 lets the system choose. A code with no text gives an empty message.
    const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr,
      code,
      0,
      reinterpret_cast<wchar_t*>(&buffer),
      0,
      nullptr);
    std::wstring message;
    if (length > 0 && buffer)
        message.assign(buffer, length);
    LocalFree(buffer);
    // System messages often end in a line break. Trailing CR, LF and spaces are trimmed so the
    // text fits inside a sentence.
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return message;
}

namespace {

std::wstring describe(unsigned long code)
{
    std::wstring message = systemMessage(code);
    // A code with no system text, say 70000, becomes "Error 70000".
    if (message.empty())
        message = L"Error " + std::to_wstring(code);
    return message;
}

} // namespace

// describe() runs twice: once for the narrowed what() text, which the base class needs first, and
// once for the wide description kept with the code.
Error::Error(unsigned long code)
  : std::runtime_error(ascii(describe(code))), m_code(code), m_description(describe(code))
{
}

Error::Kind Error::kind() const
{
    switch (m_code) {
        case ERROR_ACCESS_DENIED:
        // A file held open by another program counts as denied.
        case ERROR_SHARING_VIOLATION:
            return Kind::PermissionDenied;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        // ERROR_DIRECTORY is an invalid directory name. It counts as not found, as do bad names,
        // unreachable network paths and drives that are not ready.
        case ERROR_DIRECTORY:
        case ERROR_NOT_READY:
            return Kind::PathNotFound;
        default:
            return Kind::Other;
    }
}

bool hasModificationTime(const std::wstring& path)
{
    if (path.empty())
        return false;
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Only the success of the query matters; the times it fills in are not read.
    return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) != 0;
}

std::optional<unsigned long> attributes(const std::wstring& path)
{
    if (path.empty())
        return std::nullopt;
    const DWORD value = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES marks a failed query, so a missing path gives nullopt. Otherwise the
    // raw attribute bits are returned unchanged.
    if (value == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return value;
}

bool openExisting(const std::wstring& path)
{
    if (path.empty())
        return false;
    // No access asked: a file another program holds open still opens. A
    // folder does not open without FILE_FLAG_BACKUP_SEMANTICS.
    const HANDLE file = CreateFileW(path.c_str(),
                                    0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr,
                                    OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

void checkReadPermission(const std::wstring& path)
{
    // Only a denial throws. A missing path, a folder or any other open failure returns quietly.
    if (path.empty())
        return;
    // A folder opens only with FILE_FLAG_BACKUP_SEMANTICS: without it the open
    // is denied, which says nothing about reading.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    const HANDLE file = CreateFileW(path.c_str(),
                                    GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr,
                                    OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const Error error(GetLastError());
        // kind() decides, so a sharing violation is also thrown as a denial.
        if (error.kind() == Error::Kind::PermissionDenied)
            throw error;
        return;
    }
    CloseHandle(file);
}

std::vector<std::wstring> findFiles(const std::wstring& folder, const std::wstring& pattern)
{
    Search search(inFolder(folder, pattern));
    std::vector<std::wstring> names;
    for (; const WIN32_FIND_DATAW* entry = search.entry(); search.next()) {
        // The system does the wildcard matching. Names come back unsorted, in the order the search
        // gives them. An error that ends the listing is not checked, so the names read so far are
        // returned.
        if (!(entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(entry->cFileName);
    }
    return names;
}

FolderInfo lookupFolder(const std::wstring& path)
{
    if (path.empty())
        throw Error(ERROR_PATH_NOT_FOUND);
    const DWORD value = GetFileAttributesW(path.c_str());
    if (value == INVALID_FILE_ATTRIBUTES)
        throw Error(GetLastError());
    // A file where a folder was meant reports path-not-found.
    if (!(value & FILE_ATTRIBUTE_DIRECTORY))
        throw Error(ERROR_PATH_NOT_FOUND);

    FolderInfo info;
    info.attributes = value;

    // Identity through a handle that asks for no access; only
    // FILE_FLAG_BACKUP_SEMANTICS opens a folder.
    const HANDLE handle = CreateFileW(path.c_str(),
                                      0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr,
                                      OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS,
                                      nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw Error(GetLastError());
    BY_HANDLE_FILE_INFORMATION file;
    const BOOL known = GetFileInformationByHandle(handle, &file);
    // The error is read before CloseHandle, which could replace it.
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (!known)
        throw Error(error);
    info.volume = file.dwVolumeSerialNumber;
    // Together with the volume serial, the 64-bit index identifies the folder. For example, high 1
    // and low 2 give 0x100000002.
    info.index = (static_cast<unsigned long long>(file.nFileIndexHigh) << 32) | file.nFileIndexLow;

    // A root is the top folder of its volume: "C:\", "\\server\share\".
    wchar_t full[MAX_PATH + 1];
    wchar_t volume[MAX_PATH + 1];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH + 1, full, nullptr);
    // A full path that needs more than MAX_PATH characters skips the root test entirely.
    if (length > 0 && length <= MAX_PATH && GetVolumePathNameW(full, volume, MAX_PATH + 1)) {
        std::wstring fullPath(full);
        // The volume path ends in a backslash, so one is appended before the case-insensitive
        // compare. "D:\" matches its volume; "D:\pics\" does not.
        if (fullPath.back() != L'\\')
            fullPath += L'\\';
        info.isRoot = _wcsicmp(fullPath.c_str(), volume) == 0;
    }
    return info;
}

void forEachSubFolder(const std::wstring& path,
                      const std::function<void(const std::wstring& name)>& visit)
{
    Search search(inFolder(path, L"*"));
    for (; const WIN32_FIND_DATAW* entry = search.entry(); search.next()) {
        if ((entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !isDotName(entry->cFileName))
            visit(entry->cFileName);
    }
    // Folders visited before the listing broke off stay visited; the saved error is thrown
    // afterwards.
    if (search.error() != 0)
        throw Error(search.error());
}

} // namespace Win32Files
