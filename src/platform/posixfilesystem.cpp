#include "posixfilesystem.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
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
            return Failure::PermissionDenied;
        case ENOENT:
        case ENOTDIR:
            return Failure::PathNotFound;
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

// The folder path a listing is kept under: trailing separators go, except
// for the root itself.
QString listingKey(const QString& folder)
{
    qsizetype end = folder.size();
    while (end > 1 && folder[end - 1] == u'/')
        --end;
    return folder.left(end);
}

// The names of a search that match pattern, in natural order.
class MatchingNames
{
public:
    explicit MatchingNames(const QString& pattern) : m_pattern(pattern) {}
    void offer(const char* name, qsizetype size)
    {
        if (WildcardMatchFileName(m_pattern, name, size))
            m_names.append(DecodeFileName(name, size));
    }
    QStringList sorted()
    {
        SortNaturally(m_names);
        return std::move(m_names);
    }

private:
    const QString& m_pattern;
    QStringList m_names;
};

// A listing's entries that are not folders: for each its d_type, its name
// and a NUL, one after another in one block.
void appendFileEntry(QByteArray& files, unsigned char type, const char* name, qsizetype size)
{
    files.append(char(type));
    files.append(name, size + 1);
}

template<typename Visit>
void forEachFileEntry(const QByteArray& files, Visit visit)
{
    const char* at = files.constData();
    const char* const end = at + files.size();
    while (at < end) {
        const auto type = static_cast<unsigned char>(*at++);
        const qsizetype size = qsizetype(std::strlen(at));
        visit(type, at, size);
        at += size + 1;
    }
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
        struct stat st
        {};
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
    struct stat st
    {};
    return ::stat(EncodeFileName(path).constData(), &st) == 0;
}

std::optional<int> PosixFileSystem::attributes(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct stat linkStat
    {};
    struct stat target
    {};
    if (!statBoth(EncodeFileName(path), linkStat, target))
        return std::nullopt;
    return attributeValue(path, linkStat, target);
}

bool PosixFileSystem::ChangeStamp::operator==(const ChangeStamp& other) const
{
    return id == other.id && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec &&
           changed.tv_nsec == other.changed.tv_nsec;
}

namespace {

PosixFileSystem::FolderId folderIdOf(const struct stat& st)
{
    return { quint64(st.st_dev), quint64(st.st_ino) };
}

timespec systemClock()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// What a kept listing counts against the limit: its key, its names and about
// what the hash and the two texts' headers spend on an entry.
qsizetype keptBytes(const QString& key, const QByteArray& files)
{
    constexpr qsizetype EntryOverhead = 160;
    return key.size() * qsizetype(sizeof(QChar)) + files.size() + EntryOverhead;
}

} // namespace

PosixFileSystem::PosixFileSystem(Clock clock)
  : m_clock(clock ? std::move(clock) : Clock(systemClock))
{
}

void PosixFileSystem::checkReadPermission(const QString& path)
{
    // The effective ids decide, as they do when the file is opened.
    if (::faccessat(AT_FDCWD, EncodeFileName(path).constData(), R_OK, AT_EACCESS) != 0 &&
        failureCode(errno) == Failure::PermissionDenied)
        throwErrno(errno);
}

