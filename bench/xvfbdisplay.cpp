/*
 * Runs Xvfb with -displayfd 1, so the server picks a free display and writes its number to
 * standard output. The number is read until a newline arrives or a 10 s wait yields nothing, and
 * ":" is put before it.
 */
#include "xvfbdisplay.h"

#include <cstdio>

QByteArray StartXvfb(QProcess& xvfb, QSize screen)
{
    xvfb.start(QStringLiteral("Xvfb"),
               { QStringLiteral("-displayfd"),
                 QStringLiteral("1"),
                 QStringLiteral("-screen"),
                 QStringLiteral("0"),
                 QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                 QStringLiteral("-nolisten"),
                 QStringLiteral("tcp") });
    QByteArray number;
    while (!number.contains('\n') && xvfb.waitForReadyRead(10000))
        number += xvfb.readAllStandardOutput();
    if (!number.trimmed().isEmpty())
        return ':' + number.trimmed();
    std::fprintf(stderr, "Xvfb did not start\n");
    xvfb.kill();
    xvfb.waitForFinished();
    return {};
}
