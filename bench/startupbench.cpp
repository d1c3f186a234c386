// Launch to a shown window: the program against a bare Qt window, launched in
// turn on a private Xvfb display with a fresh settings folder and no office
// running. Prints the medians of five launches each and their ratio: first
// with a private session bus, as a desktop has one, then without any. Without
// a bus every Qt program's accessibility start tries to launch one, which
// costs a few milliseconds; the bare window pays it once its window is shown,
// the program while building its window.
// It ends every process it starts by its process id.

#include "xvfbdisplay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <poll.h>
#include <xcb/xcb.h>

namespace {

constexpr int Rounds = 5;
constexpr int WindowWaitMs = 60000;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

// Watches the display's root window for top-level windows being mapped.
class MapWatcher
{
public:
    explicit MapWatcher(const QByteArray& display)
    {
        m_connection = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        m_ok = true;
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    bool ok() const { return m_ok; }

    // Drops what was seen so far.
    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // Milliseconds on `timer` when a top-level window is mapped, or nothing.
    std::optional<qint64> waitForMap(const QElapsedTimer& timer)
    {
        while (timer.elapsed() < WindowWaitMs) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                std::free(event);
                if (mapped)
                    return timer.elapsed();
            }
            pollfd descriptor{ xcb_get_file_descriptor(m_connection), POLLIN, 0 };
            ::poll(&descriptor, 1, 50);
        }
        return std::nullopt;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    bool m_ok = false;
};

// One launch: milliseconds to its first mapped window, or nothing.
std::optional<qint64> launch(const QString& program,
                             const QProcessEnvironment& environment,
                             MapWatcher& watcher)
{
    watcher.drain();
    QProcess process;
    process.setProgram(program);
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start();
    const std::optional<qint64> shown = watcher.waitForMap(timer);
    process.kill();
    process.waitForFinished(10000);
    return shown;
}

// A session bus of our own on a private socket, its address, or "" when
// dbus-daemon cannot start.
QString startSessionBus(QProcess& bus)
{
    bus.start(QStringLiteral("dbus-daemon"),
              { QStringLiteral("--session"),
                QStringLiteral("--nofork"),
                QStringLiteral("--nopidfile"),
                QStringLiteral("--print-address=1") });
    if (!bus.waitForStarted(10000))
        return {};
    QByteArray line;
    QElapsedTimer timer;
    timer.start();
    while (!line.contains('\n') && timer.elapsed() < 10000 && bus.state() == QProcess::Running) {
        bus.waitForReadyRead(100);
        line += bus.readAllStandardOutput();
    }
    return QString::fromUtf8(line.trimmed());
}

// The program against the bare window, in turn; prints the medians and the
// ratio, labelled. Nonzero when a window did not show.
int compare(const QProcessEnvironment& environment, MapWatcher& watcher, const char* label)
{
    const QString programs[2] = { QStringLiteral(VARNELLO_BARE_WINDOW),
                                  QStringLiteral(VARNELLO_PROGRAM) };
    QList<double> times[2];
    // The first launch of each warms the file cache and records the
    // program's first-start settings; it is not counted.
    for (int round = 0; round <= Rounds; ++round) {
        for (int which = 0; which < 2; ++which) {
            const std::optional<qint64> shown = launch(programs[which], environment, watcher);
            if (!shown) {
                std::fprintf(stderr, "%s showed no window\n", qPrintable(programs[which]));
                return 1;
            }
            if (round > 0)
                times[which].append(double(*shown));
        }
    }
    const double bare = median(times[0]);
    const double ours = median(times[1]);
    std::printf("launch to shown window, %s, median of %d: bare Qt window %.0f ms, "
                "program %.0f ms, ratio %.2f (target <= 1.5)\n",
                label,
                Rounds,
                bare,
                ours,
                bare > 0 ? ours / bare : 0.0);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    if (!home.isValid())
        return 1;

    QProcess xvfb;
    const QByteArray display = StartXvfb(xvfb, QSize(1600, 1000));
    if (display.isEmpty())
        return 1;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));

    int status = 0;
    MapWatcher watcher(display);
    if (!watcher.ok()) {
        std::fprintf(stderr, "cannot watch display %s\n", display.constData());
        status = 1;
    }
    QProcess bus;
    const QString busAddress = status == 0 ? startSessionBus(bus) : QString();
    if (status == 0 && busAddress.isEmpty())
        std::fprintf(stderr, "no private session bus (dbus-daemon): measured without one only\n");
    if (status == 0 && !busAddress.isEmpty()) {
        QProcessEnvironment withBus = environment;
        withBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        status = compare(withBus, watcher, "with a session bus, as on a desktop");
    }
    if (status == 0) {
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        status = compare(environment, watcher, "without a session bus");
    }
    if (bus.state() != QProcess::NotRunning) {
        bus.kill();
        bus.waitForFinished();
    }
    xvfb.kill();
    xvfb.waitForFinished();
    return status;
}
