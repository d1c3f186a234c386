#pragma once

#include "powerpoint/automation.h"

#include <QList>
#include <QString>

#include <memory>

struct ImpressServerRecord;
class UnoSession;

// How the Impress backend reaches its office.
struct ImpressOptions
{
    // The office's start command; empty: "soffice" on the PATH, else the
    // Debian location.
    QString sofficePath;
    // The office's named pipe for our connection; empty: one fixed name per
    // user. Only processes of the same user can open it.
    QString pipeName;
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
};

// The LibreOffice Impress counterpart of "PowerPoint.Application", driven over
// UNO through a named pipe.
class ImpressServer : public Automation::Server
{
public:
    // One picture of a presentation as the office holds it; 1/100 mm.
    struct PictureContents
    {
        QString name; // the shape's name: the picture's file name
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool embedded = false; // the picture is stored in the document, not linked
    };
    using SlideContents = QList<PictureContents>;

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

    QString expectedName() const override;
    QString displayName() const override;
    QString processName() const override;
    QString taskManagerPath() const override;

    const ImpressOptions& options() const { return m_options; }
    // The office process that listens on our pipe, or 0.
    qint64 officeProcessId() const;
    // The start command this server ran last (the office runs as its child),
    // or 0.
    qint64 startedProcessId() const { return m_started; }
    // The pages of the presentation that the last PresentationsAdd made, in
    // presentation order, with their pictures in z order. For checks.
    QList<SlideContents> lastPresentationContents();
    // Whether the office holds that presentation's views locked. For checks.
    bool lastPresentationViewsLocked();

private:
    qint64 launch();
    void waitForEndingOffice();
    std::shared_ptr<UnoSession> connectSession();

    ImpressOptions m_options;
    qint64 m_started = 0;
    // The office process that stopped answering, and what it was told.
    qint64 m_silentOffice = 0;
    QString m_silentText;
    std::shared_ptr<ImpressServerRecord> m_record;
};
