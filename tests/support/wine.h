#pragma once

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// True when the Windows test runs under Wine, where some desktop behaviour
// (hover from a synthetic mouse move, with no window manager) is missing.
inline bool RunningUnderWine()
{
#ifdef Q_OS_WIN
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}
