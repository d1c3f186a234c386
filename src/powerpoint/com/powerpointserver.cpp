/*
 * Puts the Automation::Server interface over a ComServer for the PowerPoint ProgID, wrapping each
 * Application it starts or finds.
 */
#include "powerpointserver.h"

#include "powerpointapplication.h"
#include "powerpointcall.h"

// Building m_server sets up COM for this thread and installs the message filter.
PowerPointServer::PowerPointServer() : m_server(L"PowerPoint.Application") {}

std::unique_ptr<Automation::Application> PowerPointServer::Create()
{
    // When create throws, callPowerPoint maps the error before any wrapper is made.
    return std::make_unique<PowerPointApplication>(
      callPowerPoint([this] { return m_server.create(); }));
}

std::unique_ptr<Automation::Application> PowerPointServer::Attach()
{
    return std::make_unique<PowerPointApplication>(
      callPowerPoint([this] { return m_server.attach(); }));
}

Automation::Names PowerPointServer::names() const
{
    return { QStringLiteral("Microsoft PowerPoint"),
             QStringLiteral("PowerPoint"),
             QStringLiteral("POWERPNT.EXE"),
             QStringLiteral("Ctrl+Alt+Del > Task Manager") };
}
