#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// Makes the calls of one connection on a thread of its own, so the thread that
// asks keeps its window painted while the office works or is slow to answer.
// While it waits, a thread that runs a Qt event loop lets paint, timer and
// other posted events through, but no user input: the user's clicks, keys and
// closing wait for the program's own event-pump points, as if the call had
// run on the asking thread. Any other thread simply waits.
//
// One call at a time; a call made from inside a call runs where it is.
class OfficeCaller
{
public:
    OfficeCaller();
    ~OfficeCaller();

    OfficeCaller(const OfficeCaller&) = delete;
    OfficeCaller& operator=(const OfficeCaller&) = delete;

    template<typename F>
    auto call(F&& task) -> decltype(task())
    {
        using Result = decltype(task());
        if (!handsOff())
            return task();
        // Shared with the job, which may still be unwinding when the result
        // is already here.
        auto packaged = std::make_shared<std::packaged_task<Result()>>(std::forward<F>(task));
        std::future<Result> result = packaged->get_future();
        start([packaged] { (*packaged)(); });
        waitFor([&result] {
            return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        return result.get();
    }

    // Lets the time pass as a call would: the window stays painted.
    static void pause(std::chrono::milliseconds time);

private:
    bool handsOff() const;
    void start(std::function<void()> job);
    void waitFor(const std::function<bool()>& done);
    void work();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_job;
    bool m_stopping = false;
    std::thread m_thread;
};
