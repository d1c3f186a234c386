#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>

#include "core/pathhelpers.h"
#include "platform/filesystem.h"

// A file system held in memory, in Windows or POSIX path syntax, for tests of
// the walker and the commands above it. Entries keep the order they were added
// in (the listing order), folders and files have scripted attribute values,
// folder links lead to another folder, and failures can be planted where the
// real platform would give them.
class FakeFileSystem : public FileSystem
{
public:
    explicit FakeFileSystem(PathSyntax syntax = PathSyntax::Posix);

    // Adds a folder, and any missing folder above it with the plain value 16.
    void addFolder(const QString& path, int attributes = Directory);
    // Adds a file (and its missing folders).
    void addFile(const QString& path, int attributes = Archive);
    // A link at path that leads to the existing folder target: it lists the
    // target's entries and has the target's identity.
    void addFolderLink(const QString& path,
                       const QString& target,
                       int attributes = Directory | ReparsePoint);
    // Removes an entry and everything below it.
    void remove(const QString& path);

    // Listing the folder's subfolders breaks off with this failure code after
    // the first `after` names.
    void failListing(const QString& folder, int code, int after = 0);
    // The directory search of the folder fails with this code.
    void failSearch(const QString& folder, int code);
    // Looking the folder up fails with this code.
    void failLookup(const QString& folder, int code);
    // The file disappears right after a directory search has yielded it.
    void vanishAfterSearch(const QString& file);

    void setLimits(int maxPath, int maxName);

    bool hasModificationTime(const QString& path) override;
    std::optional<int> attributes(const QString& path) override;
    bool openExisting(const QString& path) override;
    QStringList findFiles(const QString& folder, const QString& pattern) override;
    FolderInfo lookupFolder(const QString& path) override;
    void forEachSubFolder(const QString& path,
                          const std::function<void(const QString& name)>& visit) override;
    int maxPathLength() const override { return m_maxPath; }
    int maxNameLength() const override { return m_maxName; }
    qsizetype nativeLength(const QString& text) const override;

    // The description a planted failure carries.
    static QString describe(int code);

private:
    struct Node
    {
        bool folder = false;
        int attributes = 0;
        quint64 number = 0;
        QString linkTarget; // canonical key of the target, for a link
        QStringList children;
    };
    struct PlantedListing
    {
        int code = 0;
        int after = 0;
    };

    QString key(const QString& path) const;
    QString join(const QString& folder, const QString& name) const;
    QString rootOf(const QString& key) const;
    QStringList componentsOf(const QString& key) const;
    // The canonical key a path reaches, links followed (the last one only when
    // followLast), or "" when there is no such entry.
    QString resolve(const QString& path, bool followLast) const;
    Node& ensureFolder(const QString& key);
    void add(const QString& path, const Node& node);

    PathSyntax m_syntax;
    QChar m_separator;
    QHash<QString, Node> m_nodes;
    QHash<QString, PlantedListing> m_failListing;
    QHash<QString, int> m_failSearch;
    QHash<QString, int> m_failLookup;
    QSet<QString> m_vanishing;
    quint64 m_nextNumber = 1;
    int m_maxPath;
    int m_maxName;
};
