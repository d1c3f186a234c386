#include "officecaller.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace {

constexpr QEventLoop::ProcessEventsFlags NoUserInput = QEventLoop::ExcludeUserInputEvents;

// True on the thread of the program's event loop.
bool onEventLoopThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

OfficeCaller::OfficeCaller() : m_thread([this] { work(); }) {}

OfficeCaller::~OfficeCaller()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void OfficeCaller::pause(std::chrono::milliseconds time)
{
    if (!onEventLoopThread()) {
        std::this_thread::sleep_for(time);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec(NoUserInput);
}

bool OfficeCaller::handsOff() const
{
    return onEventLoopThread() && std::this_thread::get_id() != m_thread.get_id();
}

void OfficeCaller::start(std::function<void()> job)
{
    // The asking thread's dispatcher, woken when the job is done so that its
    // wait ends at once.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    {
        std::lock_guard lock(m_mutex);
        m_job = [job = std::move(job), dispatcher] {
            job();
            if (dispatcher)
                dispatcher->wakeUp();
        };
    }
    m_changed.notify_all();
}

void OfficeCaller::waitFor(const std::function<bool()>& done)
{
    while (!done()) {
        QCoreApplication::processEvents(NoUserInput | QEventLoop::WaitForMoreEvents);
        // Input held back for later can keep the loop from blocking; never
        // spin on it.
        if (!done())
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

void OfficeCaller::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || m_job; });
        if (m_stopping)
            return;
        std::function<void()> job = std::exchange(m_job, nullptr);
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
    }
}
