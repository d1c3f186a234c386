// The main window during real runs against a visible LibreOffice on a private
// Xvfb display: how long its event loop goes without a turn while the office
// starts and while 200 pictures go in, and, in a second 200-picture run,
// screenshots of the screen every half second, with how many of them show a
// different progress bar. The office's windows are moved off the program's
// window as they appear (there is no window manager). Boxes are answered by
// clicking their Yes or OK button, as a user would.
//
//   windowbench [folder to keep the screenshots in]
//
// It ends the office and Xvfb it started by their process ids and removes its
// files, the screenshots unless a folder was named.

#include "app/form1.h"
#include "app/progressbar.h"
#include "app/qtdialogs.h"
#include "core/settingsstore.h"
#include "form1controls.h"
#include "officecleanup.h"
#include "picturelist/picturelist.h"
#include "platform/filesystem.h"
#include "powerpoint/impress/impressserver.h"
#include "powerpoint/impress/officeprocess.h"
#include "turnprobe.h"
#include "xvfbdisplay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// The Xvfb screen size. OfficeLeft leaves a strip of 2200 - 1400 = 800 pixels at the right, and
// OfficePlacer sizes each office window to 800 by 900 there.
constexpr int ScreenWidth = 2200;
constexpr int ScreenHeight = 1000;
// The office's windows go right of the program's centred window.
constexpr int OfficeLeft = 1400;
constexpr int ProbeIntervalMs = 10;

// Moves every top-level window of another process right of OfficeLeft while
// it runs, on its own X connection and thread.
class OfficePlacer
{
public:
    // The thread starts in the initializer list and runs run() at once. m_stopping is declared
    // before m_thread, so it is already false when run() first reads it. The display name is
    // captured by value, so the thread keeps its own copy.
    explicit OfficePlacer(const QByteArray& display) : m_thread([this, display] { run(display); })
    {
    }
    // run() checks m_stopping after at most one 50 ms poll plus the events then queued. join waits
    // for that check and for the X disconnect.
    ~OfficePlacer()
    {
        m_stopping = true;
        m_thread.join();
    }
    OfficePlacer(const OfficePlacer&) = delete;
    OfficePlacer& operator=(const OfficePlacer&) = delete;

private:
    void run(const QByteArray& display)
    {
        // A failed connection ends the thread at once: no window is moved, and the destructor's
        // join still returns.
        xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return;
        }
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        // Substructure notification on the root reports the mapping and reconfiguring of its
        // children, the top-level windows, because no window manager reparents them.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, 11, "_NET_WM_PID");
        xcb_intern_atom_reply_t* atomReply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t pidAtom = atomReply ? atomReply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atomReply);
        xcb_flush(connection);
        while (!m_stopping) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const int type = event->response_type & 0x7f;
                xcb_window_t window = XCB_WINDOW_NONE;
                // left starts at OfficeLeft, so event types other than these two never pass the
                // left < OfficeLeft test. A newly mapped window gets left 0 and is always checked.
                // A reconfigured window is checked by its new x: one put back at x 300 is moved
                // again, but the ConfigureNotify from this thread's own move, at x 1400, is not
                // acted on.
                int left = OfficeLeft;
                if (type == XCB_MAP_NOTIFY) {
                    window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                    left = 0;
                } else if (type == XCB_CONFIGURE_NOTIFY) {
                    const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                    window = configure->window;
                    left = configure->x;
                }
                std::free(event);
                // isOurs keeps this process's own window in place. Every other window that starts
                // left of 1400 goes to x 1400, y 0, at 800 by 900.
                if (window != XCB_WINDOW_NONE && left < OfficeLeft &&
                    !isOurs(connection, window, pidAtom)) {
                    const uint32_t place[] = { OfficeLeft, 0, ScreenWidth - OfficeLeft, 900 };
                    xcb_configure_window(connection,
                                         window,
                                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                           XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                         place);
                    xcb_flush(connection);
                }
            }
            // Waits up to 50 ms for the X socket to become readable, so the loop neither spins nor
            // leaves m_stopping unread for long.
            pollfd descriptor{ xcb_get_file_descriptor(connection), POLLIN, 0 };
            ::poll(&descriptor, 1, 50);
        }
        xcb_disconnect(connection);
    }

    // Reads at most one 32-bit CARDINAL of _NET_WM_PID and compares it with this process's id. No
    // reply, a missing property, or a value of another length counts as not ours, so that window
    // is moved.
    static bool isOurs(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom)
    {
        const xcb_get_property_cookie_t cookie =
          xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
        bool ours = false;
        if (reply && xcb_get_property_value_length(reply) == 4)
            ours = *static_cast<uint32_t*>(xcb_get_property_value(reply)) == uint32_t(::getpid());
        std::free(reply);
        return ours;
    }

    // Atomic because the destructor writes it on the main thread while run() reads it on the
    // placer thread.
    std::atomic<bool> m_stopping{ false };
    std::thread m_thread;
};

