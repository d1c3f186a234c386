#pragma once

#include <QString>

#include <memory>

// A presentation built unseen must never outlive this program unseen. The guard is a small process
// of its own, no child of ours, that holds a socket from us: when the socket closes before we said
// the window is shown (the program was killed, or could not show it), it connects to the office and
// shows it. Nothing of ours waits for it.
class RevealGuard
{
public:
    // Starts `program` for the presentation that goes by `name` in the
    // office on `pipeName`; nothing when it cannot run, and then the
    // presentation must not be built unseen.
    static std::unique_ptr<RevealGuard> start(const QString& program,
                                              const QString& pipeName,
                                              const QString& name);
    // Without shown(), the guard shows the window once this is gone.
    ~RevealGuard();

    RevealGuard(const RevealGuard&) = delete;
    RevealGuard& operator=(const RevealGuard&) = delete;

    // The window is shown: the guard ends without touching it.
    void shown();

private:
    explicit RevealGuard(int socket) : m_socket(socket) {}

    int m_socket;
};

// What the guard reads from its socket once the window is shown.
inline constexpr char RevealGuardShown[] = "shown\n";
