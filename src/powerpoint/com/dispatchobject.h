#pragma once

#include "comptr.h"
#include "comvariant.h"

#include <oaidl.h>

#include <string>
#include <vector>

// One argument passed by name, as "Index:=1" in a late-bound call.
struct NamedArgument
{
    std::wstring name;
    ComVariant value;
};

// An automation object reached late-bound: every member is looked up by name
// with GetIDsOfNames at the moment of the call and run through Invoke. Each
// failure throws ComError with the server's description.
class DispatchObject
{
public:
    DispatchObject() = default;
    explicit DispatchObject(ComPtr<IDispatch> dispatch);
    // The object held in a result; throws naming the member when it is none.
    static DispatchObject fromVariant(const ComVariant& value, const std::wstring& member);

    // The object a member (property) returns; throws when it gives none.
    DispatchObject getObject(const std::wstring& member) const;
    // The value of a property.
    ComVariant get(const std::wstring& member) const;
    // The default property (DISPID_VALUE).
    ComVariant getDefault() const;
    void put(const std::wstring& member, const ComVariant& value) const;
    ComVariant call(const std::wstring& member,
                    const std::vector<NamedArgument>& arguments = {}) const;

    IDispatch* get() const { return m_dispatch.get(); }

private:
    std::vector<DISPID> idsOf(const std::wstring& member,
                              const std::vector<NamedArgument>& arguments) const;
    ComVariant invoke(DISPID member,
                      WORD flags,
                      DISPPARAMS& parameters,
                      bool wantResult = true) const;

    ComPtr<IDispatch> m_dispatch;
};