bool PosixFileSystem::openExisting(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Opening with O_PATH asks for no access and yields only the entry the
    // path reaches, links followed; stat() reaches the same entry with the
    // same permission checks in one call instead of three, which matters when
    // a walk tests tens of thousands of files.
    struct stat st
    {};
    return ::stat(EncodeFileName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<int> PosixFileSystem::existingFileAttributes(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    // The lstat() that builds the attribute value reaches the same entry as
    // the open test's stat() when the path is no link: one call answers both.
    struct stat linkStat
    {};
    struct stat target
    {};
    const QByteArray native = EncodeFileName(path);
    if (::lstat(native.constData(), &linkStat) != 0)
        return std::nullopt;
    target = linkStat;
    if (S_ISLNK(linkStat.st_mode) && ::stat(native.constData(), &target) != 0)
        return std::nullopt;
    if (!S_ISREG(target.st_mode))
        return std::nullopt;
    return attributeValue(path, linkStat, target);
}

QStringList PosixFileSystem::findFiles(const QString& folder, const QString& pattern)
{
    MatchingNames names(pattern);
    // A listing that breaks off gives the names read so far.
    forEachFileEntry(
      readFolder(folder, false, true).files,
      [&](unsigned char, const char* name, qsizetype size) { names.offer(name, size); });
    return names.sorted();
}

FileSystem::FolderInfo PosixFileSystem::lookUp(const QString& path, struct stat& target)
{
    struct stat linkStat
    {};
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
    info.id = folderIdOf(target);
    info.isRoot = info.id == rootId();
    return info;
}

FileSystem::FolderInfo PosixFileSystem::lookupFolder(const QString& path)
{
    struct stat target
    {};
    return lookUp(path, target);
}

PosixFileSystem::Listing PosixFileSystem::readFolder(const QString& path,
                                                     bool withFolders,
                                                     bool withFiles)
{
    Listing listing;
    DirectoryStream stream(path);
    while (const struct dirent* entry = stream.next()) {
        const qsizetype size = qsizetype(std::strlen(entry->d_name));
        if (stream.isFolder(entry)) {
            if (withFolders)
                listing.folders.append(DecodeFileName(entry->d_name, size));
        } else if (withFiles) {
            appendFileEntry(listing.files, entry->d_type, entry->d_name, size);
        }
    }
    listing.error = stream.error();
    SortNaturally(listing.folders);
    return listing;
}

void PosixFileSystem::forEachSubFolder(const QString& path,
                                       const std::function<void(const QString& name)>& visit)
{
    const Listing listing = readFolder(path, true, false);
    for (const QString& name : listing.folders)
        visit(name);
    if (listing.error != 0)
        throwErrno(listing.error);
}

// Whether a time of an entry lies far enough in the past that a change made
// now would give the entry a different time. A file system counts time in
// ticks of its own clock (the kernel's tick, up to 10 ms; whole seconds, two
// on FAT, where a time has no fraction), and two changes within one tick leave
// the same time.
bool PosixFileSystem::settled(const timespec& time) const
{
    constexpr qint64 FineTickNs = 100'000'000;
    constexpr qint64 CoarseTickNs = 3'000'000'000;
    const timespec now = m_clock();
    const qint64 age = (qint64(now.tv_sec) - qint64(time.tv_sec)) * 1'000'000'000 +
                       (qint64(now.tv_nsec) - qint64(time.tv_nsec));
    return age > (time.tv_nsec != 0 ? FineTickNs : CoarseTickNs);
}

std::unique_ptr<FileSystem::Walk> PosixFileSystem::startWalk()
{
    return std::make_unique<ListingWalk>(*this);
}

PosixFileSystem::ListingWalk::ListingWalk(PosixFileSystem& fileSystem)
  : Walk(fileSystem), m_fileSystem(fileSystem)
{
}

FileSystem::FolderInfo PosixFileSystem::ListingWalk::lookupFolder(const QString& path)
{
    m_lookedUp.reset();
    struct stat target
    {};
    const FolderInfo info = m_fileSystem.lookUp(path, target);
    if (m_fileSystem.settled(target.st_mtim) && m_fileSystem.settled(target.st_ctim))
        m_lookedUp = LookedUp{ path, { info.id, target.st_mtim, target.st_ctim } };
    return info;
}

void PosixFileSystem::ListingWalk::forEachSubFolder(
  const QString& path,
  const std::function<void(const QString& name)>& visit)
{
    std::optional<LookedUp> lookedUp;
    std::swap(lookedUp, m_lookedUp);
    // Only a whole listing of a folder whose stamp was taken before it began
    // can stand in for a later search.
    const bool keepFiles = lookedUp && lookedUp->path == path;
    Listing listing = readFolder(path, true, keepFiles);
    if (keepFiles && listing.error == 0)
        keep(path, lookedUp->stamp, std::move(listing.files));
    for (const QString& name : std::as_const(listing.folders))
        visit(name);
    if (listing.error != 0)
        throwErrno(listing.error);
}

QStringList PosixFileSystem::ListingWalk::findFiles(const QString& folder, const QString& pattern)
{
    const std::optional<QByteArray> kept = take(folder);
    if (!kept)
        return m_fileSystem.findFiles(folder, pattern);
    MatchingNames names(pattern);
    forEachFileEntry(
      *kept, [&](unsigned char, const char* name, qsizetype size) { names.offer(name, size); });
    return names.sorted();
}

QList<FileSystem::Walk::ExistingFile> PosixFileSystem::ListingWalk::findExistingFiles(
  const QString& folder,
  const QString& pattern)
{
    std::optional<QByteArray> files = take(folder);
    if (!files)
        files = readFolder(folder, false, true).files;
    // The listing says which entries are plain files, and the folder has not
    // changed since it was read (take() compared its times), so those open
    // as they did then: only a link, an entry of unknown type and a dot-file,
    // whose attribute value the gathering weighs, need a query of their own.
    // Pipes, devices and sockets never open as files.
    QStringList names;
    QStringList hiddenArchive;
    forEachFileEntry(*files, [&](unsigned char type, const char* name, qsizetype size) {
        if (!WildcardMatchFileName(pattern, name, size))
            return;
        if (type == DT_REG && name[0] != '.') {
            names.append(DecodeFileName(name, size));
        } else if (type == DT_REG || type == DT_LNK || type == DT_UNKNOWN) {
            QString decoded = DecodeFileName(name, size);
            const std::optional<int> attributes =
              m_fileSystem.existingFileAttributes(folder + decoded);
            if (!attributes)
                return;
            if (*attributes == HiddenArchiveFile)
                hiddenArchive.append(decoded);
            names.append(std::move(decoded));
        }
    });
    SortNaturally(names);
    QList<ExistingFile> found;
    found.reserve(names.size());
    for (QString& name : names) {
        const bool hidden = !hiddenArchive.isEmpty() && hiddenArchive.contains(name);
        found.append({ std::move(name), hidden });
    }
    return found;
}

void PosixFileSystem::ListingWalk::keep(const QString& path,
                                        const ChangeStamp& stamp,
                                        QByteArray files)
{
    const auto old = m_kept.constFind(stamp.id);
    if (old != m_kept.cend()) {
        m_keptBytes -= keptBytes(old->path, old->files);
        m_kept.erase(old);
    }
    QString key = listingKey(path);
    const qsizetype bytes = keptBytes(key, files);
    if (m_keptBytes + bytes > MaxKeptBytes)
        return;
    m_keptBytes += bytes;
    m_kept.insert(stamp.id, KeptListing{ std::move(key), stamp, std::move(files) });
}

std::optional<QByteArray> PosixFileSystem::ListingWalk::take(const QString& folder)
{
    if (m_kept.isEmpty())
        return std::nullopt;
    // Used once, and only while the folder is the one listed, under the same
    // path, and has not changed since: a file added, removed or renamed
    // since, or new permissions, change its times. Its identity finds the
    // listing without hashing the path.
    struct stat now
    {};
    if (::stat(EncodeFileName(folder).constData(), &now) != 0 || !S_ISDIR(now.st_mode))
        return std::nullopt;
    const auto kept = m_kept.find(folderIdOf(now));
    if (kept == m_kept.end() || kept->path != listingKey(folder))
        return std::nullopt;
    m_keptBytes -= keptBytes(kept->path, kept->files);
    const KeptListing listing = std::move(kept.value());
    m_kept.erase(kept);
    if (!(ChangeStamp{ folderIdOf(now), now.st_mtim, now.st_ctim } == listing.stamp))
        return std::nullopt;
    return listing.files;
}

FileSystem::FolderId PosixFileSystem::rootId()
{
    // Asking once spares a query per folder walked.
    if (!m_rootId) {
        struct stat root
        {};
        m_rootId = ::stat("/", &root) == 0 ? folderIdOf(root) : FolderId{};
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
