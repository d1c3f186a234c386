// Launch to a shown window: the program against a bare Qt window, launched in
// turn on a private Xvfb display with a fresh settings folder and no office
// running. Prints the medians of five launches each and their ratio: first
// with a private session bus, as a desktop has one, then without any. Without
// a bus every Qt program's accessibility start tries to launch one, which
// costs a few milliseconds; the bare window pays it once its window is shown,
// the program while building its window.
// Then what each part of the start-up adds, one row each, every launch in
// turn with the bare window: the bare window with one piece of the start-up
// added (bench/barepieces.cpp), and the program with one part taken away or,
// for the samples, at its first start. Beside each time, the processor time
// the launch's threads had until the window showed: on a machine shared with
// other work it moves far less than the time does.
// "startupbench N" counts N launches of each instead of five.
// It ends every process it starts by its process id.

#include "xvfbdisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <poll.h>
#include <xcb/xcb.h>

namespace {

// Launches of each counted; "startupbench N" takes N instead.
int Rounds = 5;
constexpr int WindowWaitMs = 60000;
constexpr double TargetRatio = 1.3;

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

// What one launch took until its first window was mapped: the time, and
// the processor time its threads had by then, which a loaded machine
// stretches less.
struct Shown
{
    double wallMs = 0;
    double cpuMs = 0;
};

// The processor time all threads of process `pid` have had so far.
double cpuMsOf(qint64 pid)
{
    double nanoseconds = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            nanoseconds += stat.readAll().split(' ').value(0).toDouble();
    }
    return nanoseconds / 1e6;
}

// One launch: its figures to its first mapped window, or nothing.
std::optional<Shown> launch(const QString& program,
                            const QStringList& arguments,
                            const QProcessEnvironment& environment,
                            MapWatcher& watcher)
{
    watcher.drain();
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start();
    const std::optional<qint64> mapped = watcher.waitForMap(timer);
    std::optional<Shown> shown;
    if (mapped)
        shown = Shown{ double(*mapped), cpuMsOf(process.processId()) };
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

// What is launched: a program with its arguments, optionally with a
// settings folder of its own made anew before every launch (a first start).
struct Launch
{
    QString label;
    QString program;
    QStringList arguments;
    bool firstStart = false;
};

// One launch of `what` in `environment`.
std::optional<Shown> launchOnce(const Launch& what,
                                QProcessEnvironment environment,
                                MapWatcher& watcher)
{
    std::optional<QTemporaryDir> config;
    if (what.firstStart) {
        config.emplace();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config->path());
    }
    return launch(what.program, what.arguments, environment, watcher);
}

// Each of `launches` in turn with the bare window, Rounds times after one
// uncounted round that warms the file cache and records the first-start
// settings; the medians by label, the bare window's under "". Nothing when a
// window did not show.
std::optional<QHash<QString, Shown>> measure(const QList<Launch>& launches,
                                             const QProcessEnvironment& environment,
                                             MapWatcher& watcher)
{
    const Launch bare{ QString(), QStringLiteral(VARNELLO_BARE_WINDOW), {}, false };
    QHash<QString, QList<double>> times;
    QHash<QString, QList<double>> cpuTimes;
    for (int round = 0; round <= Rounds; ++round) {
        for (const Launch& what : launches) {
            for (const Launch* one : { &bare, &what }) {
                const std::optional<Shown> shown = launchOnce(*one, environment, watcher);
                if (!shown) {
                    std::fprintf(stderr,
                                 "%s %s showed no window\n",
                                 qPrintable(one->program),
                                 qPrintable(one->arguments.join(QLatin1Char(' '))));
                    return std::nullopt;
                }
                if (round > 0) {
                    times[one->label].append(shown->wallMs);
                    cpuTimes[one->label].append(shown->cpuMs);
                }
            }
        }
    }
    QHash<QString, Shown> medians;
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        medians.insert(it.key(), { median(it.value()), median(cpuTimes.value(it.key())) });
    return medians;
}

// The program against the bare window, in turn; prints the medians and the
// ratio, labelled. Nonzero when a window did not show.
int compare(const QProcessEnvironment& environment, MapWatcher& watcher, const char* label)
{
    const Launch program{ QStringLiteral("program"), QStringLiteral(VARNELLO_PROGRAM), {}, false };
    const std::optional<QHash<QString, Shown>> medians = measure({ program }, environment, watcher);
    if (!medians)
        return 1;
    const Shown bare = medians->value(QString());
    const Shown ours = medians->value(program.label);
    std::printf("launch to shown window, %s, median of %d: bare Qt window %.0f ms, "
                "program %.0f ms, ratio %.2f (target <= %.1f); processor time %.0f ms "
                "against %.0f ms, ratio %.2f\n",
                label,
                Rounds,
                bare.wallMs,
                ours.wallMs,
                bare.wallMs > 0 ? ours.wallMs / bare.wallMs : 0.0,
                TargetRatio,
                ours.cpuMs,
                bare.cpuMs,
                bare.cpuMs > 0 ? ours.cpuMs / bare.cpuMs : 0.0);
    std::fflush(stdout);
    return 0;
}

