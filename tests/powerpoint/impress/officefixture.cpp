/*
 * Sets up a headless office for tests under a private temporary folder, pipe name and profile, and
 * ends it by process id. start() creates the server and keeps its application alive. It then
 * records the launcher and office processes found by the profile, with their listening sockets,
 * and spawns a shell watcher that kills them and deletes the folder should the test program die.
 * end() dismisses the watcher, kills the office itself and clears the state; the destructor calls
 * it too.
 */
#include "officefixture.h"

#include "officecleanup.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

OfficeFixture::OfficeFixture(int callTimeoutMs) : m_callTimeoutMs(callTimeoutMs)
{
    // The process id plus a per-program count keeps pipe names apart between fixtures and between
    // test programs running at once; e.g. pid 4242's second fixture gets varnello_test_4242_2.
    static int count = 0;
    m_pipeName =
      QStringLiteral("varnello_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
    // Made up front because options() points tempFolder at it.
    QDir(m_folder.path()).mkdir(QStringLiteral("tmp"));
}

OfficeFixture::~OfficeFixture()
{
    end();
}

ImpressOptions OfficeFixture::options() const
{
    ImpressOptions options;
    options.pipeName = m_pipeName;
    options.profileUrl =
      QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("profile"))).toString();
    options.tempFolder = m_folder.filePath(QStringLiteral("tmp"));
    options.runtimeFolder = m_folder.filePath(QStringLiteral("run"));
    options.headless = true;
    options.callTimeoutMs = m_callTimeoutMs;
    options.revealProgram = QStringLiteral(VARNELLO_REVEAL_PROGRAM);
    return options;
}

bool OfficeFixture::start(QString* why)
{
    if (!m_folder.isValid()) {
        *why = QStringLiteral("no temporary folder: ") + m_folder.errorString();
        return false;
    }
    m_server = std::make_unique<ImpressServer>(options());
    try {
        m_keeper = m_server->Create();
    } catch (const Automation::Error& e) {
        *why = e.description();
    }
    // Reached even when Create threw, so an office it launched is still found by profile and
    // watched before start returns false.
    const OfficeCleanup::Started started = OfficeCleanup::startedWith(options().profileUrl);
    m_launcherPid = started.launcher;
    m_officePid = started.office;
    m_sockets = OfficeCleanup::listeningSockets(m_officePid);
    watchForOurDeath();
    if (!m_keeper)
        return false;
    if (m_launcherPid == 0 || m_officePid == 0) {
        *why = QStringLiteral("the office that answered was not started by the fixture");
        return false;
    }
    return true;
}

void OfficeFixture::watchForOurDeath()
{
    QStringList pids;
    QList<qint64> processes = OfficeCleanup::processTree(m_launcherPid);
    processes.append(m_officePid);
    for (qint64 pid : std::as_const(processes)) {
        if (pid > 0)
            pids.append(QString::number(pid));
    }
    if (pids.isEmpty())
        return;
    // The shell's read ends with a line when end() runs, and at the end of
    // input when this program dies: then it kills the office and removes
    // what it left.
    const QString script = QStringLiteral("read line && exit 0; kill -KILL %1; kill -CONT %1; "
                                          "sleep 1; rm -rf \"$@\"")
                             .arg(pids.join(QLatin1Char(' ')));
    m_watcher.setProgram(QStringLiteral("/bin/sh"));
    // "sh" fills $0, so "$@" holds the folder and the sockets the script removes.
    m_watcher.setArguments(
      QStringList{ QStringLiteral("-c"), script, QStringLiteral("sh"), m_folder.path() } +
      m_sockets);
    m_watcher.setStandardOutputFile(QProcess::nullDevice());
    m_watcher.setStandardErrorFile(QProcess::nullDevice());
    m_watcher.start();
    m_watcher.waitForStarted();
}

void OfficeFixture::end()
{
    if (m_watcher.state() != QProcess::NotRunning) {
        // A line makes the watcher's read succeed, so it exits 0 without killing or removing
        // anything.
        m_watcher.write("done\n");
        m_watcher.closeWriteChannel();
        m_watcher.waitForFinished(5000);
    }
    if (m_launcherPid != 0 || m_officePid != 0) {
        // Tests may have had the office open more pipes since it started.
        QStringList sockets = m_sockets + OfficeCleanup::listeningSockets(m_officePid);
        sockets.removeDuplicates();
        OfficeCleanup::killOffice(m_launcherPid, m_officePid, sockets);
    }
    m_sockets.clear();
    m_keeper.reset();
    m_server.reset();
    m_launcherPid = 0;
    m_officePid = 0;
}
