// The fake PowerPoint in a process of its own, so a client reaches it as it
// reaches PowerPoint: "PowerPoint.Application" activated by COM from the
// class's LocalServer32 command line, every call marshalled across
// processes. COM adds "-Embedding" to the registered command line, which
// also says where the calls go and how the server behaves:
//   --log <file>       every call, one per line (UTF-8, "\n"), appended, in the
//                      fake's log form: "Slides.Add(Index:=1, Layout:=12)";
//                      without it, the file the environment variable
//                      VARNELLO_FAKE_POWERPOINT_LOG names, if any
//   --pid-file <file>  the process id, written at start
//   --busy <when>      from then on every call is answered "retry later", as
//                      PowerPoint does while it shows a dialog
//   --refuse <when>    from then on every call is refused
//   --busy-for <ms>    a busy or refusing spell ends this long after its first
//                      answer (without it, it lasts)
//   --silent <when>    that call never returns, nor does any after it
//   --check-files      AddPicture fails, as PowerPoint's does, for a file
//                      that is not there
// <when> is "start" (the first call) or a member as the log names it with
// the number of its call: "Shapes.AddPicture:2" (":1" when left out). A busy
// spell begins after that call was answered; silence begins in it, after
// its line is in the log. Only calls into the object model count, not COM's
// own reference counting. The server ends when the last of its objects is
// released, or a minute after its start when no client asked for one.
#include "fakeclassfactory.h"
#include "fakepowerpoint.h"
#include "fakeserverclass.h"

#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct When
{
    bool set = false;
    bool atStart = false;
    std::wstring member;
    int call = 1;
};

struct Options
{
    std::wstring log;
    std::wstring pidFile;
    When busy;
    DWORD busyAnswer = SERVERCALL_RETRYLATER;
    ULONGLONG busyFor = 0; // milliseconds, 0 for good
    When silent;
    bool checkFiles = false;
};

When parseWhen(const std::wstring& text)
{
    When when;
    when.set = true;
    if (text == L"start") {
        when.atStart = true;
        return when;
    }
    const size_t colon = text.rfind(L':');
    when.member = text.substr(0, colon);
    if (colon != std::wstring::npos)
        when.call =
          std::max(1, static_cast<int>(std::wcstol(text.c_str() + colon + 1, nullptr, 10)));
    return when;
}

Options parseOptions()
{
    Options options;
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; arguments && i < count; ++i) {
        const std::wstring name = arguments[i];
        const bool hasValue = i + 1 < count;
        if (name == L"--log" && hasValue)
            options.log = arguments[++i];
        else if (name == L"--pid-file" && hasValue)
            options.pidFile = arguments[++i];
        else if ((name == L"--busy" || name == L"--refuse") && hasValue) {
            options.busy = parseWhen(arguments[++i]);
            options.busyAnswer = name == L"--busy" ? SERVERCALL_RETRYLATER : SERVERCALL_REJECTED;
        } else if (name == L"--busy-for" && hasValue)
            options.busyFor = std::wcstoull(arguments[++i], nullptr, 10);
        else if (name == L"--silent" && hasValue)
            options.silent = parseWhen(arguments[++i]);
        else if (name == L"--check-files")
            options.checkFiles = true;
        // Anything else, "-Embedding" among it, changes nothing.
    }
    LocalFree(arguments);
    if (options.log.empty()) {
        wchar_t path[MAX_PATH + 1] = {};
        const DWORD length =
          GetEnvironmentVariableW(L"VARNELLO_FAKE_POWERPOINT_LOG", path, MAX_PATH);
        if (length > 0 && length < MAX_PATH)
            options.log = path;
    }
    return options;
}

std::string utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(
      CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8,
                        0,
                        text.data(),
                        static_cast<int>(text.size()),
                        result.data(),
                        length,
                        nullptr,
                        nullptr);
    return result;
}

