// varnello-reveal PIPE NAME: the guard of a presentation built unseen (see
// RevealGuard). Leaves the process the program started at once, so that it
// is no child of the program; then waits for its standard input to close,
// and unless the program wrote that the presentation is shown, shows the
// presentation NAME of the office on PIPE.

#include "revealguard.h"
#include "unosession.h"
#include "unseenpresentation.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    const pid_t guard = ::fork();
    if (guard < 0)
        return 1;
    if (guard > 0)
        return 0;
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: varnello-reveal PIPE NAME\n");
        return 2;
    }
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    QByteArray said;
    while (true) {
        const QByteArray chunk = input.read(64);
        if (chunk.isEmpty())
            break;
        said += chunk;
    }
    if (said.contains(RevealGuardShown))
        return 0;
    try {
        const std::chrono::milliseconds limit(60000);
        const std::shared_ptr<UnoSession> session = UnoSession::connect(arguments[1], limit);
        if (!session)
            return 1;
        return session->run(limit, [&] {
            return RevealHiddenPresentation(session->context(), arguments[2]) ? 0 : 1;
        });
    } catch (const Automation::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
