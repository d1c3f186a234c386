#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSize>

// Starts Xvfb on a free display of the given screen size, without a TCP
// listener; the display name (":N"), or empty when it did not start, which it
// says on stderr, the process already ended. The caller ends a started one
// through the same QProcess.
QByteArray StartXvfb(QProcess& xvfb, QSize screen);
