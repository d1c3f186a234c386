#include "moduleserver.h"

#include "backendmodule.h"

#include <QFileInfo>

ModuleServer::ModuleServer(QString modulePath, std::function<bool()> installationPresent)
  : m_module(modulePath), m_installationPresent(std::move(installationPresent))
{
}

// The module stays loaded: code of it may still be referenced (exception
// types, the process's UNO runtime) until the program ends.
ModuleServer::~ModuleServer() = default;

std::unique_ptr<Automation::Application> ModuleServer::Create()
{
    return server().Create();
}

std::unique_ptr<Automation::Application> ModuleServer::Attach()
{
    return server().Attach();
}

bool ModuleServer::IsInstalled()
{
    return QFileInfo(m_module.fileName()).isFile() && m_installationPresent &&
           m_installationPresent();
}

bool ModuleServer::Load()
{
    try {
        return server().IsInstalled();
    } catch (...) {
        return false;
    }
}

Automation::Names ModuleServer::names() const
{
    return m_server ? m_server->names() : m_unloaded.names();
}

Automation::Server& ModuleServer::server()
{
    if (m_server)
        return *m_server;
    // A module that failed is not tried again: the reason stays the same.
    if (m_loadError.isEmpty()) {
        const auto make = reinterpret_cast<MakeServerFunction>(m_module.resolve(MakeServerSymbol));
        if (!make)
            m_loadError = m_module.errorString();
        else if (Automation::Server* made = make())
            m_server.reset(made);
        else
            m_loadError = QStringLiteral("%1 made no server.").arg(m_module.fileName());
    }
    if (!m_server) {
        throw Automation::Error(QStringLiteral("The %1 backend could not be loaded: %2")
                                  .arg(names().displayName, m_loadError));
    }
    return *m_server;
}
