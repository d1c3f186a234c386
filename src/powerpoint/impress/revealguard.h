#pragma once

#include <QString>

#include <memory>

class QProcess;

// A presentation built in a hidden window must never outlive this program
// unseen. The guard is a small process of its own that holds a pipe from us:
// when the pipe closes before we said the window is shown (the program was
// killed, or could not show it), it connects to the office and shows it.
class RevealGuard
{
public:
    // Starts `program` for the hidden window `frameName` of the office on
    // `pipeName`; nothing when it cannot run, and then the window must not be
    // hidden.
    static std::unique_ptr<RevealGuard> start(const QString& program,
                                              const QString& pipeName,
                                              const QString& frameName);
    // Without shown(), the guard shows the window as it ends.
    ~RevealGuard();

    RevealGuard(const RevealGuard&) = delete;
    RevealGuard& operator=(const RevealGuard&) = delete;

    // The window is shown: the guard ends without touching it.
    void shown();

private:
    explicit RevealGuard(std::unique_ptr<QProcess> process);

    std::unique_ptr<QProcess> m_process;
};

// What the guard reads from its pipe once the window is shown.
inline constexpr char RevealGuardShown[] = "shown\n";
