// The COM core against the fake PowerPoint in a process of its own
// (fakepowerpointserver.exe), started by COM from "PowerPoint.Application"
// as PowerPoint is: every call crosses processes through the standard
// IDispatch marshalling, and the server writes the calls it gets to a file.
// Also the busy, refusing and silent server across processes, with a short
// call time limit.
//   tst_comlocalserver                 registers the server for each case
//   tst_comlocalserver --registered <log>
//                                      ten pictures against the server
//                                      registered already, logging to <log>
#include "fakeregistration.h"
#include "fakeserverclass.h"
#include "insertiondriver.h"
#include "plaintest.h"
#include "powerpoint/com/comerror.h"
#include "powerpoint/com/comserver.h"

#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

const wchar_t progId[] = L"PowerPoint.Application";
constexpr int skipped = 77;
// The call time limit here; the program's is a minute.
constexpr DWORD timeLimitMs = 3000;

using PlainTest::check;
using PlainTest::utf8;

std::wstring hex(HRESULT result)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(result));
    return text;
}

// The system's own text for an HRESULT, read here independently of the core.
std::wstring systemText(HRESULT result)
{
    wchar_t buffer[512] = {};
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr,
                                  static_cast<DWORD>(result),
                                  0,
                                  buffer,
                                  512,
                                  nullptr);
    while (length > 0 && (buffer[length - 1] == L'\n' || buffer[length - 1] == L'\r' ||
                          buffer[length - 1] == L' '))
        --length;
    return length ? std::wstring(buffer, length) : L"Automation error " + hex(result);
}

bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::wstring folderOfThisProgram()
{
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path, length);
    return text.substr(0, text.find_last_of(L'\\') + 1);
}

std::wstring fromUtf8(const std::string& bytes)
{
    if (bytes.empty())
        return {};
    const int length =
      MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(
      CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    return text;
}

std::string readFile(const std::wstring& path)
{
    const HANDLE file = CreateFileW(path.c_str(),
                                    GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr,
                                    OPEN_EXISTING,
                                    0,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// The server's log as the fake's own log() gives it: "; " between the calls.
// A line not ended by "\n" shows as such.
std::wstring callsIn(const std::wstring& path)
{
    const std::wstring text = fromUtf8(readFile(path));
    std::wstring calls;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(L'\n', start);
        const std::wstring line = end == std::wstring::npos ? text.substr(start) + L" <unended>"
                                                            : text.substr(start, end - start);
        calls += (calls.empty() ? L"" : L"; ") + line;
        start = end == std::wstring::npos ? text.size() : end + 1;
    }
    return calls;
}

std::wstring start()
{
    return L"Application.Presentations; Presentations.add(); Application.Visible = -1";
}

std::wstring slideAdd()
{
    return L"; Application.ActivePresentation; Presentation.Slides; Slides.Add(Index:=1, "
           L"Layout:=12)";
}

std::wstring slide()
{
    return slideAdd() + L"; Slide.Select()";
}

std::wstring pictureCall(const std::wstring& file, int left, int top)
{
    return L"; Application.ActiveWindow; DocumentWindow.Selection; Selection.SlideRange; "
           L"SlideRange.Shapes; Shapes.AddPicture(FileName:=\"C:\\Pictures\\" +
           file + L"\", LinkToFile:=0, SaveWithDocument:=-1, Left:=" + std::to_wstring(left) +
           L"!, Top:=" + std::to_wstring(top) + L"!, Width:=-1!, Height:=-1!)";
}

std::wstring picture(const std::wstring& file, int left, int top)
{
    return pictureCall(file, left, top) + L"; Shape.Select(Replace:=-1)";
}

std::wstring pictureName(int number)
{
    wchar_t name[16];
    std::swprintf(name, 16, L"P%02d.png", number);
    return name;
}

std::vector<std::wstring> pictures(int count)
{
    std::vector<std::wstring> paths;
    for (int number = 1; number <= count; ++number)
        paths.push_back(L"C:\\Pictures\\" + pictureName(number));
    return paths;
}

// The calls of a one-per-slide run of the pictures P01.png.. .
std::wstring onePerSlide(int count)
{
    std::wstring calls = start();
    for (int number = 1; number <= count; ++number)
        calls += slide() + picture(pictureName(number), 0, 0);
    return calls;
}

// A folder of the run's own in the temporary folder, removed with what is
// in it when the run ends.
class RunFolder
{
public:
    RunFolder()
    {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH, temp);
        m_path = std::wstring(temp) + L"vfp" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        m_created = CreateDirectoryW(m_path.c_str(), nullptr) != 0;
    }
    ~RunFolder()
    {
        for (const wchar_t* name : { L"calls.txt", L"pid.txt", L"server.exe" })
            DeleteFileW((m_path + name).c_str());
        if (m_created)
            RemoveDirectoryW(m_path.c_str());
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    bool created() const { return m_created; }
    std::wstring file(const wchar_t* name) const { return m_path + name; }

private:
    std::wstring m_path;
    bool m_created = false;
};

DWORD serverId(const std::wstring& pidFile)
{
    return static_cast<DWORD>(std::strtoul(readFile(pidFile).c_str(), nullptr, 10));
}

// What became of the server COM started for a case: it ends by itself once
// every reference is released; one that does not is ended here by its id.
std::wstring serverEnd(const std::wstring& pidFile)
{
    const DWORD pid = serverId(pidFile);
    if (pid == 0)
        return L"never started";
    const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    if (!process)
        return L"ended";
    std::wstring outcome = L"ended";
    if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) {
        outcome = L"still running";
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 10000);
    }
    CloseHandle(process);
    return outcome;
}

