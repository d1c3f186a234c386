/*
 * Finds or starts a LibreOffice process and opens a UNO session to it over a named pipe. Create
 * and Attach first wait for an office that m_record marks as ending, then try the pipes this user
 * owns; Create otherwise picks a pipe name, launches soffice detached and polls until the office
 * answers or a deadline passes. m_pipeName follows the pipe that last connected and is what
 * applications are handed. m_record is shared with every application made here and carries the
 * limits, the reveal program and the ending office. m_silentOffice keeps an office that once
 * failed to answer, so later connections fail at once instead of freezing again.
 */
#include "impressserver.h"

#include "impressapplication.h"
#include "officecaller.h"
#include "officefiles.h"
#include "officeprocess.h"
#include "pipesocket.h"
#include "rememberedpipe.h"
#include "runningofficeapplication.h"
#include "unohelpers.h"
#include "unosession.h"

#include "powerpoint/impressnames.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// Interval between connection attempts; waitForEndingOffice polls at half of it, 50 ms.
constexpr int pollMs = 100;
// A start command that hands its request to an office already running ends at
// once; that office needs a moment to open the pipe.
constexpr int handOverMs = 10000;
// Longest wait for an office that an application marked as ending.
constexpr int officeEndMs = 10000;

// Fresh pipe names begin with the usual name, or with one per user.
QString freshPrefix(const ImpressOptions& options)
{
    // For example, uid 1000 and no configured name give the prefix "varnello_1000_".
    const QString base =
      options.pipeName.isEmpty() ? QStringLiteral("varnello_%1").arg(::getuid()) : options.pipeName;
    return base + QLatin1Char('_');
}

} // namespace

ImpressServer::ImpressServer(ImpressOptions options)
  : m_options(std::move(options)), m_record(std::make_shared<ImpressServerRecord>())
{
    // Kept in the shared record so applications made later read the same limits.
    m_record->callLimit = std::chrono::milliseconds(m_options.callTimeoutMs);
    m_record->releaseLimit = std::chrono::milliseconds(m_options.releaseTimeoutMs);
    if (m_options.sofficePath.isEmpty())
        m_options.sofficePath = OfficeFiles::defaultSoffice();
    if (m_options.runtimeFolder.isEmpty())
        m_options.runtimeFolder = RememberedPipe::defaultFolder();
    if (m_options.revealProgram.isEmpty())
        m_options.revealProgram =
          QCoreApplication::applicationDirPath() + QStringLiteral("/varnello-reveal");
    m_record->revealProgram = m_options.revealProgram;
    m_pipeName = m_options.pipeName;
}

ImpressServer::~ImpressServer() = default;

std::unique_ptr<Automation::Application> ImpressServer::Create()
{
    // The ending office gets up to officeEndMs to go before its pipe could be tried again.
    waitForEndingOffice();
    std::shared_ptr<UnoSession> session = connectKnownPipe();
    // An office reached on a known pipe is not counted as started here, so its process id is
    // passed as 0.
    if (session)
        return std::make_unique<ImpressApplication>(session, m_record, m_pipeName, 0);

    m_pipeName = pipeNameForStart();
    const qint64 launcher = launch();
    const QDeadlineTimer deadline(m_options.startTimeoutMs);
    // Stays Forever while the launcher runs; once it has ended, the office gets handOverMs more. A
    // launcher ending at 2 s makes the start fail at 12 s unless the overall deadline comes first.
    QDeadlineTimer handOver(QDeadlineTimer::Forever);
    while (!session) {
        if (deadline.hasExpired()) {
            throw Automation::Error(
              QStringLiteral("LibreOffice did not open its connection within %1 seconds.")
                .arg(m_options.startTimeoutMs / 1000));
        }
        if (!OfficeProcess::isAlive(launcher) && handOver.isForever())
            handOver.setRemainingTime(handOverMs);
        if (handOver.hasExpired()) {
            throw Automation::Error(
              QStringLiteral("LibreOffice (%1) ended without opening its connection.")
                .arg(m_options.sofficePath));
        }
        OfficeCaller::pause(std::chrono::milliseconds(pollMs));
        // A LostError from connectSession leaves the loop and Create at once.
        session = connectSession(m_pipeName);
    }
    // Only a generated name is remembered; a configured name is found again through the options.
    if (m_pipeName != m_options.pipeName)
        RememberedPipe::write(m_options.runtimeFolder, m_pipeName);
    // Ours when the office that answers runs under the command we started;
    // else an office of the user took the request.
    const qint64 office = OfficeProcess::pipeListener(m_pipeName);
    // Zero when nothing is found listening on the pipe, and then the office is not treated as
    // ours.
    const bool started = office != 0 && OfficeProcess::descendsFrom(office, launcher);
    return std::make_unique<ImpressApplication>(
      session, m_record, m_pipeName, started ? office : 0);
}