// Lines appended straight to the file, unbuffered, so they are there even
// when the process is ended while it hangs.
class LogFile
{
public:
    explicit LogFile(const std::wstring& path)
      : m_file(path.empty() ? INVALID_HANDLE_VALUE
                            : CreateFileW(path.c_str(),
                                          FILE_APPEND_DATA,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr,
                                          OPEN_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL,
                                          nullptr))
    {
    }
    ~LogFile()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void write(const std::wstring& line) const
    {
        if (m_file == INVALID_HANDLE_VALUE)
            return;
        const std::string bytes = utf8(line) + "\n";
        DWORD written = 0;
        WriteFile(m_file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }

private:
    HANDLE m_file;
};

void writePid(const std::wstring& path)
{
    const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string text = std::to_string(GetCurrentProcessId()) + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// "Slides.Add(Index:=1, Layout:=12)" is a call of "Slides.Add", and so is
// "Application.Visible = -1" of "Application.Visible"; letter case aside.
bool isCallOf(const std::wstring& entry, const std::wstring& member)
{
    if (member.empty() || entry.size() < member.size() ||
        _wcsnicmp(entry.c_str(), member.c_str(), member.size()) != 0)
        return false;
    return entry.size() == member.size() || entry[member.size()] == L'(' ||
           entry[member.size()] == L' ';
}

} // namespace

// COM objects end through Release(), never through delete on an interface,
// so COM's interfaces have no virtual destructor by design.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif

// The server's say on each incoming call, as PowerPoint's own message filter
// has: busy, refusing or silent when told to be.
class ServerFilter : public IMessageFilter
{
public:
    explicit ServerFilter(const Options& options) : m_options(options)
    {
        m_busy = options.busy.set && options.busy.atStart;
    }
    virtual ~ServerFilter() = default;
    ServerFilter(const ServerFilter&) = delete;
    ServerFilter& operator=(const ServerFilter&) = delete;

    void beginBusySpell() { m_busy = true; }
    void setClassCookie(DWORD cookie) { m_classCookie = cookie; }

    // Never answers again. The class goes first: Wine's COM service would
    // go on handing out the class of a server that is ended later (as a
    // silent one is), and no client in the prefix could start a new one.
    [[noreturn]] void goSilent()
    {
        if (m_classCookie)
            CoRevokeClassObject(m_classCookie);
        for (;;)
            Sleep(INFINITE);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMessageFilter)) {
            *object = static_cast<IMessageFilter*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The server's main function owns it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO info) override
    {
        if (!info || !IsEqualIID(info->iid, IID_IDispatch))
            return SERVERCALL_ISHANDLED;
        if (m_options.silent.set && m_options.silent.atStart)
            goSilent();
        if (!m_busy)
            return SERVERCALL_ISHANDLED;
        const ULONGLONG now = GetTickCount64();
        if (m_spellStart == 0)
            m_spellStart = now;
        if (m_options.busyFor != 0 && now - m_spellStart >= m_options.busyFor) {
            m_busy = false;
            return SERVERCALL_ISHANDLED;
        }
        return m_options.busyAnswer;
    }
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD, DWORD) override
    {
        return static_cast<DWORD>(-1);
    }
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override
    {
        return PENDINGMSG_WAITDEFPROCESS;
    }

private:
    const Options& m_options;
    bool m_busy = false;
    ULONGLONG m_spellStart = 0;
    DWORD m_classCookie = 0;
};

// The test's factory, which also notes that a client asked for an object.
class ServerFactory : public FakeClassFactory
{
public:
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        m_asked = true;
        return FakeClassFactory::CreateInstance(outer, iid, object);
    }
    bool asked() const { return m_asked; }

private:
    bool m_asked = false;
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

int main()
{
    const Options options = parseOptions();
    if (!options.pidFile.empty())
        writePid(options.pidFile);
    const LogFile log(options.log);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;

    ServerFilter filter(options);
    CoRegisterMessageFilter(&filter, nullptr);
    FakePowerPoint session;
    session.checkFiles = options.checkFiles;
    int busyCalls = 0;
    int silentCalls = 0;
    session.recorded = [&](const std::wstring& entry) {
        log.write(entry);
        if (isCallOf(entry, options.silent.member) && ++silentCalls == options.silent.call)
            filter.goSilent();
        if (isCallOf(entry, options.busy.member) && ++busyCalls == options.busy.call)
            filter.beginBusySpell();
    };
    ServerFactory factory;
    factory.setSession(&session);
    DWORD cookie = 0;
    if (FAILED(CoRegisterClassObject(
          fakeServerClassId, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie))) {
        CoUninitialize();
        return 1;
    }
    filter.setClassCookie(cookie);

    // COM runs the calls on this thread through its messages; the timer
    // looks now and then whether the clients are done.
    const ULONGLONG started = GetTickCount64();
    const ULONGLONG unusedLimit = 60000;
    SetTimer(nullptr, 0, 100, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == nullptr) {
            const bool done = factory.asked() ? FakePowerPoint::liveObjects() == 0
                                              : GetTickCount64() - started > unusedLimit;
            if (done)
                PostQuitMessage(0);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoRevokeClassObject(cookie);
    factory.setSession(nullptr);
    CoRegisterMessageFilter(nullptr, nullptr);
    CoUninitialize();
    return 0;
}
