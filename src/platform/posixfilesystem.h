#pragma once

#include "filesystem.h"

// POSIX rules: attributes built from lstat()/stat() (a dot-name is hidden, a
// link is a reparse point), the open test with O_PATH, names and subfolders in
// natural order, "/" as the one root.
class PosixFileSystem : public FileSystem
{
public:
    bool hasModificationTime(const QString& path) override;
    std::optional<int> attributes(const QString& path) override;
    bool openExisting(const QString& path) override;
    QStringList findFiles(const QString& folder, const QString& pattern) override;
    FolderInfo lookupFolder(const QString& path) override;
    void forEachSubFolder(const QString& path,
                          const std::function<void(const QString& name)>& visit) override;
    int maxPathLength() const override;
    int maxNameLength() const override;
    qsizetype nativeLength(const QString& text) const override;

private:
    FolderId rootId();

    std::optional<FolderId> m_rootId;
};
