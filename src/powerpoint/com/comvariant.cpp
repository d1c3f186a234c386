/*
 * Keeps one VARIANT's lifetime tied to the object: each constructor starts from VariantInit,
 * copies go through VariantCopy, and the destructor's VariantClear frees a BSTR or releases an
 * interface the value holds. The factories build typed argument values, and toInt and toFloat
 * convert a result with VariantChangeType.
 */
#include "comvariant.h"

#include "comerror.h"

#include <oleauto.h>

ComVariant::ComVariant()
{
    VariantInit(&m_value);
}

namespace {

// VariantCopy only reads its source; some SDKs declare it without const.
HRESULT copyVariant(VARIANT* target, const VARIANT* source)
{
    return VariantCopy(target, const_cast<VARIANT*>(source));
}

} // namespace

ComVariant::ComVariant(const ComVariant& other) : ComVariant()
{
    // The delegated constructor has already initialised m_value, so VariantCopy finds an empty
    // target.
    const HRESULT result = copyVariant(&m_value, &other.m_value);
    if (FAILED(result))
        throw ComError::fromResult(result);
}

ComVariant& ComVariant::operator=(const ComVariant& other)
{
    if (this != &other) {
        // VariantCopy clears the target before copying, so a BSTR or interface held before is
        // freed.
        const HRESULT result = copyVariant(&m_value, &other.m_value);
        if (FAILED(result))
            throw ComError::fromResult(result);
    }
    return *this;
}

ComVariant::~ComVariant()
{
    VariantClear(&m_value);
}

ComVariant ComVariant::fromInt(long value)
{
    ComVariant variant;
    variant.m_value.vt = VT_I4;
    variant.m_value.lVal = value;
    return variant;
}

ComVariant ComVariant::fromFloat(float value)
{
    ComVariant variant;
    variant.m_value.vt = VT_R4;
    variant.m_value.fltVal = value;
    return variant;
}

ComVariant ComVariant::fromString(const std::wstring& value)
{
    ComVariant variant;
    // Allocating by length copies the whole string, embedded null characters included.
    BSTR text = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    if (!text)
        throw ComError::fromResult(E_OUTOFMEMORY);
    // The type is set only after the allocation succeeds, so a throw leaves an empty variant for
    // the destructor.
    variant.m_value.vt = VT_BSTR;
    variant.m_value.bstrVal = text;
    return variant;
}

float ComVariant::toFloat(const std::wstring& member) const
{
    VARIANT number;
    VariantInit(&number);
    // Coerces rather than requires VT_R4: a VT_I4 holding 720 gives 720.0f.
    const HRESULT result = VariantChangeType(&number, const_cast<VARIANT*>(&m_value), 0, VT_R4);
    if (FAILED(result))
        throw ComError(result, member + L" gave no number.");
    return number.fltVal;
}

VARIANT* ComVariant::put()
{
    // Clearing first frees any value already held before Invoke writes over the slot.
    VariantClear(&m_value);
    return &m_value;
}

long ComVariant::toInt(const std::wstring& member) const
{
    VARIANT number;
    VariantInit(&number);
    // Coerces rather than requires VT_I4: a VT_R4 holding 3.0 gives 3.
    const HRESULT result = VariantChangeType(&number, const_cast<VARIANT*>(&m_value), 0, VT_I4);
    if (FAILED(result))
        throw ComError(result, member + L" gave no whole number.");
    return number.lVal;
}
