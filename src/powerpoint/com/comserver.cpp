/*
 * Starts or finds the server named by the ProgID and hands back its Application object wrapped as
 * a DispatchObject. Both paths first turn the ProgID into a CLSID with classOf, then reach an
 * IDispatch, and throw ComError on any failure, including a successful result that leaves no
 * object.
 */
#include "comserver.h"

#include "comerror.h"

#include <objbase.h>
#include <oleauto.h>

#include <utility>

namespace {

CLSID classOf(const std::wstring& progId)
{
    CLSID id;
    const HRESULT result = CLSIDFromProgID(progId.c_str(), &id);
    if (FAILED(result))
        throw ComError::fromResult(result);
    return id;
}

} // namespace

// Members build in declaration order, so m_apartment is set up before m_filter installs itself for
// the thread.
ComServer::ComServer(std::wstring progId, DWORD callTimeLimitMs)
  : m_filter(callTimeLimitMs), m_progId(std::move(progId))
{
}

ComApplication ComServer::create() const
{
    ComPtr<IDispatch> application;
    const HRESULT result = CoCreateInstance(
      classOf(m_progId), nullptr, CLSCTX_SERVER, IID_IDispatch, application.putVoid());
    if (FAILED(result))
        throw ComError::fromResult(result);
    if (!application)
        throw ComError(E_POINTER, m_progId + L" gave no object.");
    return ComApplication(DispatchObject(std::move(application)));
}

ComApplication ComServer::attach() const
{
    ComPtr<IUnknown> running;
    HRESULT result = GetActiveObject(classOf(m_progId), nullptr, running.put());
    if (FAILED(result))
        throw ComError::fromResult(result);
    if (!running)
        throw ComError(E_POINTER, m_progId + L" gave no object.");
    ComPtr<IDispatch> application;
    // GetActiveObject hands back only IUnknown, so IDispatch is asked for separately.
    result = running->QueryInterface(IID_IDispatch, application.putVoid());
    if (FAILED(result))
        throw ComError::fromResult(result);
    return ComApplication(DispatchObject(std::move(application)));
}
