#pragma once

#include <oaidl.h>

#include <stdexcept>
#include <string>

// A failed COM call: the HRESULT and the description the server gave
// (EXCEPINFO) or, when it gave none, the system's message for the HRESULT.
class ComError : public std::runtime_error
{
public:
    ComError(HRESULT result, const std::wstring& description);

    // Takes the description from the system's message table.
    static ComError fromResult(HRESULT result);
    // Takes the server's exception (and frees its strings); falls back to the
    // system's message when the server left the description empty.
    static ComError fromException(EXCEPINFO& info);

    HRESULT result() const { return m_result; }
    const std::wstring& description() const { return m_description; }
    // The server process is gone or cut off, or stopped answering within the
    // call time limit: the caller should not go on calling it.
    bool lost() const;

private:
    HRESULT m_result;
    std::wstring m_description;
};
