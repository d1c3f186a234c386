#pragma once

#include "powerpoint/impress/impressserver.h"

#include <QString>
#include <QStringList>

#include <memory>

// The private office a benchmark starts through its server, held while it
// measures and ended by its process ids when this goes. The processes are
// found by the private profile on their command lines.
class BenchOffice
{
public:
    // Options for an office of its own: its profile and temporary folder in
    // `folder`, on the pipe `pipeName`, shown or headless, guarded by the
    // program's reveal guard.
    static ImpressOptions privateOptions(const QString& folder,
                                         const QString& pipeName,
                                         bool headless);

    explicit BenchOffice(ImpressServer& server);
    ~BenchOffice();
    BenchOffice(const BenchOffice&) = delete;
    BenchOffice& operator=(const BenchOffice&) = delete;

    bool running() const { return m_keeper != nullptr; }
    qint64 pid() const { return m_office; }

    // The office's peak memory since the last reset, in MB; resetting starts
    // a new peak at its present size.
    double peakMb(bool reset) const;

private:
    std::unique_ptr<Automation::Application> m_keeper;
    qint64 m_launcher = 0;
    qint64 m_office = 0;
    QStringList m_sockets;
};
