#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Runs an action on its own thread when an armed deadline passes before it is
// disarmed. A call into the office that gets no answer blocks its thread for
// ever; only another thread can give it up.
class Watchdog
{
public:
    explicit Watchdog(std::function<void()> onTimeout);
    ~Watchdog();

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void arm(std::chrono::milliseconds limit);
    void disarm();

private:
    void watch();

    std::function<void()> m_onTimeout;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    bool m_stopping = false;
    std::thread m_thread;
};
