/*
 * Tests which files behind an office pipe's path PipeSocket accepts, using a socket and listener
 * of the current user, or of another user made by ForeignSocket. Each data row builds one setup in
 * a fresh folder. It then checks, in order, the owner ownerOf reports, whether connectToOwn
 * connects and which process it reports as listening, and whether removeIfStale deletes the file.
 * The listener stays open until after removeIfStale, so a live socket of ours is never taken for a
 * stale one.
 */
#include "foreignsocket.h"

#include "powerpoint/impress/pipesocket.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Who may stand behind an office pipe's socket file: only a socket of the
// current user, with a listener of the current user.
class TestPipeSocket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void connections_data();
    void connections();
};

namespace {

// Each value is one thing left at the pipe's path before the checks run; the data rows say what
// each should lead to.
enum class Setup
{
    Nothing,
    OursListening,
    OursStale,
    RegularFileOfOurs,
    TheirsListening,
    OurFileTheirListener,
};

// A socket of ours at path; listening, or closed at once to leave the file
// behind as a killed office does. Returns the listener or -1.
int ownSocket(const QString& path, bool listening)
{
    // Zero-filling the address leaves sun_path terminated after the copied bytes, as long as the
    // path is shorter than the field.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Both a listening socket and a stale one are bound and listening first, so the socket file
    // exists either way.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    // Either way the socket file stays behind, because closing a bound Unix socket does not remove
    // its file.
    if (listening)
        return fd;
    ::close(fd);
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(PipeSocket::Owner)

void TestPipeSocket::connections_data()
{
    // The expected results: the owner ownerOf reports, whether connectToOwn gives a descriptor,
    // whether removeIfStale deletes the file, and whether the row needs root to make another
    // user's socket.
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<PipeSocket::Owner>("owner");
    QTest::addColumn<bool>("connects");
    QTest::addColumn<bool>("removedAsStale");
    QTest::addColumn<bool>("needsRoot");

    using O = PipeSocket::Owner;
    QTest::newRow("no socket file: nothing to connect to")
      << Setup::Nothing << O::None << false << false << false;
    QTest::newRow("our socket with our listener connects")
      << Setup::OursListening << O::Us << true << false << false;
    QTest::newRow("our socket nobody listens on is stale and removed")
      << Setup::OursStale << O::Us << false << true << false;
    QTest::newRow("a regular file of ours is no socket and stays")
      << Setup::RegularFileOfOurs << O::Other << false << false << false;
    QTest::newRow("another user's socket is never connected to")
      << Setup::TheirsListening << O::Other << false << false << true;
    QTest::newRow("our socket file with another user listening is refused")
      << Setup::OurFileTheirListener << O::Us << false << false << true;
}

void TestPipeSocket::connections()
{
    QFETCH(Setup, setup);
    QFETCH(PipeSocket::Owner, owner);
    QFETCH(bool, connects);
    QFETCH(bool, removedAsStale);
    QFETCH(bool, needsRoot);
    // Rows that need another user's socket are skipped rather than failed when the test does not
    // run as root.
    if (needsRoot && ::geteuid() != 0)
        QSKIP("only root can make a socket of another user");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The other user must reach the folder to bind in it.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
    const QString path = dir.filePath(QStringLiteral("pipe"));
    int listener = -1;
    std::unique_ptr<ForeignSocket> foreign;
    switch (setup) {
        case Setup::Nothing:
            break;
        case Setup::OursListening:
            listener = ownSocket(path, true);
            QVERIFY(listener >= 0);
            break;
        case Setup::OursStale:
            ownSocket(path, false);
            break;
        case Setup::RegularFileOfOurs: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            break;
        }
        case Setup::TheirsListening:
            foreign = std::make_unique<ForeignSocket>(path);
            break;
        case Setup::OurFileTheirListener:
            foreign = std::make_unique<ForeignSocket>(path, ForeignSocket::File::Ours);
            break;
    }
    if (foreign)
        QVERIFY(foreign->isValid());

    QCOMPARE(PipeSocket::ownerOf(path), owner);
    qint64 listenerProcess = 0;
    // connectToOwn returns a descriptor, or a negative value when it refuses or finds nothing, and
    // it writes the listener's process id through the pointer.
    const int fd = PipeSocket::connectToOwn(path, &listenerProcess);
    QCOMPARE(fd >= 0, connects);
    if (fd >= 0) {
        QCOMPARE(listenerProcess, qint64(::getpid())); // the test listens itself
        ::close(fd);
    }
    if (foreign && setup == Setup::TheirsListening)
        QCOMPARE(foreign->takeConnections(), 0); // not even a knock at their door
    QCOMPARE(PipeSocket::removeIfStale(path), removedAsStale);
    // The file is gone only where nothing was made or removeIfStale removed it; a regular file or
    // a refused socket stays.
    QCOMPARE(QFile::exists(path), setup != Setup::Nothing && !removedAsStale);
    if (listener >= 0)
        ::close(listener);
}

QTEST_GUILESS_MAIN(TestPipeSocket)
#include "tst_pipesocket.moc"
