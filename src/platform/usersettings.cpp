/*
 * Opens the current user's settings for the application name: a registry key under
 * HKEY_CURRENT_USER on Windows, a user-scope INI file elsewhere.
 */
#include "usersettings.h"

#include <QSettings>

std::unique_ptr<QSettings> openUserSettings(const QString& applicationName)
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(
      QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\") +
        applicationName,
      QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, applicationName);
#endif
}
