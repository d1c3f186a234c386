#include "officefixture.h"

#include "powerpoint/impress/officeprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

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
    }
    m_launcherPid = m_server->startedProcessId();
    m_officePid = m_server->officeProcessId();
    if (!m_keeper)
        return false;
    if (m_launcherPid == 0 || m_officePid == 0) {
        *why = QStringLiteral("the office that answered was not started by the fixture");
        return false;
    }
    return true;
}

void OfficeFixture::end()
{
    if (m_launcherPid != 0 || m_officePid != 0)
        OfficeProcess::killOffice(m_launcherPid, m_officePid);
    m_keeper.reset();
    m_server.reset();
    m_launcherPid = 0;
    m_officePid = 0;
}
