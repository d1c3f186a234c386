/*
 * Writes the fake's registry entries and deletes them again: a ProgID key whose CLSID value names
 * the class and, when a command line is given, a LocalServer32 key under that class. add() tries
 * the current user's classes first and keeps them only if CLSIDFromProgID then resolves the
 * ProgID. Otherwise it writes the same entries under HKEY_CLASSES_ROOT and sets m_machineWide,
 * which remove() and setLocalServer() read to pick the root. The constructor adds and the
 * destructor removes, so the entries last as long as the object.
 */
#include "fakeregistration.h"

#include <objbase.h>

#include <utility>

namespace {

const wchar_t userClasses[] = L"Software\\Classes\\";

} // namespace

FakeRegistration::FakeRegistration(std::wstring progId,
                                   std::wstring classId,
                                   std::wstring localServer)
  : m_progId(std::move(progId)), m_classId(std::move(classId)),
    m_localServer(std::move(localServer))
{
    add();
}

FakeRegistration::~FakeRegistration()
{
    remove();
}

bool FakeRegistration::add()
{
    // Clearing first makes a repeated add() start from no entries and resets m_machineWide to
    // false.
    remove();
    CLSID found;
    if (write(HKEY_CURRENT_USER, userClasses) &&
        SUCCEEDED(CLSIDFromProgID(m_progId.c_str(), &found)))
        return true;
    // The user's entries are dropped before falling back, so the fallback leaves only the
    // machine-wide copy.
    remove();
    m_machineWide = true;
    return write(HKEY_CLASSES_ROOT, L"") && SUCCEEDED(CLSIDFromProgID(m_progId.c_str(), &found));
}

void FakeRegistration::remove()
{
    for (const auto& [root, prefix] :
         { std::pair<HKEY, std::wstring>{ HKEY_CURRENT_USER, userClasses },
           std::pair<HKEY, std::wstring>{ HKEY_CLASSES_ROOT, L"" } }) {
        // The machine-wide root is touched only when add() last wrote there.
        if (root == HKEY_CLASSES_ROOT && !m_machineWide)
            continue;
        RegDeleteTreeW(root, (prefix + m_progId).c_str());
        if (!m_localServer.empty())
            RegDeleteTreeW(root, (prefix + L"CLSID\\" + m_classId).c_str());
    }
    m_machineWide = false;
}

bool FakeRegistration::setLocalServer(const std::wstring& commandLine)
{
    m_localServer = commandLine;
    return m_machineWide ? setDefault(HKEY_CLASSES_ROOT,
                                      L"CLSID\\" + m_classId + L"\\LocalServer32",
                                      commandLine)
                         : setDefault(HKEY_CURRENT_USER,
                                      userClasses + (L"CLSID\\" + m_classId + L"\\LocalServer32"),
                                      commandLine);
}

bool FakeRegistration::write(HKEY root, const std::wstring& prefix) const
{
    if (!setDefault(root, prefix + m_progId + L"\\CLSID", m_classId))
        return false;
    return m_localServer.empty() ||
           setDefault(root, prefix + L"CLSID\\" + m_classId + L"\\LocalServer32", m_localServer);
}

bool FakeRegistration::setDefault(HKEY root, const std::wstring& path, const std::wstring& value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The byte count includes the terminating null: a five-character value gives (5 + 1) * 2 = 12
    // bytes.
    const LONG written = RegSetValueExW(key,
                                        nullptr,
                                        0,
                                        REG_SZ,
                                        reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return written == ERROR_SUCCESS;
}
