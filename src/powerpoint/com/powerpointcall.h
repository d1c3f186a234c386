#pragma once

#include "comerror.h"
#include "powerpoint/automation.h"

#include <QString>

// Runs one call into the COM core and gives its failure the automation
// interface's form: the server's description, and LostError when the server
// is gone, so the insertion run ends after one report.
template<class Call>
auto callPowerPoint(Call call) -> decltype(call())
{
    try {
        return call();
    } catch (const ComError& error) {
        const QString description = QString::fromStdWString(error.description());
        if (error.lost())
            throw Automation::LostError(description);
        throw Automation::Error(description);
    }
}
