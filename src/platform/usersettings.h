#pragma once

#include <QString>
#include <memory>

class QSettings;

// The current user's persistent settings of the application name: the
// registry branch that classic Windows programs used, so values written by
// earlier versions are read; an INI file in the user's configuration folder
// elsewhere.
std::unique_ptr<QSettings> openUserSettings(const QString& applicationName);