// Clicks Yes or OK on whatever box is open.
void answerBoxes()
{
    // Only a QMessageBox that is the active modal widget is answered. Yes is tried before Ok, so a
    // box with both gets Yes, and a box with neither stays open.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
        return;
    for (QMessageBox::StandardButton wanted : { QMessageBox::Yes, QMessageBox::Ok }) {
        if (QAbstractButton* button = box->button(wanted)) {
            button->click();
            return;
        }
    }
}

// Each picture is 640 by 480 with hue (i * 37) mod 360, so i = 10 gives 10, and has its number
// drawn on it. Names are padded to three digits, photo-001.jpg to photo-200.jpg, so name order is
// list order. The path is appended whether or not the save worked.
QStringList writePictures(const QString& folder, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
        QPainter(&image).drawText(20, 40, QString::number(i + 1));
        const QString path =
          QStringLiteral("%1/photo-%2.jpg").arg(folder).arg(i + 1, 3, 10, QLatin1Char('0'));
        image.save(path, "JPEG", 85);
        paths.append(path);
    }
    return paths;
}

// How many screenshots (named prefix-*.png) show a progress bar (its place on
// the screen) that differs from the one before.
int changingBars(const QString& folder, const QString& prefix, const QRect& bar)
{
    // QDir sorts by name by default, so the four-digit numbered shots come in capture order. Each
    // shot is cropped to the bar and hashed. The first one only sets previous; each later one
    // whose hash differs counts, so hashes A A B B C give 2.
    QByteArray previous;
    int changes = 0;
    const QStringList shots =
      QDir(folder).entryList({ prefix + QStringLiteral("-*.png") }, QDir::Files);
    for (const QString& shot : shots) {
        const QImage image = QImage(folder + QLatin1Char('/') + shot).copy(bar);
        const QByteArray hash = QCryptographicHash::hash(
          QByteArrayView(image.constBits(), image.sizeInBytes()), QCryptographicHash::Sha1);
        if (!previous.isEmpty() && hash != previous)
            ++changes;
        previous = hash;
    }
    return changes;
}

} // namespace