std::unique_ptr<Automation::Application> ImpressServer::Attach()
{
    waitForEndingOffice();
    if (std::shared_ptr<UnoSession> session = connectKnownPipe())
        return std::make_unique<ImpressApplication>(session, m_record, m_pipeName, 0);
    // No session, but a running office with this profile still gives an application that reports
    // its product name.
    if (const qint64 office = OfficeProcess::runningOffice(m_options.profileUrl)) {
        const QString programDir =
          QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(office))).path();
        return std::make_unique<RunningOfficeApplication>(OfficeProcess::productName(programDir));
    }
    throw Automation::Error(QStringLiteral("LibreOffice is not running."));
}

bool ImpressServer::IsInstalled()
{
    return OfficeFiles::present(m_options.sofficePath) && UnoSession::runtimeLoads();
}

Automation::Names ImpressServer::names() const
{
    return impressNames(
      OfficeProcess::productName(QFileInfo(m_options.sofficePath).canonicalPath()));
}

QStringList ImpressServer::knownPipeNames() const
{
    // The remembered name comes first, so connectKnownPipe tries it before the configured one.
    QStringList names;
    const QString remembered =
      RememberedPipe::read(m_options.runtimeFolder, freshPrefix(m_options));
    if (!remembered.isEmpty())
        names.append(remembered);
    if (!m_options.pipeName.isEmpty())
        names.append(m_options.pipeName);
    return names;
}

std::shared_ptr<UnoSession> ImpressServer::connectKnownPipe()
{
    const QStringList names = knownPipeNames();
    for (const QString& name : names) {
        const QString socket = OfficeProcess::pipeSocketPath(name);
        // Sockets that do not belong to this user, or do not exist, are never connected to.
        if (PipeSocket::ownerOf(socket) != PipeSocket::Owner::Us)
            continue;
        if (std::shared_ptr<UnoSession> session = connectSession(name)) {
            m_pipeName = name;
            return session;
        }
        // Our socket, but no session on it: removed when stale, so a later start can bind the
        // name.
        PipeSocket::removeIfStale(socket);
    }
    return nullptr;
}

QString ImpressServer::pipeNameForStart() const
{
    // The configured name is used only while no socket holds it; any owner at all leads to a
    // generated name.
    if (!m_options.pipeName.isEmpty() && PipeSocket::ownerOf(OfficeProcess::pipeSocketPath(
                                           m_options.pipeName)) == PipeSocket::Owner::None)
        return m_options.pipeName;
    // A name nobody can bind first.
    return unguessableName(freshPrefix(m_options));
}

qint64 ImpressServer::launch()
{
    QStringList arguments{
        QStringLiteral("--accept=pipe,name=%1;urp;").arg(m_pipeName),
        QStringLiteral("--norestore"),
        QStringLiteral("--nologo"),
        QStringLiteral("--nodefault"),
    };
    if (m_options.headless)
        arguments.append(QStringLiteral("--headless"));
    if (!m_options.profileUrl.isEmpty())
        arguments.append(QStringLiteral("-env:UserInstallation=") + m_options.profileUrl);

    QProcess process;
    process.setProgram(m_options.sofficePath);
    process.setArguments(arguments);
    if (!m_options.tempFolder.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), m_options.tempFolder);
        process.setProcessEnvironment(environment);
    }
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    // Detached: the office outlives this program and is not our child.
    if (!process.startDetached(&pid)) {
        throw Automation::Error(QStringLiteral("LibreOffice could not be started (%1): %2")
                                  .arg(m_options.sofficePath, process.errorString()));
    }
    return pid;
}

std::shared_ptr<UnoSession> ImpressServer::connectSession(const QString& pipeName)
{
    // While the office that failed to answer still lives and still holds this pipe, the same error
    // is thrown without waiting; otherwise it is forgotten.
    if (m_silentOffice != 0) {
        if (OfficeProcess::isAlive(m_silentOffice) &&
            OfficeProcess::pipeListener(pipeName) == m_silentOffice)
            throw Automation::LostError(m_silentText);
        m_silentOffice = 0;
    }
    try {
        return UnoSession::connect(pipeName, std::chrono::milliseconds(m_options.callTimeoutMs));
    } catch (const Automation::LostError&) {
        // Gone offices free the pipe; one that holds it without answering is
        // stopped or hangs, and waiting for it again would only freeze again.
        m_silentOffice = OfficeProcess::pipeListener(pipeName);
        m_silentText =
          QStringLiteral("LibreOffice (process %1) did not answer within %2 seconds and is not "
                         "waited for again while it runs. End %3 in %4 and try again.")
            .arg(m_silentOffice)
            .arg(m_options.callTimeoutMs / 1000)
            .arg(names().processName, names().taskManagerPath);
        throw;
    }
}

void ImpressServer::waitForEndingOffice()
{
    // Cleared as it is read, so each ending office is waited for at most once.
    const qint64 ending = std::exchange(m_record->endingOffice, 0);
    const QDeadlineTimer deadline(officeEndMs);
    while (OfficeProcess::isAlive(ending) && !deadline.hasExpired())
        OfficeCaller::pause(std::chrono::milliseconds(pollMs / 2));
}
