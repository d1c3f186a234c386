/*
 * Simulates a file system in memory for tests. Every entry is stored under a canonical key made by
 * key(), and each folder keeps its children's names in the order they were added, which is the
 * listing order. resolve walks a path component by component and jumps to a link's stored target,
 * so listings and lookups through links see the target. ensureFolder and add create missing
 * parents on the way. Planted failures and vanishing files sit in separate tables by key and are
 * consulted by the FileSystem overrides, which throw Failure with the texts from describe.
 */
#include "fakefilesystem.h"

#include "platform/failure.h"
#include "platform/filenamerules.h"

// Path and name limits start at fixed values per syntax; setLimits replaces them.
FakeFileSystem::FakeFileSystem(PathSyntax syntax)
  : m_syntax(syntax), m_separator(PathSeparator(syntax)),
    m_maxPath(syntax == PathSyntax::Windows ? 259 : 4095),
    m_maxName(syntax == PathSyntax::Windows ? 259 : 255)
{
}

QString FakeFileSystem::describe(int code)
{
    // Any code other than the three listed gets the I/O error text.
    switch (code) {
        case 70:
            return QStringLiteral("Permission denied");
        case 76:
            return QStringLiteral("Path not found");
        case 53:
            return QStringLiteral("File not found");
        default:
            return QStringLiteral("Device I/O error");
    }
}

// Separators collapse and a trailing one goes, except after a root.
QString FakeFileSystem::key(const QString& path) const
{
    // Example on POSIX: "/a//b/" becomes "/a/b", while "/" and, on Windows, "C:\" keep their
    // separator.
    QString result;
    for (const QChar c : path) {
        if (c == m_separator && result.endsWith(m_separator))
            continue;
        result.append(c);
    }
    if (result.endsWith(m_separator) && result != rootOf(result))
        result.chop(1);
    return result;
}

QString FakeFileSystem::rootOf(const QString& key) const
{
    // A POSIX key has a root "/" only when it is absolute; on Windows only a drive prefix such as
    // "C:" gives a root, and without a root resolve reaches nothing.
    if (m_syntax == PathSyntax::Posix)
        return key.startsWith(m_separator) ? QString(m_separator) : QString();
    if (key.size() >= 2 && key[1] == QLatin1Char(':'))
        return key.left(2) + m_separator;
    return QString();
}

QStringList FakeFileSystem::componentsOf(const QString& key) const
{
    return key.mid(rootOf(key).size()).split(m_separator, Qt::SkipEmptyParts);
}

QString FakeFileSystem::join(const QString& folder, const QString& name) const
{
    return folder.endsWith(m_separator) ? folder + name : folder + m_separator + name;
}

QString FakeFileSystem::resolve(const QString& path, bool followLast) const
{
    const QString canonical = key(path);
    QString current = rootOf(canonical);
    if (current.isEmpty() || !m_nodes.contains(current))
        return QString();
    const QStringList components = componentsOf(canonical);
    for (qsizetype k = 0; k < components.size(); ++k) {
        const QString next = join(current, components.at(k));
        const auto node = m_nodes.constFind(next);
        if (node == m_nodes.cend())
            return QString();
        const bool last = k == components.size() - 1;
        // A link in the middle of a path is always followed, a final one only when followLast is
        // set. After a jump the following components are joined under the target's key, so "/l/x"
        // with link "/l" to "/t" reaches "/t/x".
        current = !node->linkTarget.isEmpty() && (!last || followLast) ? node->linkTarget : next;
    }
    return current;
}

FakeFileSystem::Node& FakeFileSystem::ensureFolder(const QString& folderKey)
{
    const QString root = rootOf(folderKey);
    // Roots are created on demand; each new folder gets the next identity number and is listed
    // once in its parent.
    if (!m_nodes.contains(root))
        m_nodes.insert(root, Node{ true, Directory, m_nextNumber++, {}, {} });
    QString current = root;
    for (const QString& component : componentsOf(folderKey)) {
        const QString next = join(current, component);
        if (!m_nodes.contains(next)) {
            m_nodes.insert(next, Node{ true, Directory, m_nextNumber++, {}, {} });
            m_nodes[current].children.append(component);
        }
        current = next;
    }
    return m_nodes[current];
}

void FakeFileSystem::add(const QString& path, const Node& node)
{
    const QString entry = key(path);
    const qsizetype cut = entry.lastIndexOf(m_separator);
    // Example: "/a/b.jpg" gives cut 2, parent "/a" and name "b.jpg"; "/x" gives parent "/",
    // because key keeps a root's separator.
    const QString parent = key(entry.left(cut + 1));
    const QString name = entry.mid(cut + 1);
    Node& folder = ensureFolder(parent);
    // Adding an existing name again replaces the node but does not list the name twice.
    if (!folder.children.contains(name))
        folder.children.append(name);
    Node stored = node;
    // Every added entry gets a fresh identity number, whatever number the caller passed.
    stored.number = m_nextNumber++;
    m_nodes.insert(entry, stored);
}

void FakeFileSystem::addFolder(const QString& path, int attributes)
{
    // An existing folder keeps its place and identity and only has its attributes replaced.
    ensureFolder(key(path)).attributes = attributes;
}