int main(int argc, char** argv)
{
    // The temporary folder holds the pictures, the office profile, temporary files, the settings
    // file and HOME. It is removed when main returns.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    // Screenshots go into the named folder when one is given, and that folder outlives the run.
    // Otherwise they go into the temporary folder.
    const QString keepShots = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString shots =
      keepShots.isEmpty() ? folder.filePath(QStringLiteral("shots")) : keepShots;
    QDir().mkpath(shots);
    QDir().mkpath(folder.filePath(QStringLiteral("tmp")));
    QDir().mkpath(folder.filePath(QStringLiteral("pictures")));

    QProcess xvfb;
    const QByteArray display = StartXvfb(xvfb, QSize(ScreenWidth, ScreenHeight));
    if (display.isEmpty())
        return 1;
    // These are set before QApplication is built, so Qt connects to the private display. Processes
    // started later, the office and the screenshot commands, inherit them too.
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("HOME", folder.path().toLocal8Bit());

    int status = 0;
    {
        QApplication application(argc, argv);
        const QStringList pictures =
          writePictures(folder.filePath(QStringLiteral("pictures")), 200);

        ImpressOptions options;
        options.pipeName =
          QStringLiteral("varnello_windowbench_%1").arg(QCoreApplication::applicationPid());
        options.profileUrl =
          QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString();
        options.tempFolder = folder.filePath(QStringLiteral("tmp"));
        options.revealProgram = QStringLiteral(VARNELLO_REVEAL_PROGRAM);
        ImpressServer server(options);

        QtDialogs dialogs;
        SettingsStore settings(folder.filePath(QStringLiteral("Kelmaro.ini")));
        const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
        Form1 window(
          { dialogs, settings, *fileSystem, server, QStringLiteral(VARNELLO_PROGRAM_FOLDER), [] {
           } });
        dialogs.setOwner(&window);
        // The placer starts before the office does at the first PushButton2_Click, so it sees the
        // office's first windows map.
        OfficePlacer placer(display);
        window.Form_Load();
        window.show();

        // The timer fires whenever some event loop turns, including a nested one run by a modal
        // box. Boxes opened inside PushButton2_Click are therefore answered within about 300 ms.
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, &answerBoxes);
        answering.start(300);

        TurnProbe probe(ProbeIntervalMs, [&window] {
            const QWidget* box = QApplication::activeModalWidget();
            return Form1Controls::progressBar(window)->text() +
                   (box ? QStringLiteral(" (a box is open)") : QString());
        });
        QString startGapAt;
        QString runGapAt;
        qint64 photographedGap = 0;
        qint64 startGap = 0;
        qint64 runGap = 0;
        int changes = 0;
        int shotCount = 0;
        int startChanges = 0;
        int startShotCount = 0;
        // Runs the script 500 ms into application.exec, after the window is shown. It captures
        // locals by reference; they stay alive because exec returns only after the quit at the
        // script's end.
        QTimer::singleShot(500, [&] {
            // A first run of five pictures starts the office.
            for (const QString& path : pictures.mid(0, 5))
                Form1Controls::pictureList(window).AppendPath(path);
            Form1Controls::option(window, 2)->setChecked(true);
            // begin and end bracket one whole PushButton2_Click, so this gap includes starting the
            // office.
            probe.begin();
            window.PushButton2_Click();
            startGap = probe.end();
            startGapAt = probe.longestAt();

            // 200 pictures with the office running.
            Form1Controls::pictureList(window).Clear();
            for (const QString& path : pictures)
                Form1Controls::pictureList(window).AppendPath(path);
            probe.begin();
            window.PushButton2_Click();
            runGap = probe.end();
            runGapAt = probe.longestAt();

            // Once more, photographed meanwhile. The camera holds the display
            // while it takes a picture, which stalls every program on it.
            const auto photographed = [&](const QString& prefix) {
                QProcess camera;
                camera.start(QStringLiteral("/bin/sh"),
                             { QStringLiteral("-c"),
                               QStringLiteral("i=0; while :; do import -display %1 -window root "
                                              "\"$0/%2-$(printf %04d $i).png\"; i=$((i+1)); "
                                              "sleep 0.5; done")
                                 .arg(QString::fromLatin1(display), prefix),
                               shots });
                // Waiting for the start before probe.begin keeps the camera running over the whole
                // measured click.
                camera.waitForStarted();
                probe.begin();
                window.PushButton2_Click();
                const qint64 gap = probe.end();
                camera.kill();
                camera.waitForFinished();
                return gap;
            };
            photographedGap = photographed(QStringLiteral("shot"));
            // The bar's rectangle in screen pixels, matching the root-window screenshots it is
            // cropped from.
            const QRect bar(Form1Controls::progressBar(window)->mapToGlobal(QPoint(0, 0)),
                            Form1Controls::progressBar(window)->size());
            shotCount = int(QDir(shots).entryList({ QStringLiteral("shot-*.png") }).size());
            changes = changingBars(shots, QStringLiteral("shot"), bar);

            // The office ended, and started again by a photographed run of
            // five pictures: the bar while it starts.
            const OfficeCleanup::Started first = OfficeCleanup::startedWith(options.profileUrl);
            OfficeCleanup::killOffice(
              first.launcher, first.office, OfficeCleanup::listeningSockets(first.office));
            Form1Controls::pictureList(window).Clear();
            for (const QString& path : pictures.mid(0, 5))
                Form1Controls::pictureList(window).AppendPath(path);
            photographed(QStringLiteral("start"));
            startShotCount = int(QDir(shots).entryList({ QStringLiteral("start-*.png") }).size());
            startChanges = changingBars(shots, QStringLiteral("start"), bar);
            // And the screen once the office has drawn the finished
            // presentation it showed.
            QTimer::singleShot(4000, [&] {
                QProcess::execute(QStringLiteral("import"),
                                  { QStringLiteral("-display"),
                                    QString::fromLatin1(display),
                                    QStringLiteral("-window"),
                                    QStringLiteral("root"),
                                    shots + QStringLiteral("/finished.png") });
                QApplication::quit();
            });
        });
        application.exec();

        std::printf("longest time without an event-loop turn: office start and 5 pictures %lld ms, "
                    "200-picture run %lld ms (target <= 100 ms)\n",
                    startGap,
                    runGap);
        std::printf("  the longest ended: at the start %s; in the run %s\n",
                    qPrintable(startGapAt),
                    qPrintable(runGapAt));
        std::printf("  while screenshots were taken, 200-picture run %lld ms (%s)\n",
                    photographedGap,
                    qPrintable(probe.longestAt()));
        std::printf("screenshots every 0.5 s of the 200-picture run: %d, of which %d show a "
                    "different progress bar than the one before (in %s)\n",
                    shotCount,
                    changes,
                    qPrintable(keepShots.isEmpty() ? QStringLiteral("a removed folder") : shots));
        std::printf("screenshots every 0.5 s of a run that starts the office: %d, of which %d show "
                    "a different progress bar than the one before\n",
                    startShotCount,
                    startChanges);
        // Either run without screenshots makes the exit status 1.
        if (shotCount == 0 || startShotCount == 0)
            status = 1;

        // Ends the office the last run started, while still inside the scope.
        const OfficeCleanup::Started office = OfficeCleanup::startedWith(options.profileUrl);
        OfficeCleanup::killOffice(
          office.launcher, office.office, OfficeCleanup::listeningSockets(office.office));
    }
    xvfb.kill();
    xvfb.waitForFinished();
    return status;
}
