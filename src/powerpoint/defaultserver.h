#pragma once

#include "automation.h"

#include <QString>
#include <memory>

// The automation server of the presentation application on this platform:
// the one place that chooses the backend. programFolder holds the program
// and the backend modules it loads.
std::unique_ptr<Automation::Server> makeDefaultServer(const QString& programFolder);
