/*
 * Joins the thread to a single-threaded COM apartment on construction, and leaves it on
 * destruction only if joining succeeded.
 */
#include "comapartment.h"

#include "comerror.h"

#include <objbase.h>

ComApartment::ComApartment()
{
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (result == RPC_E_CHANGED_MODE)
        return;
    if (FAILED(result))
        throw ComError::fromResult(result);
    m_joined = true; // S_OK and S_FALSE both want a matching CoUninitialize
}

ComApartment::~ComApartment()
{
    if (m_joined)
        CoUninitialize();
}
