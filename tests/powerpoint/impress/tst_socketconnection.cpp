#include "powerpoint/impress/socketconnection.h"
#include "powerpoint/impress/unosession.h"

#include <com/sun/star/io/IOException.hpp>

#include <QCoreApplication>
#include <QTest>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

// The office connection writes to a socket whose other end may be gone (the
// office died or the bridge closed it): the write fails as an IOException the
// bridge reports, and no SIGPIPE ends the program. The program leaves SIGPIPE
// as the system set it, so these tests run with the signal's default action,
// which ends the process.
class TestSocketConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writeToAGoneEndFails_data();
    void writeToAGoneEndFails();
    void runtimeLeavesSigpipeAlone();
};

namespace {

// How the other side of the connection went away.
enum class Gone
{
    OfficeClosed,     // the office died: its end is closed
    OfficeNotReading, // its end takes no more
    BridgeClosed,     // the bridge closed our end (a call given up)
};

bool sigpipeEndsTheProcess()
{
    struct sigaction action = {};
    return ::sigaction(SIGPIPE, nullptr, &action) == 0 && action.sa_handler == SIG_DFL;
}

} // namespace

Q_DECLARE_METATYPE(Gone)

void TestSocketConnection::initTestCase()
{
    // A runner that ignores SIGPIPE would hand that on to this process.
    std::signal(SIGPIPE, SIG_DFL);
    QVERIFY(sigpipeEndsTheProcess());
}

void TestSocketConnection::writeToAGoneEndFails_data()
{
    QTest::addColumn<Gone>("gone");

    QTest::newRow("office end closed") << Gone::OfficeClosed;
    QTest::newRow("office end no longer reading") << Gone::OfficeNotReading;
    QTest::newRow("our end closed by the bridge") << Gone::BridgeClosed;
}

void TestSocketConnection::writeToAGoneEndFails()
{
    QFETCH(Gone, gone);

    int fds[2] = { -1, -1 };
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    int office = fds[1];
    const css::uno::Reference<css::connection::XConnection> connection =
      makeSocketConnection(fds[0], QStringLiteral("pipe,name=test"));
    switch (gone) {
        case Gone::OfficeClosed:
            ::close(std::exchange(office, -1));
            break;
        case Gone::OfficeNotReading:
            ::shutdown(office, SHUT_RD);
            break;
        case Gone::BridgeClosed:
            connection->close();
            break;
    }

    bool failed = false;
    try {
        connection->write(css::uno::Sequence<sal_Int8>(1024));
    } catch (const css::io::IOException&) {
        failed = true;
    }
    QVERIFY(failed);
    QVERIFY(sigpipeEndsTheProcess());
    if (office >= 0)
        ::close(office);
}

void TestSocketConnection::runtimeLeavesSigpipeAlone()
{
    QVERIFY(UnoSession::runtimeLoads());
    QVERIFY(sigpipeEndsTheProcess());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestSocketConnection test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_socketconnection.moc"
