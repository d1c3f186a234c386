/*
 * Sets up and ends a private office for a benchmark. The options put its profile and temporary
 * folder under the benchmark's folder. Starting holds an application from the server and then
 * finds the launcher's and the office's process ids by the profile on their command lines, with
 * the office's listening sockets. Ending lets the application go before it kills those processes,
 * and the peak memory is read from /proc for the office's id.
 */
#include "benchoffice.h"

#include "officecleanup.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <cstdio>

ImpressOptions BenchOffice::privateOptions(const QString& folder,
                                           const QString& pipeName,
                                           bool headless)
{
    ImpressOptions options;
    options.pipeName = pipeName;
    options.profileUrl = QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toString();
    options.tempFolder = folder + QStringLiteral("/tmp");
    options.headless = headless;
    options.revealProgram = QStringLiteral(VARNELLO_REVEAL_PROGRAM);
    // Only the temporary folder is made here.
    QDir().mkpath(options.tempFolder);
    return options;
}

BenchOffice::BenchOffice(ImpressServer& server)
{
    // A failed start leaves no keeper, so running() is false, but the processes are still looked
    // for so that any that did start are killed.
    try {
        m_keeper = server.Create();
    } catch (const Automation::Error& e) {
        std::fprintf(stderr, "The office did not start: %s\n", qPrintable(e.description()));
    }
    const OfficeCleanup::Started started = OfficeCleanup::startedWith(server.options().profileUrl);
    m_launcher = started.launcher;
    m_office = started.office;
    m_sockets = OfficeCleanup::listeningSockets(m_office);
}

BenchOffice::~BenchOffice()
{
    m_keeper.reset();
    OfficeCleanup::killOffice(m_launcher, m_office, m_sockets);
}

double BenchOffice::peakMb(bool reset) const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(m_office));
    double peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    // The peak is read before the reset, so it covers the time up to this call. Writing 5 to
    // clear_refs makes the kernel start the peak again at the present size.
    if (reset) {
        QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(m_office));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }
    return peak;
}
