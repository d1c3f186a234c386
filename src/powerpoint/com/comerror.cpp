/*
 * Builds ComError values from a failed HRESULT or from a server's EXCEPINFO, keeping the wide
 * description plus a UTF-8 copy for std::runtime_error::what. The description comes from the
 * server when it gave one, else from the system's message table, else from the code in hex. lost()
 * sorts the HRESULT into the codes meaning the server is gone or stopped answering.
 */
#include "comerror.h"

#include "platform/win32/win32files.h"

#include <oleauto.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

std::string toUtf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    // The first call only measures the UTF-8 length. The second fills a buffer of exactly that
    // size; since the input length is given explicitly, no terminator is counted.
    const int length = WideCharToMultiByte(
      CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8,
                        0,
                        text.data(),
                        static_cast<int>(text.size()),
                        utf8.data(),
                        length,
                        nullptr,
                        nullptr);
    return utf8;
}

std::wstring systemMessage(HRESULT result)
{
    std::wstring message = Win32Files::systemMessage(static_cast<unsigned long>(result));
    if (message.empty()) {
        // No text for this code on this system: the code itself still tells
        // the user (and a search engine) what happened.
        wchar_t code[32];
        // %08lX pads the code to eight upper-case hex digits, so the text is always 27 characters
        // and fits the 32-wide buffer with its terminator.
        std::swprintf(code,
                      sizeof code / sizeof code[0],
                      L"Automation error 0x%08lX",
                      static_cast<unsigned long>(result));
        message = code;
    }
    return message;
}

} // namespace

ComError::ComError(HRESULT result, const std::wstring& description)
  : std::runtime_error(toUtf8(description)), m_result(result), m_description(description)
{
}

ComError ComError::fromResult(HRESULT result)
{
    return ComError(result, systemMessage(result));
}

ComError ComError::fromException(EXCEPINFO& info)
{
    // A server may defer filling in EXCEPINFO, and the callback must run before scode and the
    // strings are read.
    if (info.pfnDeferredFillIn)
        info.pfnDeferredFillIn(&info);
    HRESULT result = info.scode;
    // A server may report through wCode instead of scode. A nonzero wCode becomes a
    // FACILITY_CONTROL error HRESULT; if neither is set, the generic DISP_E_EXCEPTION is used.
    if (result == S_OK)
        result = info.wCode ? MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, info.wCode)
                            : DISP_E_EXCEPTION;
    std::wstring description;
    if (info.bstrDescription)
        description.assign(info.bstrDescription, SysStringLen(info.bstrDescription));
    // The strings are freed here and then nulled so that the caller's EXCEPINFO keeps no dangling
    // pointers; SysFreeString accepts null.
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);
    info.bstrDescription = info.bstrSource = info.bstrHelpFile = nullptr;
    if (description.empty())
        return fromResult(result);
    return ComError(result, description);
}

bool ComError::lost() const
{
    // HRESULT_FROM_WIN32 is a function in some SDKs, so no switch here.
    const HRESULT lostResults[] = {
        RPC_E_DISCONNECTED,
        RPC_E_SERVER_DIED,
        RPC_E_SERVER_DIED_DNE,
        RPC_E_CONNECTION_TERMINATED,
        CO_E_OBJNOTCONNECTED,
        HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE),
        HRESULT_FROM_WIN32(RPC_S_CALL_FAILED),
        HRESULT_FROM_WIN32(RPC_S_CALL_FAILED_DNE),
        // Given up by the message filter: busy or silent past the time limit.
        RPC_E_CALL_REJECTED,
        RPC_E_CALL_CANCELED,
    };
    // A linear search of the listed codes; any match means further calls on this server should
    // stop.
    return std::find(std::begin(lostResults), std::end(lostResults), m_result) !=
           std::end(lostResults);
}
