/*
 * Reads the /proc tree to learn about office processes of the current user. userProcesses lists
 * the ids whose /proc folder this uid owns, and small helpers parse each process's stat and
 * cmdline files. pipeListener maps a pipe name to the inode of the listening Unix socket in
 * /proc/net/unix, then looks for an owned process holding a descriptor to that inode. The
 * remaining calls read a process's state, walk its parent links, or take the product name from an
 * installation's bootstraprc.
 */
#include "officeprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every numeric /proc entry whose folder belongs to the real uid; non-numeric entries are skipped.
QList<qint64> userProcesses()
{
    QList<qint64> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        struct stat info
        {};
        const QByteArray path = QByteArray("/proc/") + entry.toLatin1();
        // A process that ended after the listing fails stat here and is left out.
        if (::stat(path.constData(), &info) == 0 && info.st_uid == ::getuid())
            pids.append(pid);
    }
    return pids;
}

// Fields of /proc/<pid>/stat after the command name: state, parent, ...
QList<QByteArray> statFields(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    // The command name is in parentheses and may itself hold blanks.
    const int end = text.lastIndexOf(')');
    if (end < 0)
        return {};
    // Skips the closing parenthesis and the blank after it, so for "12 (a b) S 1 ..." the fields
    // are "S", "1", and so on.
    return text.mid(end + 2).split(' ');
}

qint64 parentOf(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    // The second field is the parent id; 0 when the file is unreadable or too short.
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

QList<QByteArray> commandLine(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    // Each argument ends in a NUL; chopping the last one keeps split from adding an empty trailing
    // argument.
    if (text.endsWith('\0'))
        text.chop(1);
    return text.split('\0');
}

} // namespace

namespace OfficeProcess {

QString pipeSocketPath(const QString& pipeName)
{
    // The office's pipes are sockets in /tmp, or /var/tmp where /tmp is
    // missing, named after the user id and the pipe name.
    const QString folder = QFileInfo(QStringLiteral("/tmp")).isDir() ? QStringLiteral("/tmp")
                                                                     : QStringLiteral("/var/tmp");
    // For uid 1000 and pipe "p" this gives /tmp/OSL_PIPE_1000_p.
    return QStringLiteral("%1/OSL_PIPE_%2_%3").arg(folder).arg(::getuid()).arg(pipeName);
}

qint64 pipeListener(const QString& pipeName)
{
    const QByteArray socketPath = pipeSocketPath(pipeName).toLocal8Bit();
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    // Num RefCount Protocol Flags Type St Inode Path; the listening socket
    // has the accepting flag 00010000.
    QByteArray inode;
    // Skips the header line.
    table.readLine();
    while (!table.atEnd()) {
        // simplified collapses the column padding so fields split on single blanks; field 7 is the
        // path, 3 the flags, 6 the inode.
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() >= 8 && fields.at(7) == socketPath && fields.at(3) == "00010000") {
            inode = fields.at(6);
            break;
        }
    }
    if (inode.isEmpty())
        return 0;
    // A descriptor of that socket links to "socket:[inode]"; the first owned process found holding
    // one is returned.
    const QString target = QStringLiteral("socket:[%1]").arg(QString::fromLatin1(inode));
    for (qint64 pid : userProcesses()) {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        const QStringList entries = fds.entryList(QDir::System | QDir::NoDotAndDotDot);
        for (const QString& fd : entries) {
            if (QFile::symLinkTarget(fds.filePath(fd)).endsWith(target))
                return pid;
        }
    }
    return 0;
}

qint64 runningOffice(const QString& profileUrl)
{
    static const QByteArray profileOption = "-env:UserInstallation=";
    for (qint64 pid : userProcesses()) {
        const QList<QByteArray> arguments = commandLine(pid);
        // Only processes whose first argument ends in soffice.bin count, and one that has ended
        // but is not yet reaped is skipped.
        if (arguments.isEmpty() || !arguments.first().endsWith("soffice.bin") || !isAlive(pid))
            continue;
        QString profile;
        for (const QByteArray& argument : arguments) {
            if (argument.startsWith(profileOption))
                profile = QString::fromLocal8Bit(argument.mid(profileOption.size()));
        }
        if (profile == profileUrl)
            return pid;
    }
    return 0;
}

char state(qint64 id)
{
    if (id <= 0)
        return 0;
    const QList<QByteArray> fields = statFields(id);
    // The state letter is the first character of the first field after the name.
    return fields.isEmpty() || fields.first().isEmpty() ? 0 : fields.first().at(0);
}

bool isAlive(qint64 pid)
{
    const char now = state(pid);
    // Z (zombie) and X (dead) count as ended, as does a process that is not there.
    return now != 0 && now != 'Z' && now != 'X';
}

bool descendsFrom(qint64 pid, qint64 ancestor)
{
    // Parents have lower ids only until the ids wrap: bound the walk instead.
    for (int depth = 0; pid > 1 && depth < 64; ++depth) {
        if (pid == ancestor)
            return true;
        pid = parentOf(pid);
    }
    return false;
}

QString productName(const QString& programDir)
{
    const QSettings rc(programDir + QStringLiteral("/bootstraprc"), QSettings::IniFormat);
    QString key = rc.value(QStringLiteral("Bootstrap/ProductKey")).toString().trimmed();
    const int blank = key.lastIndexOf(QLatin1Char(' '));
    // Only a last word starting with a digit is cut: "LibreOffice 7.4" gives "LibreOffice", while
    // "Foo Bar" stays whole.
    if (blank > 0 && key.at(blank + 1).isDigit())
        key.truncate(blank);
    return key.isEmpty() ? QStringLiteral("LibreOffice") : key;
}

} // namespace OfficeProcess
