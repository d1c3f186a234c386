// The Win32 file-system calls against a small tree in a temporary folder.
#include "plaintest.h"
#include "platform/win32/win32files.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using PlainTest::check;

// A fresh folder under the user's temporary folder, removed with everything
// in it when the fixture ends.
class TempTree
{
public:
    // The process id in the folder name keeps test runs in separate processes from sharing one
    // tree.
    TempTree()
    {
        // GetTempPathW ends its result with a backslash, so the prefix is appended without a
        // separator. The buffer holds MAX_PATH characters plus the terminator, which matches the
        // size passed.
        wchar_t base[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, base);
        m_root = std::wstring(base) + L"varnello-win32-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_root.c_str(), nullptr);
    }
    // Removes the whole tree, read-only files included, when the fixture leaves its scope in main.
    ~TempTree() { removeAll(m_root); }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // Joins with a single backslash. The name may carry its own separators, as the identity
    // check's SUB1 with a trailing backslash does.
    std::wstring path(const std::wstring& name) const { return m_root + L"\\" + name; }
    const std::wstring& root() const { return m_root; }

    // CREATE_NEW makes only a file that does not exist yet, and the handle is closed at once, so
    // each file is empty and held by no one. Any attribute other than normal, such as read-only
    // for locked.jpg, is set after the handle is closed.
    void file(const std::wstring& name, DWORD attributes = FILE_ATTRIBUTE_NORMAL) const
    {
        const HANDLE handle = CreateFileW(path(name).c_str(),
                                          GENERIC_WRITE,
                                          0,
                                          nullptr,
                                          CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL,
                                          nullptr);
        CloseHandle(handle);
        if (attributes != FILE_ATTRIBUTE_NORMAL)
            SetFileAttributesW(path(name).c_str(), attributes);
    }
    void folder(const std::wstring& name) const { CreateDirectoryW(path(name).c_str(), nullptr); }

private:
    // Empties a folder depth first and removes the folder last, because RemoveDirectoryW removes
    // only empty folders.
    static void removeAll(const std::wstring& folder)
    {
        WIN32_FIND_DATAW entry;
        const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = entry.cFileName;
                // Skipping these entries keeps the recursion from walking into the folder itself
                // or into its parent.
                if (name == L"." || name == L"..")
                    continue;
                const std::wstring full = folder + L"\\" + name;
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    removeAll(full);
                } else {
                    // DeleteFileW refuses read-only files, so the attribute is cleared first.
                    SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(full.c_str());
                }
            } while (FindNextFileW(search, &entry));
            FindClose(search);
        }
        // Also runs when the search found nothing, so an empty folder is still removed.
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring m_root;
};

// Takes the names by value and sorts them, so the result does not depend on the order the system
// lists entries in. For {sub2, sub1} it returns "sub1 sub2"; an empty list gives an empty string.
std::wstring joined(std::vector<std::wstring> names)
{
    std::sort(names.begin(), names.end());
    std::wstring text;
    for (const std::wstring& name : names)
        text += (text.empty() ? L"" : L" ") + name;
    return text;
}

// A call's result, or the failure kind it throws.
template<class Call>
std::wstring outcome(Call call)
{
    // Only Win32Files::Error is caught; any other exception leaves the test. Turning failures into
    // text lets a row expect either a result or a failure kind in one string.
    try {
        return call();
    } catch (const Win32Files::Error& error) {
        switch (error.kind()) {
            case Win32Files::Error::Kind::PermissionDenied:
                return std::wstring(L"failure permission denied");
            case Win32Files::Error::Kind::PathNotFound:
                return std::wstring(L"failure path not found");
            case Win32Files::Error::Kind::Other:
                break;
        }
        // Other, and any kind not named in the switch, ends here.
        return std::wstring(L"failure other");
    }
}

