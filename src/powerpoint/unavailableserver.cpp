/*
 * Starting or finding the application always fails: Create and Attach throw the same
 * Automation::Error, while names() still returns impressNames().
 */
#include "unavailableserver.h"

#include "impressnames.h"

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

Automation::Names UnavailableServer::names() const
{
    return impressNames();
}
