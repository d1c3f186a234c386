#pragma once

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

// The scheduler's state letter of a process or thread ('R', 'S', 'T', 'Z',
// ...), or 0 when there is none of that id.
char state(qint64 id);

// True while the process exists and has not ended (a zombie has ended).
bool isAlive(qint64 pid);

// True when pid is ancestor itself or one of its descendants.
bool descendsFrom(qint64 pid, qint64 ancestor);

// The product name an office installation gives, from the "ProductKey" of
// its bootstraprc without the version ("LibreOffice 7.4" gives "LibreOffice").
QString productName(const QString& programDir);

} // namespace OfficeProcess