// Ends a silent server as its user would, from the Task Manager: a while
// after the call it never answers is in its log, well past the call time
// limit. Wine's COM notes a call given up by the filter but goes on waiting
// for the answer, so there the run goes on only then; and a client's last
// releases wait for a silent server on Windows too.
class SilentServerEnder
{
public:
    SilentServerEnder(std::wstring log, std::wstring pidFile, size_t calls, DWORD afterMs)
      : m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        m_thread = std::thread([this, log, pidFile, calls, afterMs] {
            while (loggedCalls(log) < calls)
                if (WaitForSingleObject(m_stop, 50) == WAIT_OBJECT_0)
                    return;
            if (WaitForSingleObject(m_stop, afterMs) == WAIT_OBJECT_0)
                return;
            const HANDLE process =
              OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, serverId(pidFile));
            if (!process)
                return;
            m_ended = TerminateProcess(process, 1) != 0;
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        });
    }
    ~SilentServerEnder()
    {
        SetEvent(m_stop);
        m_thread.join();
        CloseHandle(m_stop);
    }
    SilentServerEnder(const SilentServerEnder&) = delete;
    SilentServerEnder& operator=(const SilentServerEnder&) = delete;

    // Call after the run: whether the server had to be ended.
    bool ended() const { return m_ended; }

private:
    static size_t loggedCalls(const std::wstring& log)
    {
        const std::string text = readFile(log);
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    }

    HANDLE m_stop;
    bool m_ended = false;
    std::thread m_thread;
};

// The number of calls in a log written as "a; b; c".
size_t callCount(const std::wstring& calls)
{
    size_t count = calls.empty() ? 0 : 1;
    for (size_t at = calls.find(L"; "); at != std::wstring::npos; at = calls.find(L"; ", at + 2))
        ++count;
    return count;
}