void FakeFileSystem::addFile(const QString& path, int attributes)
{
    add(path, Node{ false, attributes, 0, {}, {} });
}

void FakeFileSystem::addFolderLink(const QString& path, const QString& target, int attributes)
{
    // The target is resolved once, here, with links followed; an empty result leaves the entry
    // acting as a plain folder, because resolve only jumps on a non-empty target.
    add(path, Node{ true, attributes, 0, resolve(target, true), {} });
}

void FakeFileSystem::remove(const QString& path)
{
    const QString entry = key(path);
    const qsizetype cut = entry.lastIndexOf(m_separator);
    const QString parent = key(entry.left(cut + 1));
    if (m_nodes.contains(parent))
        m_nodes[parent].children.removeAll(entry.mid(cut + 1));
    const QStringList keys = m_nodes.keys();
    for (const QString& k : keys) {
        // The prefix is entry plus a separator, so removing "/a" drops "/a/b" but not "/ab".
        if (k == entry || k.startsWith(join(entry, QString())))
            m_nodes.remove(k);
    }
}

void FakeFileSystem::failListing(const QString& folder, int code, int after)
{
    m_failListing.insert(key(folder), { code, after });
}

void FakeFileSystem::failSearch(const QString& folder, int code)
{
    m_failSearch.insert(key(folder), code);
}

void FakeFileSystem::failLookup(const QString& folder, int code)
{
    m_failLookup.insert(key(folder), code);
}

void FakeFileSystem::vanishAfterSearch(const QString& file)
{
    m_vanishing.insert(key(file));
}

void FakeFileSystem::setLimits(int maxPath, int maxName)
{
    m_maxPath = maxPath;
    m_maxName = maxName;
}

bool FakeFileSystem::hasModificationTime(const QString& path)
{
    return !resolve(path, true).isEmpty();
}

std::optional<int> FakeFileSystem::attributes(const QString& path)
{
    const QString entry = resolve(path, false);
    if (entry.isEmpty())
        return std::nullopt;
    return m_nodes.value(entry).attributes;
}

bool FakeFileSystem::openExisting(const QString& path)
{
    const QString entry = resolve(path, true);
    return !entry.isEmpty() && !m_nodes.value(entry).folder;
}

QStringList FakeFileSystem::findFiles(const QString& folder, const QString& pattern)
{
    const QString entry = resolve(folder, true);
    // A planted search failure is checked before existence, on the resolved folder's key.
    if (m_failSearch.contains(entry))
        throw Failure(describe(m_failSearch.value(entry)), m_failSearch.value(entry));
    if (entry.isEmpty() || !m_nodes.value(entry).folder)
        throw Failure(describe(76), 76);
    QStringList names;
    for (const QString& name : m_nodes.value(entry).children) {
        const QString child = resolve(join(entry, name), true);
        // Only non-folder children whose names match the pattern are returned, in listing order,
        // with links resolved before the folder test.
        if (!m_nodes.value(child).folder && WildcardMatch(pattern, name))
            names.append(name);
    }
    // Vanishing files are removed only after the names are collected, so this call still returns
    // them and later calls do not see them.
    for (const QString& name : std::as_const(names)) {
        if (m_vanishing.contains(join(entry, name)))
            remove(join(entry, name));
    }
    return names;
}

FileSystem::FolderInfo FakeFileSystem::lookupFolder(const QString& path)
{
    // The link's own attributes are reported, while identity and root status come from the target,
    // so a link and its target share an id.
    const QString own = resolve(path, false);
    const QString target = resolve(path, true);
    if (m_failLookup.contains(target))
        throw Failure(describe(m_failLookup.value(target)), m_failLookup.value(target));
    if (target.isEmpty() || !m_nodes.value(target).folder)
        throw Failure(describe(76), 76);
    FolderInfo info;
    info.attributes = m_nodes.value(own).attributes;
    info.isRoot = target == rootOf(target);
    info.id = { 1, m_nodes.value(target).number };
    return info;
}

void FakeFileSystem::forEachSubFolder(const QString& path,
                                      const std::function<void(const QString& name)>& visit)
{
    const QString entry = resolve(path, true);
    if (entry.isEmpty() || !m_nodes.value(entry).folder)
        throw Failure(describe(76), 76);
    const auto planted = m_failListing.constFind(entry);
    int visited = 0;
    // The names are copied before visiting because visit may change the tree; a child removed
    // meanwhile reads as a default node and is skipped.
    const QStringList children = m_nodes.value(entry).children;
    for (const QString& name : children) {
        // Only folders count toward after, so with after 0 nothing is visited; the planted failure
        // is still thrown when fewer folders than after exist.
        if (planted != m_failListing.cend() && visited == planted->after)
            break;
        if (m_nodes.value(resolve(join(entry, name), true)).folder) {
            visit(name);
            ++visited;
        }
    }
    if (planted != m_failListing.cend())
        throw Failure(describe(planted->code), planted->code);
}

qsizetype FakeFileSystem::nativeLength(const QString& text) const
{
    // On POSIX the length is the byte count of the encoded name; on Windows it is the count of
    // UTF-16 units.
    return m_syntax == PathSyntax::Posix ? EncodeFileName(text).size() : text.size();
}
