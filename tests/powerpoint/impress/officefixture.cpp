#include "officefixture.h"

#include "powerpoint/impress/officeprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QUrl>

#include <csignal>

OfficeFixture::OfficeFixture(int callTimeoutMs)
    : m_callTimeoutMs(callTimeoutMs)
{
    static int count = 0;
    m_pipeName =
        QStringLiteral("varnello_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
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
    options.profileUrl = QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("profile"))).toString();
    options.tempFolder = m_folder.filePath(QStringLiteral("tmp"));
    options.headless = true;
    options.callTimeoutMs = m_callTimeoutMs;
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
        return false;
    }
    m_launcherPid = m_server->startedProcessId();
    m_officePid = m_server->officeProcessId();
    m_sockets = OfficeProcess::listeningSockets(m_officePid);
    if (m_launcherPid == 0 || m_officePid == 0) {
        *why = QStringLiteral("the office that answered was not started by the fixture");
        return false;
    }
    return true;
}

void OfficeFixture::end()
{
    QList<qint64> processes = OfficeProcess::processTree(m_launcherPid);
    if (!processes.contains(m_officePid))
        processes.append(m_officePid);
    for (qint64 pid : processes) {
        if (!OfficeProcess::isAlive(pid))
            continue;
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        // A stopped process is killed too, but only once it runs again.
        ::kill(static_cast<pid_t>(pid), SIGCONT);
    }
    const QDeadlineTimer deadline(10000);
    for (qint64 pid : processes) {
        while (OfficeProcess::isAlive(pid) && !deadline.hasExpired())
            QThread::msleep(20);
    }
    // A killed office cannot remove its pipes.
    for (const QString& socket : std::as_const(m_sockets))
        QFile::remove(socket);
    m_sockets.clear();
    m_keeper.reset();
    m_server.reset();
    m_launcherPid = 0;
    m_officePid = 0;
}
