#pragma once

#include "filesystem.h"

// Windows rules: GetFileAttributesW's own attribute value, the open test with
// CreateFileW (no access asked, sharing read and write), the read check
// with CreateFileW asking to read, FindFirstFileW's
// names and subfolders in the file system's order, MAX_PATH limits.
class WindowsFileSystem : public FileSystem
{
public:
    bool hasModificationTime(const QString& path) override;
    std::optional<int> attributes(const QString& path) override;
    bool openExisting(const QString& path) override;
    void checkReadPermission(const QString& path) override;
    QStringList findFiles(const QString& folder, const QString& pattern) override;
    FolderInfo lookupFolder(const QString& path) override;
    void forEachSubFolder(const QString& path,
                          const std::function<void(const QString& name)>& visit) override;
    int maxPathLength() const override;
    int maxNameLength() const override;
    qsizetype nativeLength(const QString& text) const override;
};
