/*
 * Checks for a running instance of the server's application, builds and shows the warning about
 * it, and starts a new instance with a presentation.
 */
#include "powerpoint1.h"

#include "automation.h"
#include "platform/dialogs.h"

bool IsPowerPointRunning(Automation::Server& server)
{
    try {
        const std::unique_ptr<Automation::Application> running = server.Attach();
        // A running instance of some other application that answers to Attach gives false.
        return running && running->Name() == server.names().expectedName;
    } catch (...) {
        return false;
    }
}

QString PowerPointOpenMessage(const Automation::Server& server)
{
    const Automation::Names names = server.names();
    const QString& name = names.displayName;
    return name + QStringLiteral(" may be open. It is recommended that you close ") + name +
           QStringLiteral(" first.\rUse ") + names.taskManagerPath + QStringLiteral(" > ") +
           names.processName +
           QStringLiteral(" if necessary.\r\n\r\nWould you like to proceed anyway?");
}

bool WarnPowerPointOpen(Automation::Server& server, Dialogs& dialogs)
{
    if (!IsPowerPointRunning(server))
        return false;
    // Any answer other than Yes stops the run; with no instance running no box shows and the run
    // goes on.
    return dialogs.message(PowerPointOpenMessage(server),
                           QString(),
                           Dialogs::Buttons::YesNo,
                           Dialogs::Icon::None) != Dialogs::Answer::Yes;
}

std::unique_ptr<Automation::Application> StartPowerPoint(Automation::Server& server)
{
    std::unique_ptr<Automation::Application> application = server.Create();
    // A null instance becomes an Error, so callers only ever see a usable one.
    if (!application)
        throw Automation::Error(QStringLiteral("ActiveX component can't create object"));
    application->PresentationsAdd();
    return application;
}
