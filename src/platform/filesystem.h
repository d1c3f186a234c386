#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

// The file-system queries the program needs, with the platform's own rules.
// One implementation per platform, chosen in makeNativeFileSystem(); tests use a
// scripted fake. Paths are the platform's own texts (separator "\" or "/").
//
// Failures that the callers report are thrown as Failure with the code
// Failure::PermissionDenied, Failure::PathNotFound or 0 (anything else),
// carrying the platform's description.
class FileSystem
{
public:
    // Attribute bits, as the walker compares them.
    enum Attribute
    {
        ReadOnly = 1,
        Hidden = 2,
        System = 4,
        Directory = 16,
        Archive = 32,
        ReparsePoint = 1024,
    };
    // Whole attribute values that callers compare as they are, not bit by bit.
    // A hidden file of the plain kind, such as the thumbnail caches and lock
    // files that tools leave beside pictures: never gathered.
    static constexpr int HiddenArchiveFile = Hidden | Archive;
    // The system's own folders, and links to them: never walked.
    static constexpr int HiddenSystemFolder = Hidden | System | Directory;
    static constexpr int HiddenSystemFolderLink = HiddenSystemFolder | ReparsePoint;

    // What identifies a folder however it is reached (through links, or under
    // another path): device and inode on POSIX, volume serial number and file
    // index on Windows.
    struct FolderId
    {
        quint64 device = 0;
        quint64 node = 0;
        friend bool operator==(const FolderId& a, const FolderId& b)
        {
            return a.device == b.device && a.node == b.node;
        }
        friend size_t qHash(const FolderId& id, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, id.device, id.node);
        }
    };

    // The folder lookup's answer for one folder.
    struct FolderInfo
    {
        int attributes = 0;
        // The top folder of a drive, a share or the whole tree ("/").
        bool isRoot = false;
        FolderId id;
    };

    virtual ~FileSystem() = default;

    // True when the file system gives a modification time for the path.
    virtual bool hasModificationTime(const QString& path) = 0;
    // The entry's attribute value, or no value when it cannot be read.
    virtual std::optional<int> attributes(const QString& path) = 0;

    // The open test: true only when the path opens as an existing file, without
    // asking for read or write access; the handle is closed at once. Folders,
    // missing paths and failures give false.
    virtual bool openExisting(const QString& path) = 0;

    // The open test and the attribute value together, for callers that need
    // both for each file they gather: the attribute value when path opens as
    // an existing file, else no value. A platform whose one query answers
    // both overrides it.
    virtual std::optional<int> existingFileAttributes(const QString& path)
    {
        if (!openExisting(path))
            return std::nullopt;
        return attributes(path);
    }

    // Throws Failure with code 70 (permission denied) and the platform's
    // description when the user may not read the file. Every other answer
    // returns, a missing file included: whoever reads the file then says what
    // is wrong with it. A platform without the check leaves it to the reader.
    virtual void checkReadPermission(const QString& path) { Q_UNUSED(path) }

    // The directory search: the names (no folder part) of the entries of
    // folder that are not folders and match pattern, hidden and system files
    // included. Wildcards: "*" any run, "?" one character, compared without
    // regard to case; "*.*" matches every name. POSIX gives the names in
    // natural order, Windows in the file system's order. folder may end in a
    // separator. Throws Failure when the folder cannot be searched.
    virtual QStringList findFiles(const QString& folder, const QString& pattern) = 0;

    // The folder lookup. Throws Failure (any code) when the path does
    // not name a folder that can be looked up.
    virtual FolderInfo lookupFolder(const QString& path) = 0;

    // Lists the subfolders of a folder (links to folders and dot-folders
    // included, "." and ".." not), calling visit with each name; POSIX in
    // natural order, Windows in the file system's order. A listing failure is
    // thrown as Failure (any code) after the names read before it were
    // visited. Whatever visit throws passes through.
    virtual void forEachSubFolder(const QString& path,
                                  const std::function<void(const QString& name)>& visit) = 0;

    // One walk over a folder tree through the calls of this object: folders
    // are looked up and listed for their subfolders, then searched for their
    // files. A walk may keep what the listing of a folder read, for the one
    // search of that folder that follows, so that it reads each folder once;
    // what it keeps goes with it. Each call means what the file system's call
    // of the same name means. This walk keeps nothing and passes every call
    // on; a platform whose folder reads cost enough returns its own from
    // startWalk().
    class Walk
    {
    public:
        explicit Walk(FileSystem& fileSystem) : m_fileSystem(fileSystem) {}
        virtual ~Walk() = default;
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        virtual FolderInfo lookupFolder(const QString& path)
        {
            return m_fileSystem.lookupFolder(path);
        }
        virtual void forEachSubFolder(const QString& path,
                                      const std::function<void(const QString& name)>& visit)
        {
            m_fileSystem.forEachSubFolder(path, visit);
        }
        virtual QStringList findFiles(const QString& folder, const QString& pattern)
        {
            return m_fileSystem.findFiles(folder, pattern);
        }

        // A name the search found that passed the open test after it.
        struct ExistingFile
        {
            QString name;
            // Its attribute value is exactly HiddenArchiveFile.
            bool hiddenArchive = false;
        };
        // The search of folder (ending in the separator) and the open test of
        // each name it found, as the gathering makes them, in the search's
        // order. A failed open test leaves the name out; a failure of the
        // search is thrown. This walk tests each name with
        // existingFileAttributes(); a walk that knows from its listing which
        // names are plain files spares those the query.
        virtual QList<ExistingFile> findExistingFiles(const QString& folder, const QString& pattern)
        {
            QList<ExistingFile> found;
            for (const QString& name : findFiles(folder, pattern)) {
                std::optional<int> attributes;
                try {
                    attributes = m_fileSystem.existingFileAttributes(folder + name);
                } catch (...) {
                    // A failed test is a file that does not open.
                }
                if (attributes)
                    found.append({ name, *attributes == HiddenArchiveFile });
            }
            return found;
        }

    private:
        FileSystem& m_fileSystem;
    };
    virtual std::unique_ptr<Walk> startWalk() { return std::make_unique<Walk>(*this); }

    // Length limits, in the units the platform counts (nativeLength): a folder
    // path is listed only up to maxPathLength, a subfolder is taken only when
    // its name is at most maxNameLength. POSIX: 4095 bytes (PATH_MAX 4096 with
    // its terminator) and 255 (NAME_MAX); Windows: 259 and 259 (MAX_PATH 260).
    virtual int maxPathLength() const = 0;
    virtual int maxNameLength() const = 0;
    // The length of a path or name in those units: UTF-8 bytes on POSIX,
    // UTF-16 code units on Windows.
    virtual qsizetype nativeLength(const QString& text) const = 0;
};

// The file system of the platform the program runs on.
std::unique_ptr<FileSystem> makeNativeFileSystem();