void acrossProcesses(FakeRegistration& registration, const RunFolder& folder)
{
    const std::wstring log = folder.file(L"calls.txt");
    const std::wstring pidFile = folder.file(L"pid.txt");
    // A copy beside the log: COM takes command lines of MAX_PATH characters,
    // which a deep build folder would use up.
    const std::wstring copy = folder.file(L"server.exe");
    check(
      "server copied to the run folder",
      CopyFileW((folderOfThisProgram() + L"fakepowerpointserver.exe").c_str(), copy.c_str(), FALSE)
        ? L"yes"
        : L"no",
      L"yes");
    const std::wstring server = L"\"" + copy + L"\"";
    const std::wstring rejected = systemText(RPC_E_CALL_REJECTED);
    const std::wstring cancelled = systemText(RPC_E_CALL_CANCELED);
    // Where the filter's giving up goes unheard (Wine), the call fails only
    // when the server is ended.
    const std::wstring failed = systemText(HRESULT_FROM_WIN32(RPC_S_CALL_FAILED));
    struct Row
    {
        const char* name;
        std::wstring behaviour; // the server's options
        Placement placement;
        int count;
        int groupSize;
        std::wstring reports;
        std::wstring calls;
        std::wstring end;
    };
    std::vector<Row> rows = {
        { "ten pictures one per slide",
          L"",
          Placement::OnePerSlide,
          10,
          1,
          L"",
          onePerSlide(10),
          L"ended" },
        { "x = 3 groups seven pictures",
          L"",
          Placement::XPerSlide,
          7,
          3,
          L"",
          start() + slide() + picture(L"P01.png", 0, 0) + picture(L"P02.png", 20, 10) +
            picture(L"P03.png", 40, 20) + slide() + picture(L"P04.png", 0, 0) +
            picture(L"P05.png", 20, 10) + picture(L"P06.png", 40, 20) + slide() +
            picture(L"P07.png", 0, 0),
          L"ended" },
        { "server refusing from the start is given up at once, before any call",
          L"--refuse start",
          Placement::OnePerSlide,
          3,
          1,
          L"start: " + rejected + L" (Presentations) (lost)",
          L"",
          L"ended" },
        { "refusing server is given up at once and the run ends",
          L"--refuse Slides.Add:2",
          Placement::OnePerSlide,
          3,
          1,
          L"select: " + rejected + L" (Select) (lost)",
          start() + slide() + picture(L"P01.png", 0, 0) + slideAdd(),
          L"ended" },
        // Windows asks the program's filter again until the spell is over;
        // Wine's COM does not know "retry later" and answers at once.
        { "server busy for a while is waited for",
          L"--busy Slides.Add:2 --busy-for 1500",
          Placement::OnePerSlide,
          3,
          1,
          L"",
          onePerSlide(3),
          L"ended" },
        // Windows gives the waiting call up at the limit. Wine's COM hears the
        // filter give up but goes on waiting for the answer, so there the
        // call fails only when the server is ended.
        { "silent server's call is lost and the run ends",
          L"--silent Shapes.AddPicture:2",
          Placement::OnePerSlide,
          3,
          1,
          L"picture: " + (underWine() ? failed : cancelled) + L" (lost)",
          start() + slide() + picture(L"P01.png", 0, 0) + slide() + pictureCall(L"P02.png", 0, 0),
          L"ended by the test" },
    };
    if (!underWine())
        rows.push_back({ "server busy past the time limit is given up and the run ends",
                         L"--busy Slides.Add:2",
                         Placement::OnePerSlide,
                         3,
                         1,
                         L"select: " + rejected + L" (Select) (lost)",
                         start() + slide() + picture(L"P01.png", 0, 0) + slideAdd(),
                         L"ended" });
    else
        std::printf("skip server busy past the time limit: Wine's COM answers a busy server's "
                    "calls at once\n");

    for (const Row& row : rows) {
        DeleteFileW(log.c_str());
        DeleteFileW(pidFile.c_str());
        const std::wstring commandLine = server + L" --log \"" + log + L"\" --pid-file \"" +
                                         pidFile + L"\"" +
                                         (row.behaviour.empty() ? L"" : L" " + row.behaviour);
        check(std::string(row.name) + ": registered",
              registration.setLocalServer(commandLine) && commandLine.size() < MAX_PATH ? L"yes"
                                                                                        : L"no",
              L"yes");
        std::wstring reports;
        std::wstring end;
        {
            std::optional<SilentServerEnder> ender;
            if (row.end == L"ended by the test")
                ender.emplace(log, pidFile, callCount(row.calls), timeLimitMs + 3000);
            reports = insertPictures(
              ComServer(progId, timeLimitMs), row.placement, pictures(row.count), row.groupSize);
            if (ender && ender->ended())
                end = L"ended by the test";
        }
        if (end.empty())
            end = serverEnd(pidFile);
        check(std::string(row.name) + ": reports", reports, row.reports);
        check(std::string(row.name) + ": calls", callsIn(log), row.calls);
        check(std::string(row.name) + ": server", end, row.end);
    }
}

bool powerPointAlreadyRegistered()
{
    CLSID existing;
    return SUCCEEDED(CLSIDFromProgID(progId, &existing));
}

} // namespace

int main()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring registeredLog =
      count == 3 && std::wstring(arguments[1]) == L"--registered" ? arguments[2] : L"";
    LocalFree(arguments);

    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(initialised)) {
        std::printf("COM cannot start here: %s\n", utf8(systemText(initialised)).c_str());
        return 1;
    }
    if (!registeredLog.empty()) {
        // A server registered from outside (scripts/wine-fake-powerpoint.sh).
        const std::wstring reports =
          insertPictures(ComServer(progId, timeLimitMs), Placement::OnePerSlide, pictures(10));
        check("registered server: reports", reports, L"");
        check("registered server: calls", callsIn(registeredLog), onePerSlide(10));
        CoUninitialize();
        return PlainTest::summary();
    }
    // Never shadow a real PowerPoint, even for a moment.
    if (powerPointAlreadyRegistered()) {
        std::printf("skipped: PowerPoint.Application is registered on this machine\n");
        CoUninitialize();
        return skipped;
    }
    {
        const RunFolder folder;
        check("run folder created", folder.created() ? L"yes" : L"no", L"yes");
        FakeRegistration registration(progId, fakeServerClassText, L"-");
        check("fake server's class id under PowerPoint.Application",
              registration.add() ? L"yes" : L"no",
              L"yes");
        if (folder.created())
            acrossProcesses(registration, folder);
    }
    CoUninitialize();
    return PlainTest::summary();
}
