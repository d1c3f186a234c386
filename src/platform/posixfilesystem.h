#pragma once

#include <QByteArray>
#include <QHash>
#include <ctime>

#include "filesystem.h"

// POSIX rules: attributes built from lstat()/stat() (a dot-name is hidden, a
// link is a reparse point), the open test with stat() (true for a regular
// file), names and subfolders in natural order, "/" as the one root.
//
// A walk lists every folder for its subfolders and then searches the same
// folders for files. Reading a folder costs several system calls, so the
// listing keeps the names of the folder's other entries, and the next search
// of that folder takes them instead of reading it again, provided a stat()
// shows the folder unchanged since it was looked up before the listing. Not
// for use from more than one thread.
class PosixFileSystem : public FileSystem
{
public:
    bool hasModificationTime(const QString& path) override;
    std::optional<int> attributes(const QString& path) override;
    bool openExisting(const QString& path) override;
    std::optional<int> existingFileAttributes(const QString& path) override;
    QStringList findFiles(const QString& folder, const QString& pattern) override;
    FolderInfo lookupFolder(const QString& path) override;
    void forEachSubFolder(const QString& path,
                          const std::function<void(const QString& name)>& visit) override;
    int maxPathLength() const override;
    int maxNameLength() const override;
    qsizetype nativeLength(const QString& text) const override;

    // What the kept listings may take at most, in bytes of names, keys and
    // bookkeeping; beyond it folders are read again when searched.
    static constexpr qsizetype MaxKeptListingBytes = 16 * 1024 * 1024;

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
    struct KeptListing
    {
        ChangeStamp stamp;
        // The names of the entries that are not folders, each ended by a NUL.
        QByteArray files;
    };
    struct LookedUp
    {
        QString path;
        ChangeStamp stamp;
    };

    FolderId rootId();
    void keepListing(const QString& path, const ChangeStamp& stamp, QByteArray files);
    std::optional<QByteArray> takeKeptListing(const QString& folder);

    std::optional<FolderId> m_rootId;
    // The last folder looked up: a listing of the same path that follows is
    // kept under its stamp, taken before the listing began.
    std::optional<LookedUp> m_lookedUp;
    QHash<QString, KeptListing> m_keptListings;
    qsizetype m_keptBytes = 0;
};
