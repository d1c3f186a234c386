#pragma once

#include "automation.h"

// LibreOffice Impress as the program names it, whether its backend is built,
// loaded or not. `productName`: what the installation calls itself, which its
// Application.Name gives.
inline Automation::Names impressNames(const QString& productName = QStringLiteral("LibreOffice"))
{
    return { productName,
             QStringLiteral("LibreOffice Impress"),
             QStringLiteral("soffice.bin"),
             QStringLiteral("System Monitor") };
}
