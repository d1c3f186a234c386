#pragma once

#include "powerpoint/impress/impressserver.h"

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

// A headless office with a private profile, pipe and temporary folder. It
// ends the processes it started by their ids and leaves no files behind.
class OfficeFixture
{
public:
    explicit OfficeFixture(int callTimeoutMs = 60000);
    ~OfficeFixture();

    OfficeFixture(const OfficeFixture&) = delete;
    OfficeFixture& operator=(const OfficeFixture&) = delete;

    // A path in the fixture's folder, for the test's own files: removed with
    // it, also when the test program dies.
    QString filePath(const QString& name) const { return m_folder.filePath(name); }
    // Options that reach this fixture's office (once started).
    ImpressOptions options() const;
    // Starts the office; on failure `why` says what went wrong.
    bool start(QString* why);
    ImpressServer& server() { return *m_server; }
    // The office process itself ("soffice.bin"), or 0.
    qint64 officePid() const { return m_officePid; }
    // The start command the office runs under, or 0.
    qint64 launcherPid() const { return m_launcherPid; }
    // Kills the office and its start command, and removes their files.
    void end();

private:
    void watchForOurDeath();

    QTemporaryDir m_folder;
    QString m_pipeName;
    int m_callTimeoutMs;
    std::unique_ptr<ImpressServer> m_server;
    // Holds the office: an application released unused would end it.
    std::unique_ptr<Automation::Application> m_keeper;
    qint64 m_launcherPid = 0;
    qint64 m_officePid = 0;
    QStringList m_sockets;
    // Ends the office should this program die before end().
    QProcess m_watcher;
};
