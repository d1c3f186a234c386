#include "isinstalled.h"

#include "automation.h"
#include "platform/dialogs.h"

QString NotInstalledMessage(const Automation::Server& server)
{
    return server.displayName() +
           QStringLiteral(" is not installed on this computer. You need to have it installed "
                          "to use this software without error.");
}

void CheckPowerPointInstalled(Automation::Server& server,
                              Dialogs& dialogs,
                              const std::function<void()>& endProgram)
{
    bool installed = false;
    try {
        installed = server.IsInstalled();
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
