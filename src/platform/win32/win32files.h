#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The Win32 file-system calls the program needs, in plain C++ so the
// mingw-w64 cross build can test them under Wine; WindowsFileSystem gives
// them the program's interface. Paths are Windows paths; a folder may end in
// "\". Failures throw Win32Files::Error.
namespace Win32Files {

class Error : public std::runtime_error
{
public:
    // The system's message for a GetLastError() code.
    explicit Error(unsigned long code);

    unsigned long code() const { return m_code; }
    const std::wstring& description() const { return m_description; }
    // The failure kinds that callers tell apart.
    enum class Kind
    {
        Other,
        PermissionDenied,
        PathNotFound,
    };
    Kind kind() const;

private:
    unsigned long m_code;
    std::wstring m_description;
};

// The system's message for a Win32 error code or an HRESULT, without its line
// break; "" when the system has none.
std::wstring systemMessage(unsigned long code);

struct FolderInfo
{
    unsigned long attributes = 0;
    bool isRoot = false;
    unsigned long long volume = 0; // volume serial number
    unsigned long long index = 0;  // file index on that volume
};

// GetFileAttributesExW succeeds: the file system gives a last-write time.
bool hasModificationTime(const std::wstring& path);
// GetFileAttributesW's value, or none when it fails.
std::optional<unsigned long> attributes(const std::wstring& path);
// CreateFileW with no access, sharing read and write, OPEN_EXISTING, then
// CloseHandle: true for a file that exists, false for a folder or a failure.
bool openExisting(const std::wstring& path);
// CreateFileW asking to read, sharing read, write and delete, OPEN_EXISTING,
// then CloseHandle: throws when the file exists but may not be read (access
// denied, or another program holds it open without sharing it); returns for a
// readable file, a folder, a missing path or any other failure, which
// whoever reads the file then reports.
void checkReadPermission(const std::wstring& path);
// FindFirstFileW/FindNextFileW: names of the non-folder entries that match,
// in the file system's order. No match is an empty list; a folder that
// cannot be searched throws. A listing that breaks off gives what it read.
std::vector<std::wstring> findFiles(const std::wstring& folder, const std::wstring& pattern);
// Attributes, root flag and identity of a folder; throws when the path does
// not name a folder that can be opened.
FolderInfo lookupFolder(const std::wstring& path);
// Each subfolder's name ("." and ".." left out) in the file system's order; a
// listing failure throws after the names read before it were visited.
void forEachSubFolder(const std::wstring& path,
                      const std::function<void(const std::wstring& name)>& visit);

} // namespace Win32Files
