#pragma once

#include "automation.h"

// The server of a build without a backend for the presentation application
// (built without the office's SDK): it can neither start nor find the
// application, so the program says the application is not installed and ends.
class UnavailableServer : public Automation::Server
{
public:
    std::unique_ptr<Automation::Application> Create() override;
    std::unique_ptr<Automation::Application> Attach() override;
    Automation::Names names() const override;
};
