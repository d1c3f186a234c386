#pragma once

#include "automation.h"

#include <memory>

// The automation server of the presentation application on this platform:
// the one place that chooses the backend.
std::unique_ptr<Automation::Server> makeDefaultServer();
