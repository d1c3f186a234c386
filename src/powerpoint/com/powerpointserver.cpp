#include "powerpointserver.h"

#include "powerpointapplication.h"
#include "powerpointcall.h"

PowerPointServer::PowerPointServer() : m_server(L"PowerPoint.Application") {}

std::unique_ptr<Automation::Application> PowerPointServer::Create()
{
    return std::make_unique<PowerPointApplication>(
      callPowerPoint([this] { return m_server.create(); }));
}

std::unique_ptr<Automation::Application> PowerPointServer::Attach()
{
    return std::make_unique<PowerPointApplication>(
      callPowerPoint([this] { return m_server.attach(); }));
}

QString PowerPointServer::expectedName() const
{
    return QStringLiteral("Microsoft PowerPoint");
}

QString PowerPointServer::displayName() const
{
    return QStringLiteral("PowerPoint");
}

QString PowerPointServer::processName() const
{
    return QStringLiteral("POWERPNT.EXE");
}

QString PowerPointServer::taskManagerPath() const
{
    return QStringLiteral("Ctrl+Alt+Del > Task Manager");
}
