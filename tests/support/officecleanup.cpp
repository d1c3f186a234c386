/*
 * Finds and ends an office process started with a private profile, reading Linux's /proc
 * throughout. withProfile picks processes whose command line holds an exact profile argument.
 * startedWith then takes the office and its highest ancestor with that profile, and acceptedPipe
 * and listeningSockets report the pipe it serves. stopProcess freezes a process. killOffice kills
 * the launcher's tree and the office, waits for them to go and then deletes the socket files, so
 * the sockets must be gathered while the office still runs.
 */
#include "officecleanup.h"

#include "powerpoint/impress/officeprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <sys/types.h>

namespace OfficeCleanup {

namespace {

QList<QByteArray> commandLine(qint64 pid)
{
    // Arguments are separated by NULs, with one after the last; a process that is gone or
    // unreadable yields an empty list.
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray all = file.readAll();
    if (all.endsWith('\0'))
        all.chop(1);
    return all.isEmpty() ? QList<QByteArray>() : all.split('\0');
}

} // namespace

Started startedWith(const QString& profileUrl)
{
    Started started;
    started.office = OfficeProcess::runningOffice(profileUrl);
    // With no office running, the launcher stays 0 as well.
    if (started.office == 0)
        return started;
    QList<qint64> ancestors;
    for (qint64 pid : withProfile(profileUrl)) {
        // Keeps only profile processes that the office descends from, leaving out the office
        // itself.
        if (pid != started.office && OfficeProcess::descendsFrom(started.office, pid))
            ancestors.append(pid);
    }
    for (qint64 candidate : std::as_const(ancestors)) {
        // The highest ancestor is the one that descends from no other ancestor; with none found,
        // the launcher stays 0.
        const bool highest = std::none_of(ancestors.cbegin(), ancestors.cend(), [&](qint64 other) {
            return other != candidate && OfficeProcess::descendsFrom(candidate, other);
        });
        if (highest)
            started.launcher = candidate;
    }
    return started;
}

QList<qint64> withProfile(const QString& profileUrl)
{
    // The option must match a whole argument, not part of one.
    const QByteArray option = "-env:UserInstallation=" + profileUrl.toLocal8Bit();
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (numeric && OfficeProcess::isAlive(pid) && commandLine(pid).contains(option))
            found.append(pid);
    }
    std::sort(found.begin(), found.end());
    return found;
}

QString acceptedPipe(qint64 pid)
{
    static const QByteArray accept = "--accept=pipe,name=";
    for (const QByteArray& argument : commandLine(pid)) {
        if (argument.startsWith(accept))
            return QString::fromLocal8Bit(argument.mid(accept.size()).split(';').first());
    }
    return {};
}

QStringList listeningSockets(qint64 pid)
{
    QSet<QByteArray> inodes;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    const QStringList entries = fds.entryList(QDir::System | QDir::NoDotAndDotDot);
    for (const QString& fd : entries) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        // A socket descriptor links to "socket:[N]"; the inode N is kept without its brackets.
        const int open = target.lastIndexOf(QLatin1Char('['));
        if (target.contains(QLatin1String("socket:[")) && open >= 0)
            inodes.insert(target.mid(open + 1).chopped(1).toLatin1());
    }
    QStringList paths;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return paths;
    // Num RefCount Protocol Flags Type St Inode Path; a listening socket has
    // the accepting flag 00010000.
    table.readLine();
    while (!table.atEnd()) {
        // simplified collapses the column padding so that split gives one field per column; lines
        // without a path have fewer than 8 fields and are skipped.
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() >= 8 && fields.at(3) == "00010000" && inodes.contains(fields.at(6)))
            paths.append(QString::fromLocal8Bit(fields.at(7)));
    }
    return paths;
}

QList<qint64> processTree(qint64 root)
{
    if (!OfficeProcess::isAlive(root))
        return {};
    QList<qint64> tree;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (numeric && pid != root && OfficeProcess::descendsFrom(pid, root))
            tree.append(pid);
    }
    // The root goes last, after its descendants.
    tree.append(root);
    return tree;
}

namespace {

// True when every thread of the process is stopped ('T'), or in a
// tracing stop ('t').
bool allThreadsStopped(qint64 pid)
{
    const QStringList threads =
      QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // No task entries means the process is gone, which does not count as stopped.
    if (threads.isEmpty())
        return false;
    for (const QString& thread : threads) {
        const char now = OfficeProcess::state(thread.toLongLong());
        if (now != 'T' && now != 't')
            return false;
    }
    return true;
}

} // namespace

bool stopProcess(qint64 pid)
{
    // Seen on a loaded machine: an office that got the signal still answered
    // the next calls; so the stop is checked, thread by thread.
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        // The signal is sent again every round of about 20 ms; a failing kill, as for a process
        // already gone, ends the wait at once.
        if (::kill(static_cast<pid_t>(pid), SIGSTOP) != 0)
            return false;
        for (int poll = 0; poll < 10; ++poll) {
            if (allThreadsStopped(pid))
                return true;
            QThread::msleep(2);
        }
    }
    return false;
}

void killOffice(qint64 launcher, qint64 office, const QStringList& sockets)
{
    QList<qint64> processes = processTree(launcher);
    // The office is added on its own in case it is outside the launcher's tree, as when the
    // launcher is no longer alive and processTree returns nothing.
    if (!processes.contains(office))
        processes.append(office);
    for (qint64 pid : std::as_const(processes)) {
        if (!OfficeProcess::isAlive(pid))
            continue;
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        // A stopped process only dies once it runs again.
        ::kill(static_cast<pid_t>(pid), SIGCONT);
    }
    // One 10-second deadline covers the waits for all processes together, and the sockets are
    // removed even when some process outlives it.
    const QDeadlineTimer deadline(10000);
    for (qint64 pid : std::as_const(processes)) {
        while (OfficeProcess::isAlive(pid) && !deadline.hasExpired())
            QThread::msleep(20);
    }
    for (const QString& socket : sockets)
        QFile::remove(socket);
}

} // namespace OfficeCleanup
