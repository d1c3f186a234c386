#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Ending exactly the office a test or benchmark started. The program itself
// never kills an office, so these live beside the tests.
namespace OfficeCleanup {

// An office started with a private profile: the office process itself
// ("soffice.bin") and the start command it runs under; 0 for either that does
// not run.
struct Started
{
    qint64 launcher = 0;
    qint64 office = 0;
};

// Found by the profile (its UserInstallation URL) on their command lines; the
// start command is the highest ancestor of the office with the same profile.
Started startedWith(const QString& profileUrl);

// Every running process whose command line names the profile, in id order.
QList<qint64> withProfile(const QString& profileUrl);

// The pipe the process was started to accept connections on, or "".
QString acceptedPipe(qint64 pid);

// The socket files the process listens on (the office's pipes).
QStringList listeningSockets(qint64 pid);

// The process and all its descendants (all of them killed alike, so in no
// particular order).
QList<qint64> processTree(qint64 root);

// Stops the process (SIGSTOP) and waits until every thread of it is stopped,
// sending the signal again meanwhile; false when it did not stop within 5 s.
bool stopProcess(qint64 pid);

// Kills an office and the start command it runs under, also when stopped,
// waits until they are gone and removes the office's pipes (`sockets`, from
// listeningSockets while it ran), which it cannot remove itself.
void killOffice(qint64 launcher, qint64 office, const QStringList& sockets);

} // namespace OfficeCleanup
