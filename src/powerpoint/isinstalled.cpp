#include "isinstalled.h"

#include "automation.h"
#include "platform/dialogs.h"

QString NotInstalledMessage(const Automation::Server& server)
{
    return server.names().displayName +
           QStringLiteral(" is not installed on this computer. You need to have it installed "
                          "to use this software without error.");
}

namespace {

// Asks the server; every failure counts as "not installed": then the message,
// and the end of the program.
template<typename Ask>
void endUnlessInstalled(const Automation::Server& server,
                        Dialogs& dialogs,
                        const std::function<void()>& endProgram,
                        Ask ask)
{
    bool installed = false;
    try {
        installed = ask();
    } catch (...) {
        installed = false;
    }
    if (installed)
        return;
    try {
        dialogs.message(
          NotInstalledMessage(server), QString(), Dialogs::Buttons::Ok, Dialogs::Icon::None);
    } catch (...) {
        // A box that cannot be shown does not keep the program alive.
    }
    endProgram();
}

} // namespace

void CheckPowerPointInstalled(Automation::Server& server,
                              Dialogs& dialogs,
                              const std::function<void()>& endProgram)
{
    endUnlessInstalled(server, dialogs, endProgram, [&] { return server.IsInstalled(); });
}

void CheckPowerPointLoads(Automation::Server& server,
                          Dialogs& dialogs,
                          const std::function<void()>& endProgram)
{
    endUnlessInstalled(server, dialogs, endProgram, [&] { return server.Load(); });
}