// Checks the attributes, whether the path opens, and whether it has a modification time, for a
// file, a read-only file, a folder, a missing path and the empty path. The expected values depend
// on the tree that main builds.
void attributesAndOpenTest(const TempTree& tree)
{
    struct Row
    {
        const char* name;
        std::wstring path;
        std::wstring attributes;
        bool opens;
        bool dated;
    };
    const std::vector<Row> rows = {
        { "plain file", tree.path(L"a.jpg"), L"0", true, true },
        { "read-only file",
          tree.path(L"locked.jpg"),
          std::to_wstring(FILE_ATTRIBUTE_READONLY),
          true,
          true },
        { "folder", tree.path(L"sub1"), std::to_wstring(FILE_ATTRIBUTE_DIRECTORY), false, true },
        { "missing path", tree.path(L"none.jpg"), L"none", false, false },
        { "empty path", L"", L"none", false, false },
    };
    // Only the bits this tree decides: the archive bit comes and goes with
    // the file system (Wine sets it on every file).
    const unsigned long decided = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY;
    for (const Row& row : rows) {
        const std::optional<unsigned long> value = Win32Files::attributes(row.path);
        // Masking keeps only the read-only and directory bits. A read-only file that also carries
        // the archive bit gives 0x21 & 0x11 = 1, which is the expected FILE_ATTRIBUTE_READONLY.
        check(std::string(row.name) + ": attributes",
              value ? std::to_wstring(*value & decided) : L"none",
              row.attributes);
        // Both results go into one string, so each row needs one expected value; a folder is
        // expected to have a date but not to open.
        check(std::string(row.name) + ": open test, date",
              std::wstring(Win32Files::openExisting(row.path) ? L"opens" : L"no") + L", " +
                (Win32Files::hasModificationTime(row.path) ? L"dated" : L"no date"),
              std::wstring(row.opens ? L"opens" : L"no") + L", " +
                (row.dated ? L"dated" : L"no date"));
    }
}

