/*
 * Runs the timeout action on a thread that the constructor starts. Arm and disarm set or clear a
 * shared deadline under the mutex and wake that thread, which sleeps until the deadline passes,
 * then clears it and runs the action. The destructor sets the stop flag, wakes the thread and
 * joins it.
 */
#include "watchdog.h"

Watchdog::Watchdog(std::function<void()> onTimeout)
  : m_onTimeout(std::move(onTimeout)), m_thread([this] { watch(); })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void Watchdog::arm(std::chrono::milliseconds limit)
{
    {
        std::lock_guard lock(m_mutex);
        m_deadline = std::chrono::steady_clock::now() + limit;
    }
    m_changed.notify_all();
}

void Watchdog::disarm()
{
    {
        std::lock_guard lock(m_mutex);
        m_deadline.reset();
    }
    m_changed.notify_all();
}

void Watchdog::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!m_deadline) {
            m_changed.wait(lock);
            continue;
        }
        if (std::chrono::steady_clock::now() < *m_deadline) {
            // Wakes early on arm, disarm or stop, and the loop checks the state again.
            m_changed.wait_until(lock, *m_deadline);
            continue;
        }
        // Cleared first, so one arm runs the action at most once; an arm made while the action
        // runs sets a new deadline.
        m_deadline.reset();
        // The action may take a while (it tears down a connection); arming and
        // disarming must not wait for it.
        lock.unlock();
        m_onTimeout();
        lock.lock();
    }
}
