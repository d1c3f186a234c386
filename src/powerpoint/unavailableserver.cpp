#include "unavailableserver.h"

namespace {

Automation::Error unavailable()
{
    return Automation::Error(
      QStringLiteral("This build of the program has no LibreOffice Impress backend."));
}

} // namespace

std::unique_ptr<Automation::Application> UnavailableServer::Create()
{
    throw unavailable();
}

std::unique_ptr<Automation::Application> UnavailableServer::Attach()
{
    throw unavailable();
}

QString UnavailableServer::expectedName() const
{
    return QStringLiteral("LibreOffice");
}

QString UnavailableServer::displayName() const
{
    return QStringLiteral("LibreOffice Impress");
}

QString UnavailableServer::processName() const
{
    return QStringLiteral("soffice.bin");
}

QString UnavailableServer::taskManagerPath() const
{
    return QStringLiteral("System Monitor");
}
