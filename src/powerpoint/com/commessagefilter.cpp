#include "commessagefilter.h"

#include <objbase.h>
#include <windows.h>

ComMessageFilter::ComMessageFilter(DWORD timeLimitMs) : m_timeLimit(timeLimitMs)
{
    // Fails outside a single-threaded apartment, where COM has no filters and
    // calls simply wait.
    m_installed = SUCCEEDED(CoRegisterMessageFilter(this, &m_previous));
}

ComMessageFilter::~ComMessageFilter()
{
    if (!m_installed)
        return;
    IMessageFilter* ours = nullptr;
    CoRegisterMessageFilter(m_previous, &ours);
    if (ours)
        ours->Release();
    if (m_previous)
        m_previous->Release();
}

HRESULT STDMETHODCALLTYPE ComMessageFilter::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMessageFilter)) {
        *object = static_cast<IMessageFilter*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE ComMessageFilter::AddRef()
{
    return 2;
}

ULONG STDMETHODCALLTYPE ComMessageFilter::Release()
{
    return 1;
}

DWORD STDMETHODCALLTYPE ComMessageFilter::HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO)
{
    return SERVERCALL_ISHANDLED;
}

DWORD STDMETHODCALLTYPE ComMessageFilter::RetryRejectedCall(HTASK, DWORD elapsed, DWORD rejectType)
{
    // PowerPoint answers "retry later" while it starts or shows a dialog.
    if (rejectType == SERVERCALL_RETRYLATER && elapsed < m_timeLimit)
        return retryDelay;
    return static_cast<DWORD>(-1);
}

DWORD STDMETHODCALLTYPE ComMessageFilter::MessagePending(HTASK, DWORD elapsed, DWORD)
{
    // Let the window repaint while the call waits, up to the limit.
    return elapsed < m_timeLimit ? PENDINGMSG_WAITDEFPROCESS : PENDINGMSG_CANCELCALL;
}

ComMessageFilter::Alarm::Alarm(UINT periodMs) : m_timer(SetTimer(nullptr, 0, periodMs, nullptr)) {}

ComMessageFilter::Alarm::~Alarm()
{
    if (m_timer)
        KillTimer(nullptr, m_timer);
}
