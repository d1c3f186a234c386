#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSize>

// Starts Xvfb on a free display of the given screen size, without a TCP
// listener; the display name (":N"), or empty when it did not start. The
// caller ends it through the same QProcess.
QByteArray StartXvfb(QProcess& xvfb, QSize screen);
