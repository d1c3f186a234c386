#include "settingsstore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryFile>

#include "platform/failure.h"
#include "platform/usersettings.h"

namespace {

const QString Section = QStringLiteral("Varnello");

QString fullKey(const QString& key)
{
    return Section + QLatin1Char('/') + key;
}

// True when the INI file now holds the value under the key. It is read from a
// copy under a name of its own: QSettings shares one in-memory state per file
// name in the process, which still holds a value whose write failed.
bool iniFileHolds(const QString& fileName, const QString& key, const QString& value)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile copy;
    if (!copy.open() || copy.write(file.readAll()) < 0 || !copy.flush())
        return false;
    const QSettings written(copy.fileName(), QSettings::IniFormat);
    return written.contains(key) && written.value(key).toString() == value;
}

} // namespace

SettingsStore::SettingsStore() : m_open([] { return openUserSettings(QStringLiteral("Kelmaro")); })
{
}

SettingsStore::SettingsStore(const QString& iniFile)
  : m_open([iniFile] { return std::make_unique<QSettings>(iniFile, QSettings::IniFormat); })
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::GetSetting(const QString& key, const QString& defaultValue) const
{
    // A damaged file is read as far as it goes; what cannot be read is absent.
    const std::unique_ptr<QSettings> settings = m_open();
    if (!settings->contains(fullKey(key)))
        return defaultValue;
    return settings->value(fullKey(key)).toString();
}

void SettingsStore::SaveSetting(const QString& key, const QString& value)
{
    const std::unique_ptr<QSettings> settings = m_open();
    settings->setValue(fullKey(key), value);
    settings->sync();
    // Unreadable lines of a damaged file are dropped: the file is written anew
    // from what could be read, so the next start reads it cleanly. They hold
    // nothing of ours, since every value this program writes reads back.
    //
    // The status tells a failed write (AccessError) only when reading went
    // well: QSettings keeps its first error, and a FormatError from reading
    // hides whether the write that followed worked. Then the file decides.
    const QSettings::Status status = settings->status();
    const bool saved =
      status == QSettings::NoError ||
      (status == QSettings::FormatError && iniFileHolds(settings->fileName(), fullKey(key), value));
    if (!saved)
        throw Failure(QStringLiteral("The setting \"%1\" cannot be saved to %2.")
                        .arg(key, settings->fileName()));
}
