#pragma once

#include "powerpoint/automation.h"

#include <QString>
#include <QStringList>

#include <memory>

struct ImpressServerRecord;
class UnoSession;

// How the Impress backend reaches its office.
struct ImpressOptions
{
    // The office's start command; empty: soffice of the installation the
    // program was built for, whose UNO runtime it uses.
    QString sofficePath;
    // The usual name of the office's named pipe; empty: none, every office
    // this program starts gets a fresh name. A pipe is used only when its
    // socket and the process listening on it belong to the current user; when
    // the usual name is another's, the office starts on a fresh name.
    QString pipeName;
    // The private folder where the fresh name of our office is remembered, so
    // the next run finds it; empty: the user's runtime folder.
    QString runtimeFolder;
    // The office profile as a file URL (-env:UserInstallation); empty: the
    // user's normal profile, so a running office of the user takes over.
    QString profileUrl;
    // Start the office without any window (tests, benchmarks).
    bool headless = false;
    // The folder for the office's temporary files; empty: the system's.
    QString tempFolder;
    // A call the office does not answer within this limit is given up and the
    // connection dropped (LostError).
    int callTimeoutMs = 60000;
    // How long Create waits for a started office to open its pipe.
    int startTimeoutMs = 60000;
    // How long releasing an application (unlocking the presentation's views)
    // may wait for the office: the program may be ending.
    int releaseTimeoutMs = 2000;
    // The guard that shows a presentation built hidden if this program ends
    // without showing it (varnello-reveal); empty: the one beside the
    // program. Without it, presentations are built in view.
    QString revealProgram;
};

// The LibreOffice Impress counterpart of "PowerPoint.Application", driven over
// UNO through a named pipe.
class ImpressServer : public Automation::Server
{
public:
    explicit ImpressServer(ImpressOptions options = {});
    ~ImpressServer() override;

    ImpressServer(const ImpressServer&) = delete;
    ImpressServer& operator=(const ImpressServer&) = delete;

    // Connects to the office on our pipe, starting one when none listens.
    // An Application released without a presentation ever being added ends an
    // office that this call started, so a mere check leaves nothing running.
    // An office that did not answer within the call limit is waited for once:
    // while that process still holds the pipe, Create and Attach fail at once.
    std::unique_ptr<Automation::Application> Create() override;
    // The office on our pipe; else an office of the user that runs with the
    // same profile, known only by its process: its Name can be read, every
    // other operation fails. Throws Error when neither runs.
    std::unique_ptr<Automation::Application> Attach() override;
    // The start command can be run, the office program lies beside the file it
    // leads to, and this program's UNO runtime loads. Starts nothing.
    bool IsInstalled() override;

    // The expected name is the one the installation gives itself.
    Automation::Names names() const override;

    const ImpressOptions& options() const { return m_options; }

private:
    // The names an office of ours may listen on now: the remembered one, then
    // the usual one.
    QStringList knownPipeNames() const;
    // The connection over the first known pipe of ours that answers; stale
    // sockets of ours met on the way are removed.
    std::shared_ptr<UnoSession> connectKnownPipe();
    // The name for a new office: the usual one when it is free, else fresh.
    QString pipeNameForStart() const;
    qint64 launch();
    void waitForEndingOffice();
    // The connection over one pipe; an office that stopped answering there is
    // not waited for again while it holds the pipe.
    std::shared_ptr<UnoSession> connectSession(const QString& pipeName);

    ImpressOptions m_options;
    // The pipe used last: the usual name, or the fresh one an office was
    // started on or found remembered.
    QString m_pipeName;
    // The office process that stopped answering, and what it was told.
    qint64 m_silentOffice = 0;
    QString m_silentText;
    std::shared_ptr<ImpressServerRecord> m_record;
};