// Keeps held.jpg open without sharing while the rows are checked, then closes it and checks again.
// A folder and a missing path are expected to pass, since the check leaves those to whatever reads
// them.
void readPermission(const TempTree& tree)
{
    // Another program holds the file open and shares nothing: it cannot be
    // read until that program lets go.
    const HANDLE held = CreateFileW(tree.path(L"held.jpg").c_str(),
                                    GENERIC_READ | GENERIC_WRITE,
                                    0,
                                    nullptr,
                                    CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    // Confirms the hold exists; without it the permission-denied row would test nothing.
    check("read check: the held file was made",
          std::wstring(held != INVALID_HANDLE_VALUE ? L"made" : L"not made"),
          L"made");
    struct Row
    {
        const char* name;
        std::wstring path;
        std::wstring expected;
    };
    const std::vector<Row> rows = {
        { "plain file", tree.path(L"a.jpg"), L"readable" },
        { "read-only file", tree.path(L"locked.jpg"), L"readable" },
        { "file held without sharing", tree.path(L"held.jpg"), L"failure permission denied" },
        { "folder is left to its reader", tree.path(L"sub1"), L"readable" },
        { "missing path is left to its reader", tree.path(L"none.jpg"), L"readable" },
    };
    // The call returns nothing, so each lambda reports success as "readable", and outcome turns a
    // thrown Error into its failure text.
    for (const Row& row : rows)
        check(std::string("read check: ") + row.name,
              outcome([&] {
                  Win32Files::checkReadPermission(row.path);
                  return std::wstring(L"readable");
              }),
              row.expected);
    // Closing the only handle ends the hold that the denied row relies on.
    CloseHandle(held);
    check("read check: a file let go is readable again",
          outcome([&] {
              Win32Files::checkReadPermission(tree.path(L"held.jpg"));
              return std::wstring(L"readable");
          }),
          L"readable");
    // Deleted here so that the searches which follow do not list held.jpg among the .jpg files.
    DeleteFileW(tree.path(L"held.jpg").c_str());
}

// Searches the root that main fills with a.jpg, b.JPG, c.png and locked.jpg, plus the folders
// sub1, sub2 and sub2.jpg. The folder sub2.jpg matches *.jpg by name, so the first row shows that
// folders are left out.
void directorySearch(const TempTree& tree)
{
    struct Row
    {
        const char* name;
        std::wstring folder;
        std::wstring pattern;
        std::wstring expected;
    };
    const std::vector<Row> rows = {
        { "extension matches without regard to case, folders left out",
          tree.root(),
          L"*.jpg",
          L"a.jpg b.JPG locked.jpg" },
        { "folder given with a trailing separator", tree.root() + L"\\", L"*.png", L"c.png" },
        { "*.* lists every file", tree.root(), L"*.*", L"a.jpg b.JPG c.png locked.jpg" },
        { "no match is an empty list", tree.root(), L"*.gif", L"" },
        { "missing folder is path not found",
          tree.path(L"none"),
          L"*.jpg",
          L"failure path not found" },
    };
    for (const Row& row : rows)
        check(std::string("find files: ") + row.name,
              outcome([&] { return joined(Win32Files::findFiles(row.folder, row.pattern)); }),
              row.expected);
}

// Lists subfolders and looks folders up. sub2.jpg is expected among the subfolders, so listing
// goes by the directory attribute, not by the name.
void folders(const TempTree& tree)
{
    std::vector<std::wstring> visited;
    Win32Files::forEachSubFolder(tree.root(),
                                 [&](const std::wstring& name) { visited.push_back(name); });
    check("subfolders without . and ..", joined(visited), L"sub1 sub2 sub2.jpg");
    check("subfolders of a missing folder",
          outcome([&] {
              Win32Files::forEachSubFolder(tree.path(L"none"), [](const std::wstring&) {});
              return std::wstring(L"listed");
          }),
          L"failure path not found");

    // Shows the full attribute value, unmasked, so the lookup row expects a folder with no bit
    // besides FILE_ATTRIBUTE_DIRECTORY.
    const auto describe = [](const Win32Files::FolderInfo& info) {
        return std::to_wstring(info.attributes) + (info.isRoot ? L" root" : L" not root");
    };
    check("folder lookup",
          outcome([&] { return describe(Win32Files::lookupFolder(tree.path(L"sub1"))); }),
          std::to_wstring(FILE_ATTRIBUTE_DIRECTORY) + L" not root");
    // Relies on a C: drive being present on the machine that runs the test.
    check("drive root is a root",
          outcome([&] {
              return std::wstring(Win32Files::lookupFolder(L"C:\\").isRoot ? L"root" : L"not root");
          }),
          L"root");
    // A path to a file is expected to fail as path not found, the same as a missing path.
    check("a file is no folder",
          outcome([&] { return describe(Win32Files::lookupFolder(tree.path(L"a.jpg"))); }),
          L"failure path not found");
    check("missing folder",
          outcome([&] { return describe(Win32Files::lookupFolder(tree.path(L"none"))); }),
          L"failure path not found");

    // The same folder reached by two spellings has one identity; another
    // folder has another.
    const auto id = [](const Win32Files::FolderInfo& info) {
        // Compares volume and index together; sub1 and sub2 sit on the same volume, so only the
        // index can tell them apart.
        return std::to_wstring(info.volume) + L":" + std::to_wstring(info.index);
    };
    const Win32Files::FolderInfo one = Win32Files::lookupFolder(tree.path(L"sub1"));
    // Upper case and a trailing separator make a second spelling of sub1.
    const Win32Files::FolderInfo again = Win32Files::lookupFolder(tree.path(L"SUB1\\"));
    const Win32Files::FolderInfo other = Win32Files::lookupFolder(tree.path(L"sub2"));
    check("folder identity",
          std::wstring(id(one) == id(again) ? L"same" : L"differs") + L", " +
            (id(one) == id(other) ? L"same" : L"differs"),
          L"same, differs");
}

} // namespace

int main()
{
    {
        const TempTree tree;
        tree.file(L"a.jpg");
        tree.file(L"b.JPG");
        tree.file(L"c.png");
        tree.file(L"locked.jpg", FILE_ATTRIBUTE_READONLY);
        tree.folder(L"sub1");
        tree.folder(L"sub2");
        tree.folder(L"sub2.jpg");

        attributesAndOpenTest(tree);
        readPermission(tree);
        directorySearch(tree);
        folders(tree);
    }
    // Runs after the inner block, so the temporary tree is already removed.
    return PlainTest::summary();
}
