#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the backend needs to know about office processes of the current user,
// read from the system's process table (/proc).
namespace OfficeProcess {

// The socket file behind the office's named pipe of that name.
QString pipeSocketPath(const QString& pipeName);

// The process that listens on the named pipe, or 0 when none does.
qint64 pipeListener(const QString& pipeName);

// A running office process ("soffice.bin") of the current user that works
// with the given profile (its UserInstallation URL; empty for the user's
// normal profile), or 0 when none runs.
qint64 runningOffice(const QString& profileUrl);

// The socket files the process listens on (the office's pipes).
QStringList listeningSockets(qint64 pid);

// True while the process exists and has not ended (a zombie has ended).
bool isAlive(qint64 pid);

// True when pid is ancestor itself or one of its descendants.
bool descendsFrom(qint64 pid, qint64 ancestor);

// The process and all its descendants, children before parents.
QList<qint64> processTree(qint64 root);

// Kills an office and the start command it runs under, also when stopped,
// waits until they are gone and removes the office's pipes (`sockets`, from
// listeningSockets while it ran), which it cannot remove itself. For tests and
// benchmarks, which end exactly the office they started; the program never
// kills an office.
void killOffice(qint64 launcher, qint64 office, const QStringList& sockets);

// The product name an office installation gives, from the "ProductKey" of
// its bootstraprc without the version ("LibreOffice 7.4" gives "LibreOffice").
QString productName(const QString& programDir);

} // namespace OfficeProcess
