/*
 * Carries out late-bound automation on one IDispatch: each public member resolves names to DISPIDs
 * with idsOf, packs a DISPPARAMS and runs invoke, which turns DISP_E_EXCEPTION into ComError with
 * the server's text and any other failure into ComError by HRESULT. Both server round trips hold a
 * ComMessageFilter::Alarm, so a silent server still leaves the thread a timer message for its
 * filter to act on. Results come back as owned ComVariant values, and getObject and fromVariant
 * turn them into new DispatchObjects for chained property walks.
 */
#include "dispatchobject.h"

#include "comerror.h"
#include "commessagefilter.h"

#include <utility>

DispatchObject DispatchObject::fromVariant(const ComVariant& value, const std::wstring& member)
{
    const VARIANT& variant = value.get();
    // Only VT_DISPATCH and VT_UNKNOWN carry an object; any other type, or a null pointer in one of
    // them, leaves unknown null and throws.
    IUnknown* unknown = nullptr;
    if (variant.vt == VT_DISPATCH)
        unknown = variant.pdispVal;
    else if (variant.vt == VT_UNKNOWN)
        unknown = variant.punkVal;
    if (!unknown)
        throw ComError(E_POINTER, member + L" gave no object.");
    ComPtr<IDispatch> dispatch;
    // QueryInterface gives a new reference that dispatch owns; the variant keeps its own, and each
    // is released separately.
    const HRESULT result = unknown->QueryInterface(IID_IDispatch, dispatch.putVoid());
    if (FAILED(result))
        throw ComError::fromResult(result);
    return DispatchObject(std::move(dispatch));
}

DispatchObject::DispatchObject(ComPtr<IDispatch> dispatch) : m_dispatch(std::move(dispatch)) {}

DispatchObject DispatchObject::getObject(const std::wstring& member) const
{
    DISPPARAMS parameters = {};
    // A property get takes no arguments, so an empty DISPPARAMS is enough and only the member's
    // own id is used.
    return fromVariant(invoke(idsOf(member, {}).front(), DISPATCH_PROPERTYGET, parameters), member);
}

ComVariant DispatchObject::get(const std::wstring& member) const
{
    DISPPARAMS parameters = {};
    return invoke(idsOf(member, {}).front(), DISPATCH_PROPERTYGET, parameters);
}

ComVariant DispatchObject::getDefault() const
{
    DISPPARAMS parameters = {};
    return invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, parameters);
}

void DispatchObject::put(const std::wstring& member, const ComVariant& value) const
{
    // A bitwise copy with no AddRef or string copy, so value must outlive the Invoke, and argument
    // is never cleared here.
    VARIANT argument = value.get(); // a view: the callee does not own or change it
    // A property put must name its single argument DISPID_PROPERTYPUT for Invoke to accept it as
    // the new value.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters = { &argument, &named, 1, 1 };
    // No result is wanted, so invoke passes Invoke a null result pointer.
    invoke(idsOf(member, {}).front(), DISPATCH_PROPERTYPUT, parameters, false);
}

ComVariant DispatchObject::call(const std::wstring& member,
                                const std::vector<NamedArgument>& arguments) const
{
    // ids[0] is the method's id and ids[i + 1] the id of arguments[i].
    const std::vector<DISPID> ids = idsOf(member, arguments);
    // Invoke takes the arguments last to first; named ones pair with their ids.
    std::vector<VARIANT> values;
    std::vector<DISPID> names;
    // With arguments A then B, values becomes B, A and names becomes B's id, A's id, so each value
    // stays at the same index as its name's id.
    for (size_t i = arguments.size(); i-- > 0;) {
        values.push_back(arguments[i].value.get());
        names.push_back(ids[i + 1]);
    }
    DISPPARAMS parameters = { values.data(),
                              names.data(),
                              static_cast<UINT>(values.size()),
                              static_cast<UINT>(names.size()) };
    return invoke(ids.front(), DISPATCH_METHOD, parameters);
}

std::vector<DISPID> DispatchObject::idsOf(const std::wstring& member,
                                          const std::vector<NamedArgument>& arguments) const
{
    if (!m_dispatch)
        throw ComError(E_POINTER, L"No object for " + member + L".");
    // The member's name first, then the names of its named arguments.
    std::vector<std::wstring> names{ member };
    for (const NamedArgument& argument : arguments)
        names.push_back(argument.name);
    std::vector<LPOLESTR> pointers;
    // Pointers into the strings' own buffers, valid because names is not changed after this.
    for (std::wstring& name : names)
        pointers.push_back(name.data());
    std::vector<DISPID> ids(names.size(), DISPID_UNKNOWN);
    // Kept until GetIDsOfNames returns, so the thread gets timer messages while the lookup waits.
    const ComMessageFilter::Alarm alarm;
    const HRESULT result = m_dispatch->GetIDsOfNames(IID_NULL,
                                                     pointers.data(),
                                                     static_cast<UINT>(pointers.size()),
                                                     LOCALE_USER_DEFAULT,
                                                     ids.data());
    if (FAILED(result)) {
        // Rebuilt with the member's name appended, so a failed lookup says which member it was.
        const ComError error = ComError::fromResult(result);
        throw ComError(result, error.description() + L" (" + member + L")");
    }
    return ids;
}

ComVariant DispatchObject::invoke(DISPID member,
                                  WORD flags,
                                  DISPPARAMS& parameters,
                                  bool wantResult) const
{
    ComVariant value;
    EXCEPINFO exception = {};
    UINT argumentError = 0;
    // Kept until Invoke returns, so a silent server is still given up at the filter's limit.
    const ComMessageFilter::Alarm alarm;
    const HRESULT result = m_dispatch->Invoke(member,
                                              IID_NULL,
                                              LOCALE_USER_DEFAULT,
                                              flags,
                                              &parameters,
                                              wantResult ? value.put() : nullptr,
                                              &exception,
                                              &argumentError);
    // EXCEPINFO is filled only for DISP_E_EXCEPTION, so only then is its text used for the error.
    if (result == DISP_E_EXCEPTION)
        throw ComError::fromException(exception);
    if (FAILED(result))
        throw ComError::fromResult(result);
    return value;
}
