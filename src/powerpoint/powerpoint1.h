#pragma once

#include <QString>
#include <memory>

class Dialogs;

namespace Automation {
class Application;
class Server;
} // namespace Automation

// Module PowerPoint1: is the application running, the warning built on that,
// and the start of the application with a new presentation.

// True when a running instance answers to Attach and its Name equals the
// server's expected name exactly (letter case included). Every failure gives
// false.
bool IsPowerPointRunning(Automation::Server& server);

// The warning text, naming the server's application, its process and the
// system's task tool.
QString PowerPointOpenMessage(const Automation::Server& server);

// Warns with Yes/No when the application already runs. True means the run must
// stop (the user answered No). Failures of the box pass to the caller.
bool WarnPowerPointOpen(Automation::Server& server, Dialogs& dialogs);

// Creates an instance and adds a new presentation, which becomes the active
// one. Failures pass to the caller; an instance that cannot be had is a
// failure too, never a null result.
std::unique_ptr<Automation::Application> StartPowerPoint(Automation::Server& server);
