/*
 * Keeps the pipe name of an office this program started in a small file in a private folder, so a
 * later run can find that office again. Reading and writing both refuse files and folders that the
 * current user does not own, and a name read back must be plain and start with the caller's
 * prefix.
 */
#include "rememberedpipe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString FileName = QStringLiteral("varnello-office-pipe");

bool isPrivate(const struct stat& info)
{
    // Private means owned by the real uid with no group or other permission bits set.
    return info.st_uid == ::getuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool isPlainPipeName(const QString& name)
{
    // Only letters, digits and underscores, at most 80 of them, so no slash or blank can reach the
    // socket path built from it.
    if (name.isEmpty() || name.size() > 80)
        return false;
    for (const QChar c : name) {
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'))
            return false;
    }
    return true;
}

} // namespace

namespace RememberedPipe {

QString defaultFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info
    {};
    // XDG_RUNTIME_DIR is used only when it is absolute, names a folder and is private.
    if (runtime.startsWith('/') && ::stat(runtime.constData(), &info) == 0 &&
        S_ISDIR(info.st_mode) && isPrivate(info))
        return QFile::decodeName(runtime);
    // Without a runtime folder of the session: the cache folder lies in the
    // user's home and outlives the office, which is harmless since a name
    // nobody listens on is not used.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/varnello");
}

QString read(const QString& folder, const QString& prefix)
{
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + FileName);
    // O_NOFOLLOW refuses a link in the file's place; O_NONBLOCK keeps a FIFO put there from
    // blocking the open.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat info
    {};
    char text[128] = {};
    const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && isPrivate(info);
    // At most 127 bytes are read, so the buffer stays NUL-terminated; a longer file is read only
    // in part.
    const ssize_t size = ours ? ::read(fd, text, sizeof(text) - 1) : -1;
    ::close(fd);
    if (size <= 0)
        return {};
    const QString name = QString::fromLatin1(text, size).trimmed();
    return isPlainPipeName(name) && name.startsWith(prefix) ? name : QString();
}

void write(const QString& folder, const QString& name)
{
    const QByteArray folderPath = QFile::encodeName(folder);
    // A folder that already exists is accepted here and checked next.
    if (::mkdir(folderPath.constData(), 0700) != 0 && errno != EEXIST)
        return;
    struct stat info
    {};
    // lstat, so a link in the folder's place is refused rather than followed.
    if (::lstat(folderPath.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid())
        return;
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + FileName);
    const QByteArray temporary =
      path + '.' + QByteArray::number(QCoreApplication::applicationPid());
    ::unlink(temporary.constData());
    const int fd =
      ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray text = name.toLatin1() + '\n';
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    // The name is written whole to a temporary file and then renamed over the old one, so a reader
    // sees either the old name or the new one, never a partial file.
    if (!written || ::rename(temporary.constData(), path.constData()) != 0)
        ::unlink(temporary.constData());
}

} // namespace RememberedPipe
