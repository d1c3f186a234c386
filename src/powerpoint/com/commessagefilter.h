#pragma once

#include <objidl.h>

// COM objects end through Release(), never through delete on an interface,
// so COM's interfaces have no virtual destructor by design.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif

// The thread's answer to a busy or silent server while a call waits: a call
// the server rejects as busy is retried, and a call that gets no answer is
// given up, both after a time limit (callTimeLimit unless the owner gives
// another, as tests do to keep short). A given-up call fails with
// RPC_E_CALL_REJECTED or RPC_E_CALL_CANCELED, which ComError counts as lost.
// Installed for the thread while the object lives; the previous filter comes
// back when it ends.
class ComMessageFilter : public IMessageFilter
{
public:
    static constexpr DWORD callTimeLimit = 60000; // milliseconds
    static constexpr DWORD retryDelay = 250;      // milliseconds

    // COM asks MessagePending only when a window message arrives while a call
    // waits. While one of these lives, the thread gets a timer message every
    // period (a second), so a silent server is given up at the limit even
    // when nothing else happens. Hold one around each call to the server.
    class Alarm
    {
    public:
        static constexpr UINT period = 1000; // milliseconds

        explicit Alarm(UINT periodMs = period);
        ~Alarm();
        Alarm(const Alarm&) = delete;
        Alarm& operator=(const Alarm&) = delete;

    private:
        UINT_PTR m_timer;
    };

    explicit ComMessageFilter(DWORD timeLimitMs = callTimeLimit);
    virtual ~ComMessageFilter();
    ComMessageFilter(const ComMessageFilter&) = delete;
    ComMessageFilter& operator=(const ComMessageFilter&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    // The owner decides the object's life; COM's references do not.
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD callType,
                                               HTASK caller,
                                               DWORD elapsed,
                                               LPINTERFACEINFO info) override;
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK callee,
                                              DWORD elapsed,
                                              DWORD rejectType) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK callee, DWORD elapsed, DWORD pendingType) override;

private:
    DWORD m_timeLimit;
    IMessageFilter* m_previous = nullptr;
    bool m_installed = false;
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
