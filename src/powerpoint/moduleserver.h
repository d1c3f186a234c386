#pragma once

#include "automation.h"
#include "unavailableserver.h"

#include <QLibrary>
#include <QString>

#include <functional>
#include <memory>

// A backend kept in a module of its own, loaded only when it is first needed.
// Until then "installed" is decided from files alone: the module and the
// application's installation are present. Load, called once the window
// shows, loads the module and asks the backend itself; Create and Attach load
// it as well when it is not loaded yet.
class ModuleServer : public Automation::Server
{
public:
    // modulePath: the module file. installationPresent: whether the
    // application's installation is there, read without loading anything.
    ModuleServer(QString modulePath, std::function<bool()> installationPresent);
    ~ModuleServer() override;

    ModuleServer(const ModuleServer&) = delete;
    ModuleServer& operator=(const ModuleServer&) = delete;

    std::unique_ptr<Automation::Application> Create() override;
    std::unique_ptr<Automation::Application> Attach() override;
    // The module file and the installation are present. Loads nothing.
    bool IsInstalled() override;
    // The module loads, makes its server, and that server finds the
    // application installed.
    bool Load() override;

    // The loaded backend's, or before it loads the backend's usual ones.
    Automation::Names names() const override;

    // Whether the module is loaded.
    bool loaded() const { return m_server != nullptr; }

private:
    // The module's server, loaded on first use; throws Error when the module
    // cannot be loaded or makes no server.
    Automation::Server& server();

    QLibrary m_module;
    std::function<bool()> m_installationPresent;
    std::unique_ptr<Automation::Server> m_server;
    QString m_loadError;
    UnavailableServer m_unloaded;
};
