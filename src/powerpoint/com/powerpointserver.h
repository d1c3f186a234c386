#pragma once

#include "comserver.h"
#include "powerpoint/automation.h"

// PowerPoint over COM ("PowerPoint.Application"), the program's backend on
// Windows. Create it on the user-interface thread: it joins that thread to
// COM for as long as it lives.
class PowerPointServer : public Automation::Server
{
public:
    PowerPointServer();

    std::unique_ptr<Automation::Application> Create() override;
    std::unique_ptr<Automation::Application> Attach() override;
    Automation::Names names() const override;

private:
    ComServer m_server;
};
