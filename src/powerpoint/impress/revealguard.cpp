#include "revealguard.h"

#include <QFileInfo>
#include <QProcess>

namespace {

constexpr int startMs = 5000;
// The guard ends at once when told the window is shown; else it may still be
// showing it, which the office answers within moments.
constexpr int endMs = 10000;

} // namespace

std::unique_ptr<RevealGuard> RevealGuard::start(const QString& program,
                                                const QString& pipeName,
                                                const QString& frameName)
{
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        return nullptr;
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments({ pipeName, frameName });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(QIODevice::WriteOnly);
    if (!process->waitForStarted(startMs))
        return nullptr;
    return std::unique_ptr<RevealGuard>(new RevealGuard(std::move(process)));
}

RevealGuard::RevealGuard(std::unique_ptr<QProcess> process) : m_process(std::move(process)) {}

RevealGuard::~RevealGuard()
{
    m_process->closeWriteChannel();
    m_process->waitForFinished(endMs);
}

void RevealGuard::shown()
{
    m_process->write(RevealGuardShown);
    m_process->waitForBytesWritten(endMs);
}
