#pragma once

#include <QByteArray>
#include <QHash>
#include <ctime>
#include <functional>

#include "filesystem.h"

// POSIX rules: attributes built from lstat()/stat() (a dot-name is hidden, a
// link is a reparse point), the open test with stat() (true for a regular
// file), names and subfolders in natural order, "/" as the one root. Its own
// calls keep nothing between them; a walk keeps folder listings (ListingWalk).
class PosixFileSystem : public FileSystem
{
public:
    // The wall clock that file times are stamped by (CLOCK_REALTIME).
    using Clock = std::function<timespec()>;

    // An empty clock means the system's.
    explicit PosixFileSystem(Clock clock = {});

    bool hasModificationTime(const QString& path) override;
    std::optional<int> attributes(const QString& path) override;
    bool openExisting(const QString& path) override;
    void checkReadPermission(const QString& path) override;
    std::optional<int> existingFileAttributes(const QString& path) override;
    QStringList findFiles(const QString& folder, const QString& pattern) override;
    FolderInfo lookupFolder(const QString& path) override;
    void forEachSubFolder(const QString& path,
                          const std::function<void(const QString& name)>& visit) override;
    int maxPathLength() const override;
    int maxNameLength() const override;
    qsizetype nativeLength(const QString& text) const override;

    // A ListingWalk.
    std::unique_ptr<Walk> startWalk() override;

private:
    // Which folder a stat() reached and when its entries or its permissions
    // last changed: while these stay the same, so does its listing.
    struct ChangeStamp
    {
        FolderId id;
        timespec modified{};
        timespec changed{};
        bool operator==(const ChangeStamp& other) const;
    };

public:
    // Reading a folder costs several system calls, and a walk lists every
    // folder for its subfolders before it searches the same folder for files.
    // So a listing of the folder the walk looked up just before keeps the
    // names of the folder's other entries, and the next search of that folder
    // takes them instead of reading it again, provided a stat() shows the
    // folder unchanged since the lookup. A folder changed moments ago (by the
    // clock) may change again within the same tick of the file system's
    // clock, leaving its times as they were: its listing is not kept. Not for
    // use from more than one thread.
    class ListingWalk : public Walk
    {
    public:
        explicit ListingWalk(PosixFileSystem& fileSystem);

        FolderInfo lookupFolder(const QString& path) override;
        void forEachSubFolder(const QString& path,
                              const std::function<void(const QString& name)>& visit) override;
        QStringList findFiles(const QString& folder, const QString& pattern) override;
        QList<ExistingFile> findExistingFiles(const QString& folder,
                                              const QString& pattern) override;

        // What the kept listings may take at most, in bytes of names, keys and
        // bookkeeping; beyond it folders are read again when searched.
        static constexpr qsizetype MaxKeptBytes = 16 * 1024 * 1024;

    private:
        struct KeptListing
        {
            // The folder's path as listed, without a trailing separator.
            QString path;
            ChangeStamp stamp;
            // The entries that are not folders: type, name and NUL each.
            QByteArray files;
        };
        struct LookedUp
        {
            QString path;
            ChangeStamp stamp;
        };

        void keep(const QString& path, const ChangeStamp& stamp, QByteArray files);
        std::optional<QByteArray> take(const QString& folder);

        PosixFileSystem& m_fileSystem;
        // The last folder looked up: a listing of the same path that follows
        // is kept under its stamp, taken before the listing began.
        std::optional<LookedUp> m_lookedUp;
        QHash<FolderId, KeptListing> m_kept;
        qsizetype m_keptBytes = 0;
    };

private:
    // A folder's entries as one read gives them.
    struct Listing
    {
        QStringList folders; // in natural order
        QByteArray files;    // d_type, name and NUL of each, when asked for
        int error = 0;       // non-zero when the read broke off
    };

    // The folder lookup, with the stat() of the folder it reached.
    FolderInfo lookUp(const QString& path, struct stat& target);
    static Listing readFolder(const QString& path, bool withFolders, bool withFiles);
    bool settled(const timespec& time) const;
    FolderId rootId();

    Clock m_clock;
    // "/" stays the same folder for the whole run.
    std::optional<FolderId> m_rootId;
};