// The program folder again in `folder`, the program file copied (it finds its
// files beside itself) and the rest linked, without the entry `left out`.
bool programFolderWithout(const QString& folder, const QString& leftOut)
{
    const QFileInfo program(QStringLiteral(VARNELLO_PROGRAM));
    const QDir source = program.absoluteDir();
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = folder + QLatin1Char('/') + entry.fileName();
        if (entry.fileName() == leftOut)
            continue;
        const bool made = entry.fileName() == program.fileName()
                            ? QFile::copy(entry.absoluteFilePath(), target)
                            : QFile::link(entry.absoluteFilePath(), target);
        if (!made)
            return false;
    }
    return true;
}

// What each part of the start-up adds to a launch, one row each: pieces
// added to the bare window, and the program with a part taken away. Nonzero
// when a window did not show.
int breakDown(const QProcessEnvironment& environment, MapWatcher& watcher)
{
    QTemporaryDir withoutSkin;
    QTemporaryDir withoutCursor;
    if (!withoutSkin.isValid() || !withoutCursor.isValid() ||
        !programFolderWithout(withoutSkin.path(), QStringLiteral("x")) ||
        !programFolderWithout(withoutCursor.path(), QStringLiteral("HAND-M.CUR"))) {
        std::fprintf(stderr, "cannot lay out the program folder without a file\n");
        return 1;
    }
    const QString programName = QFileInfo(QStringLiteral(VARNELLO_PROGRAM)).fileName();
    const QString module = QFileInfo(QStringLiteral(VARNELLO_PROGRAM)).absolutePath() +
                           QStringLiteral("/" VARNELLO_MODULE);
    const QString pieces = QStringLiteral(VARNELLO_BARE_PIECES);
    // Label, and what it is measured against: "" the bare window, else the row
    // so labelled.
    struct Row
    {
        Launch launch;
        QString against;
    };
    const QList<Row> rows = {
        { { QStringLiteral("libraries: bare window linked with the program's libraries"),
            pieces,
            {},
            false },
          QString() },
        { { QStringLiteral("fonts: bare window with a label in the window's font"),
            pieces,
            { QStringLiteral("text") },
            false },
          QString() },
        { { QStringLiteral("accessibility: its bridge started before showing"),
            pieces,
            { QStringLiteral("accessibility") },
            false },
          QString() },
        { { QStringLiteral("thumbnails: the thumbnail source and its thread pool"),
            pieces,
            { QStringLiteral("thumbnails") },
            false },
          QStringLiteral("libraries: bare window linked with the program's libraries") },
        { { QStringLiteral("settings: the start-up's reads of the settings store"),
            pieces,
            { QStringLiteral("settings") },
            false },
          QStringLiteral("libraries: bare window linked with the program's libraries") },
        { { QStringLiteral("module: the backend module loaded (the program: after its paint)"),
            pieces,
            { QStringLiteral("module=") + module },
            false },
          QStringLiteral("libraries: bare window linked with the program's libraries") },
        { { QStringLiteral("program"), QStringLiteral(VARNELLO_PROGRAM), {}, false }, QString() },
        { { QStringLiteral("samples: the program's first start, recording the samples"),
            QStringLiteral(VARNELLO_PROGRAM),
            {},
            true },
          QStringLiteral("program") },
        { { QStringLiteral("skin: the program without its style sheet (x/o.cjs)"),
            withoutSkin.filePath(programName),
            {},
            false },
          QStringLiteral("program") },
        { { QStringLiteral("cursor: the program without its hand cursor (HAND-M.CUR)"),
            withoutCursor.filePath(programName),
            {},
            false },
          QStringLiteral("program") },
    };
    QList<Launch> launches;
    for (const Row& row : rows)
        launches.append(row.launch);
    if (!QFileInfo::exists(module))
        launches.removeIf(
          [](const Launch& launch) { return launch.label.startsWith(QLatin1String("module")); });
    const std::optional<QHash<QString, Shown>> medians = measure(launches, environment, watcher);
    if (!medians)
        return 1;
    const Shown bare = medians->value(QString());
    std::printf("each part, median of %d launches in turn with the bare window (%.0f ms, "
                "processor %.0f ms):\n",
                Rounds,
                bare.wallMs,
                bare.cpuMs);
    for (const Row& row : rows) {
        if (!medians->contains(row.launch.label))
            continue;
        const Shown time = medians->value(row.launch.label);
        const Shown base = row.against.isEmpty() ? bare : medians->value(row.against);
        std::printf("  %-64s %4.0f ms %+4.0f ms, processor %3.0f ms %+4.0f ms, against %s\n",
                    qPrintable(row.launch.label),
                    time.wallMs,
                    time.wallMs - base.wallMs,
                    time.cpuMs,
                    time.cpuMs - base.cpuMs,
                    row.against.isEmpty()
                      ? "the bare window"
                      : qPrintable(row.against.section(QLatin1Char(':'), 0, 0)));
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc > 1)
        Rounds = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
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
    if (status == 0) {
        if (!busAddress.isEmpty())
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        status = breakDown(environment, watcher);
    }
    if (bus.state() != QProcess::NotRunning) {
        bus.kill();
        bus.waitForFinished();
    }
    xvfb.kill();
    xvfb.waitForFinished();
    return status;
}
