#include "socketconnection.h"

#include "unohelpers.h"

#include <com/sun/star/io/IOException.hpp>
#include <cppuhelper/implbase1.hxx>

#include <atomic>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class SocketConnection : public cppu::WeakImplHelper1<css::connection::XConnection>
{
public:
    SocketConnection(int fd, const QString& description)
      : m_fd(fd), m_description(toOUString(description))
    {
    }
    ~SocketConnection() override { ::close(m_fd); }

    SocketConnection(const SocketConnection&) = delete;
    SocketConnection& operator=(const SocketConnection&) = delete;

    // Reads until all bytes came or the connection ended; fewer bytes than
    // asked for tell the bridge that it has.
    sal_Int32 SAL_CALL read(css::uno::Sequence<sal_Int8>& bytes, sal_Int32 count) override
    {
        bytes.realloc(count);
        sal_Int32 done = 0;
        while (done < count) {
            const ssize_t n = ::recv(m_fd, bytes.getArray() + done, size_t(count - done), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += sal_Int32(n);
        }
        if (done < count)
            bytes.realloc(done);
        return done;
    }

    // A gone office fails the write; without MSG_NOSIGNAL its SIGPIPE would
    // end the program.
    void SAL_CALL write(const css::uno::Sequence<sal_Int8>& bytes) override
    {
        sal_Int32 done = 0;
        while (done < bytes.getLength()) {
            const ssize_t n = ::send(
              m_fd, bytes.getConstArray() + done, size_t(bytes.getLength() - done), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw css::io::IOException(
                  rtl::OUString::createFromAscii("write to the pipe failed"));
            done += sal_Int32(n);
        }
    }

    void SAL_CALL flush() override {}

    // Wakes a read blocked in another thread; the descriptor itself stays
    // open until the last reference goes, so it cannot be reused meanwhile.
    void SAL_CALL close() override
    {
        if (!m_closed.exchange(true))
            ::shutdown(m_fd, SHUT_RDWR);
    }

    rtl::OUString SAL_CALL getDescription() override { return m_description; }

private:
    int m_fd;
    rtl::OUString m_description;
    std::atomic<bool> m_closed{ false };
};

} // namespace

css::uno::Reference<css::connection::XConnection> makeSocketConnection(int fd,
                                                                       const QString& description)
{
    return new SocketConnection(fd, description);
}
