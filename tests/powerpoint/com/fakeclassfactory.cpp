/*
 * Acts as COM's class factory for the fake PowerPoint. CreateInstance turns each request into a
 * new FakeObject of kind Application, bound to the session given to setSession, and returns it
 * through that object's QueryInterface. A missing session, or a failure code stored in the
 * session, makes creation fail before any object is made.
 */
#include "fakeclassfactory.h"

#include "fakeobject.h"

// Hands out its own pointer without AddRef, since AddRef does nothing here.
HRESULT STDMETHODCALLTYPE FakeClassFactory::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The factory lives as long as the test program; COM's references to it do
// not decide its life.
ULONG STDMETHODCALLTYPE FakeClassFactory::AddRef()
{
    // The counts are constants that never reach zero, so no Release ends the factory.
    return 2;
}

ULONG STDMETHODCALLTYPE FakeClassFactory::Release()
{
    return 1;
}

HRESULT STDMETHODCALLTYPE FakeClassFactory::CreateInstance(IUnknown* outer,
                                                           REFIID iid,
                                                           void** object)
{
    // The out pointer is cleared before any failure return, so a caller never sees an old value.
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (!m_session)
        return CO_E_SERVER_EXEC_FAILURE;
    // Lets a test make creation fail with a chosen code; a success code lets creation go on.
    if (FAILED(m_session->creationFailure))
        return m_session->creationFailure;
    FakeObject* application = new FakeObject(*m_session, FakeObject::Kind::Application);
    // The caller's reference comes from QueryInterface; the factory gives up its own pointer right
    // after.
    const HRESULT result = application->QueryInterface(iid, object);
    application->Release();
    return result;
}

HRESULT STDMETHODCALLTYPE FakeClassFactory::LockServer(BOOL)
{
    return S_OK;
}
