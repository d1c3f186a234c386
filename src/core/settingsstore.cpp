#include "settingsstore.h"

#include <QSettings>

#include "platform/failure.h"
#include "platform/usersettings.h"

namespace {
const QString Section = QStringLiteral("Varnello");
}

SettingsStore::SettingsStore() : m_settings(openUserSettings(QStringLiteral("Kelmaro"))) {}

SettingsStore::SettingsStore(const QString& iniFile)
  : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::GetSetting(const QString& key, const QString& defaultValue) const
{
    m_settings->sync();
    const QString fullKey = Section + QLatin1Char('/') + key;
    if (!m_settings->contains(fullKey))
        return defaultValue;
    return m_settings->value(fullKey).toString();
}

void SettingsStore::SaveSetting(const QString& key, const QString& value)
{
    m_settings->setValue(Section + QLatin1Char('/') + key, value);
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw Failure(QStringLiteral("The setting \"%1\" cannot be saved to %2.")
                        .arg(key, m_settings->fileName()));
}
