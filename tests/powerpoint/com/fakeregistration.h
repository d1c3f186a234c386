#pragma once

#include <windows.h>

#include <string>

// The fake's registry entries for one test run: the ProgID naming the fake's
// class id and, for a fake in a process of its own, the command line COM
// starts it with (LocalServer32). Removed when it ends, so a failed run
// leaves nothing behind either. Windows reads the current user's classes
// first; Wine reads only the machine's (in its private prefix), so the
// entries go there when the user's are not seen.
class FakeRegistration
{
public:
    // classId in registry form, "{...}"; no localServer: an in-process fake
    // that registers its class object itself.
    FakeRegistration(std::wstring progId, std::wstring classId, std::wstring localServer = {});
    ~FakeRegistration();
    FakeRegistration(const FakeRegistration&) = delete;
    FakeRegistration& operator=(const FakeRegistration&) = delete;

    // True when COM now finds the class under the ProgID.
    bool add();
    void remove();
    // The command line for the server's next start; call after add().
    bool setLocalServer(const std::wstring& commandLine);

private:
    bool write(HKEY root, const std::wstring& prefix) const;
    static bool setDefault(HKEY root, const std::wstring& path, const std::wstring& value);

    std::wstring m_progId;
    std::wstring m_classId;
    std::wstring m_localServer;
    bool m_machineWide = false;
};
