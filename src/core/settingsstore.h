#pragma once

#include <QString>
#include <functional>
#include <memory>

class QSettings;

// The per-user values the program remembers between runs, as named texts under
// application "Kelmaro", section "Varnello". No cache: every read and write
// goes to the platform store at once, so a second copy sees the same values.
class SettingsStore
{
public:
    // The user's own store (registry branch on Windows, INI file elsewhere).
    SettingsStore();
    // An INI file of the caller's choosing, for tests.
    explicit SettingsStore(const QString& iniFile);
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored text, or the default when the key was never written or its
    // line in a damaged file cannot be read. A key written with "" reads as "".
    QString GetSetting(const QString& key, const QString& defaultValue) const;
    // Creates or replaces the key. Throws Failure only when the value did not
    // reach the store; a damaged file that was read on the way is no failure.
    void SaveSetting(const QString& key, const QString& value);

private:
    // A fresh handle per operation: QSettings keeps the first error it meets
    // for its whole life, so one unreadable line would taint every later save.
    std::function<std::unique_ptr<QSettings>()> m_open;
};
