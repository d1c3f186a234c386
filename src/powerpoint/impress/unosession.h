#pragma once

#include "officecaller.h"
#include "powerpoint/automation.h"
#include "watchdog.h"

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

// The connection (URP bridge over a named pipe) to an office. Every call into
// the office goes through run(): it has a time limit, after which the bridge
// is torn down so the blocked call returns, it turns UNO exceptions into
// Automation errors, and the window keeps painting while it waits (see
// OfficeCaller). Once the connection is lost every later run() fails with
// the same LostError.
//
// The time limit is the caller's, given with each run(): the servers that
// share the connection may each have a limit of their own.
//
// A process has one connection per office, however many pipes it listens on:
// the UNO runtime keeps one proxy per office object for the whole process, so
// a second bridge to the same office would hand out proxies that still talk
// through the first one, and tearing down either would not reliably end a
// call in flight.
class UnoSession
{
public:
    // The connection to the office listening on the pipe, made anew unless a
    // working one exists; nothing when none listens, when the office closes
    // the connection before answering, or when the pipe or the process
    // listening on it belongs to another user. Throws Automation::Error
    // when the office does not answer; when a working connection to it exists
    // and stops answering now, that LostError, without waiting for a new one.
    // `callLimit` applies to the calls that connecting makes.
    static std::shared_ptr<UnoSession> connect(const QString& pipeName,
                                               std::chrono::milliseconds callLimit);
    ~UnoSession();
    // True when this process's UNO runtime starts: the office's type and
    // service registries load. Needs no office.
    static bool runtimeLoads();

    UnoSession(const UnoSession&) = delete;
    UnoSession& operator=(const UnoSession&) = delete;

    bool isLost() const { return m_lost; }
    // Throws the connection's LostError once it is lost.
    void throwIfLost() const;

    css::uno::Reference<css::uno::XComponentContext> context() const { return m_context; }

    // Runs a block of office calls under the time limit. `closedText` is the
    // description when an object of the office (the presentation) is gone
    // while the connection still works.
    template<typename F>
    auto run(std::chrono::milliseconds limit, F&& calls, const QString& closedText = {})
      -> decltype(calls())
    {
        throwIfLost();
        Armed armed(*this, limit);
        return m_caller.call([&]() -> decltype(calls()) {
            try {
                return calls();
            } catch (const css::lang::DisposedException& e) {
                throwLostOrClosed(e.Message, closedText);
            } catch (const css::uno::Exception& e) {
                throwFailure(e.Message);
            }
        });
    }

private:
    UnoSession();

    // `existing` when it still answers; nothing when it is gone or lost.
    // Throws its LostError when it stopped answering just now.
    static std::shared_ptr<UnoSession> reuse(const std::shared_ptr<UnoSession>& existing,
                                             std::chrono::milliseconds callLimit);

    // Arms the watchdog for the outermost run() only.
    class Armed
    {
    public:
        Armed(UnoSession& session, std::chrono::milliseconds limit);
        ~Armed();
        Armed(const Armed&) = delete;
        Armed& operator=(const Armed&) = delete;

    private:
        UnoSession& m_session;
    };

    bool answers(std::chrono::milliseconds limit);
    void timedOut();
    bool connectionWorks();
    [[noreturn]] void throwLost(const QString& description);
    [[noreturn]] void throwLostOrClosed(const rtl::OUString& message, const QString& closedText);
    [[noreturn]] void throwFailure(const rtl::OUString& message);

    // The limit of the outermost run() under way.
    std::chrono::milliseconds m_armedLimit{ 0 };
    int m_depth = 0;
    std::atomic<bool> m_lost{ false };
    std::atomic<bool> m_timedOut{ false };
    mutable std::mutex m_mutex;
    QString m_lostText;
    css::uno::Reference<css::lang::XComponent> m_bridge;
    css::uno::Reference<css::uno::XComponentContext> m_context;
    Watchdog m_watchdog;
    OfficeCaller m_caller;
};
