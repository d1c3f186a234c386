/*
 * Makes a Unix socket at a path, bound and listening while `other` is in scope and opened to every
 * user with chmod 0777. The listener stays in m_fd until the destructor closes it and removes the
 * file; without root or on any failed step m_fd stays -1.
 */
#include "foreignsocket.h"

#include "unprivileged.h"

#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

ForeignSocket::ForeignSocket(const QString& path, File file) : m_path(path)
{
    if (::geteuid() != 0)
        return;
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    if (bytes.size() >= qsizetype(sizeof(address.sun_path)))
        return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    {
        // Bound and listening as the other user: the file and the listener's
        // credentials are theirs.
        const Unprivileged other;
        if (!other.isOrdinary())
            return;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return;
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::chmod(bytes.constData(), 0777) != 0 || ::listen(fd, 16) != 0) {
            ::close(fd);
            return;
        }
        m_fd = fd;
    }
    // If handing the file to us fails, the listener is closed and the file removed, leaving the
    // object invalid.
    if (file == File::Ours && ::chown(bytes.constData(), ::getuid(), ::getgid()) != 0) {
        ::close(m_fd);
        m_fd = -1;
        QFile::remove(path);
    }
}

ForeignSocket::~ForeignSocket()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    QFile::remove(m_path);
}

int ForeignSocket::takeConnections()
{
    int count = 0;
    // The socket is non-blocking, so the loop ends at the first accept with no connection waiting;
    // each accepted connection is closed at once.
    for (int fd = ::accept(m_fd, nullptr, nullptr); fd >= 0;
         fd = ::accept(m_fd, nullptr, nullptr)) {
        ::close(fd);
        ++count;
    }
    return count;
}
