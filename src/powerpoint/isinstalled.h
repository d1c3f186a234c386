#pragma once

#include <QString>
#include <functional>

class Dialogs;

namespace Automation {
class Server;
}

// Module IsInstalled: the start-up test that the presentation application can
// be started at all.

// The not-installed message, naming the server's application.
QString NotInstalledMessage(const Automation::Server& server);

// Asks the server whether the application is installed. When it is not, shows
// the not-installed message (application title as caption) and then calls
// endProgram, which must stop the program at once. Nothing here is reported:
// every failure counts as "not installed".
void CheckPowerPointInstalled(Automation::Server& server,
                              Dialogs& dialogs,
                              const std::function<void()>& endProgram);

// The rest of that test, once the window shows: asks the server to load what
// IsInstalled could do without. When it does not load, the same message and
// end as above.
void CheckPowerPointLoads(Automation::Server& server,
                          Dialogs& dialogs,
                          const std::function<void()>& endProgram);
