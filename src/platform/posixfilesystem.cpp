#include "posixfilesystem.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "failure.h"
#include "filenamerules.h"

namespace {

// The failure kinds the walker tells apart.
int failureCode(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return 70;
    case ENOENT:
    case ENOTDIR:
        return 76;
    default:
        return 0;
    }
}

[[noreturn]] void throwErrno(int error)
{
    throw Failure(QString::fromLocal8Bit(std::strerror(error)), failureCode(error));
}

int attributeValue(const QString& path, const struct stat& linkStat, const struct stat& target)
{
    int value = 0;
    if (S_ISLNK(linkStat.st_mode))
        value |= FileSystem::ReparsePoint;
    if (S_ISDIR(target.st_mode))
        value |= FileSystem::Directory;
    else if (S_ISREG(target.st_mode))
        value |= FileSystem::Archive;
    if ((target.st_mode & S_IWUSR) == 0)
        value |= FileSystem::ReadOnly;
    // Hidden: the last name of the path begins with a dot.
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == u'/')
        --end;
    const QStringView trimmed = QStringView(path).left(end);
    const QStringView name = trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
    if (name.startsWith(u'.') && name != u"." && name != u"..")
        value |= FileSystem::Hidden;
    return value;
}

// lstat() and, for a link, stat() of its target; a dangling link keeps its own.
bool statBoth(const QByteArray& native, struct stat& linkStat, struct stat& target)
{
    if (::lstat(native.constData(), &linkStat) != 0)
        return false;
    target = linkStat;
    if (S_ISLNK(linkStat.st_mode) && ::stat(native.constData(), &target) != 0)
        target = linkStat;
    return true;
}

// An open directory stream, closed on every way out.
class DirectoryStream
{
public:
    explicit DirectoryStream(const QString& path)
    {
        const QByteArray native = EncodeFileName(path);
        m_dir = ::opendir(native.constData());
        if (!m_dir)
            throwErrno(errno);
    }
    ~DirectoryStream() { ::closedir(m_dir); }
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;

    // The next entry other than "." and "..", or null at the end; error() is
    // non-zero when the listing broke off.
    const struct dirent* next()
    {
        for (;;) {
            errno = 0;
            const struct dirent* entry = ::readdir(m_dir);
            if (!entry) {
                m_error = errno;
                return nullptr;
            }
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            return entry;
        }
    }

    // Whether the entry is a folder, links followed; a dangling link is not.
    bool isFolder(const struct dirent* entry) const
    {
        if (entry->d_type == DT_DIR)
            return true;
        if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
            return false;
        struct stat st {};
        return ::fstatat(::dirfd(m_dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }

    int error() const { return m_error; }

private:
    DIR* m_dir = nullptr;
    int m_error = 0;
};

} // namespace

bool PosixFileSystem::hasModificationTime(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat st {};
    return ::stat(EncodeFileName(path).constData(), &st) == 0;
}

std::optional<int> PosixFileSystem::attributes(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct stat linkStat {};
    struct stat target {};
    if (!statBoth(EncodeFileName(path), linkStat, target))
        return std::nullopt;
    return attributeValue(path, linkStat, target);
}

bool PosixFileSystem::openExisting(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Opening with O_PATH asks for no access and yields only the entry the
    // path reaches, links followed; stat() reaches the same entry with the
    // same permission checks in one call instead of three, which matters when
    // a walk tests tens of thousands of files.
    struct stat st {};
    return ::stat(EncodeFileName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QStringList PosixFileSystem::findFiles(const QString& folder, const QString& pattern)
{
    DirectoryStream stream(folder);
    QStringList names;
    // A listing that breaks off gives the names read so far.
    while (const struct dirent* entry = stream.next()) {
        if (stream.isFolder(entry))
            continue;
        QString name = DecodeFileName(entry->d_name, qsizetype(std::strlen(entry->d_name)));
        if (WildcardMatch(pattern, name))
            names.append(std::move(name));
    }
    SortNaturally(names);
    return names;
}

FileSystem::FolderInfo PosixFileSystem::lookupFolder(const QString& path)
{
    struct stat linkStat {};
    struct stat target {};
    if (path.isEmpty())
        throwErrno(ENOENT);
    const QByteArray native = EncodeFileName(path);
    if (!statBoth(native, linkStat, target))
        throwErrno(errno);
    if (!S_ISDIR(target.st_mode)) {
        // A dangling link's own failure, or a file where a folder was meant.
        throwErrno(S_ISLNK(target.st_mode) ? ENOENT : ENOTDIR);
    }
    FolderInfo info;
    info.attributes = attributeValue(path, linkStat, target);
    info.id = {quint64(target.st_dev), quint64(target.st_ino)};
    info.isRoot = info.id == rootId();
    return info;
}

void PosixFileSystem::forEachSubFolder(const QString& path,
                                       const std::function<void(const QString& name)>& visit)
{
    DirectoryStream stream(path);
    QStringList names;
    while (const struct dirent* entry = stream.next()) {
        if (stream.isFolder(entry))
            names.append(DecodeFileName(entry->d_name, qsizetype(std::strlen(entry->d_name))));
    }
    const int error = stream.error();
    SortNaturally(names);
    for (const QString& name : std::as_const(names))
        visit(name);
    if (error != 0)
        throwErrno(error);
}

FileSystem::FolderId PosixFileSystem::rootId()
{
    // "/" stays the same folder for the whole run; asking once spares a
    // query per folder walked.
    if (!m_rootId) {
        struct stat root {};
        m_rootId = ::stat("/", &root) == 0 ? FolderId{quint64(root.st_dev), quint64(root.st_ino)}
                                           : FolderId{};
    }
    return *m_rootId;
}

int PosixFileSystem::maxPathLength() const
{
    return PATH_MAX - 1;
}

int PosixFileSystem::maxNameLength() const
{
    return NAME_MAX;
}

qsizetype PosixFileSystem::nativeLength(const QString& text) const
{
    return EncodeFileName(text).size();
}
