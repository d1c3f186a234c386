/*
 * Connects to an office's Unix socket only after checking, first by lstat on the file and then by
 * the peer credentials of the listener, that both belong to the current user. It also deletes
 * socket files of ours that refuse connections.
 */
#include "pipesocket.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Connects a new socket to path; -1 with errno set when that fails.
int connectTo(const QByteArray& path)
{
    sockaddr_un address{};
    // sun_path needs room for the terminating NUL, which the zeroed address supplies, so a path
    // that would fill it is refused.
    if (path.size() >= qsizetype(sizeof(address.sun_path))) {
        errno = ENAMETOOLONG;
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int result = 0;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // close may change errno, so the connect error is kept and restored for the caller.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

namespace PipeSocket {

Owner ownerOf(const QString& socketPath)
{
    struct stat info
    {};
    if (::lstat(QFile::encodeName(socketPath).constData(), &info) != 0)
        return errno == ENOENT ? Owner::None : Owner::Other;
    return S_ISSOCK(info.st_mode) && info.st_uid == ::getuid() ? Owner::Us : Owner::Other;
}

int connectToOwn(const QString& socketPath, qint64* listener)
{
    if (ownerOf(socketPath) != Owner::Us)
        return -1;
    const int fd = connectTo(QFile::encodeName(socketPath));
    if (fd < 0)
        return -1;
    // The file was ours a moment ago; the credentials of the process that
    // listens are what counts, whatever happened to the file since.
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
        ::close(fd);
        return -1;
    }
    if (listener)
        *listener = peer.pid;
    return fd;
}

bool removeIfStale(const QString& socketPath)
{
    if (ownerOf(socketPath) != Owner::Us)
        return false;
    const QByteArray path = QFile::encodeName(socketPath);
    const int fd = connectTo(path);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    // Only ECONNREFUSED, meaning nobody listens, marks the file stale; any other error leaves it
    // in place.
    return errno == ECONNREFUSED && ::unlink(path.constData()) == 0;
}

} // namespace PipeSocket
