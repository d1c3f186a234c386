#pragma once

#include "fakepowerpoint.h"

#include <unknwn.h>

// Creates fake Application objects for the session currently set, as COM's
// class factory registered in this process under the test's class id.
// COM objects end through Release(), never through delete on an interface,
// so COM's interfaces have no virtual destructor by design.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
class FakeClassFactory : public IClassFactory
{
public:
    FakeClassFactory() = default;
    FakeClassFactory(const FakeClassFactory&) = delete;
    FakeClassFactory& operator=(const FakeClassFactory&) = delete;
    virtual ~FakeClassFactory() = default;

    // The session new instances belong to; nullptr makes creation fail.
    void setSession(FakePowerPoint* session) { m_session = session; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    FakePowerPoint* m_session = nullptr;
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
