// Drives the Windows program as a user would, from outside its process, for
// the end-to-end run under Wine: clicks at points of the main window's client
// area, reads the boxes it shows (through the clipboard, as Ctrl+C does in a
// Windows message box), answers them and closes the window. One command per
// call; the result goes to standard output, failures to standard error with
// exit code 1.
//
//   guidriver window <seconds>        waits for the main window
//   guidriver click <x> <y>           left click at a client point of it
//   guidriver box <seconds>           waits for a box, prints its title and text
//   guidriver answer <text>           types text into the box and presses Enter
//   guidriver enter                   presses Enter in the box
//   guidriver escape                  presses Escape in the box (No, Cancel)
//   guidriver close <seconds>         closes the main window, waits for the exit
//   guidriver hold <seconds>          keeps Wine's desktop and services up, for
//                                     programs that are run one after another

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The main window's client area, fixed by the program.
constexpr int ClientWidth = 536;
constexpr int ClientHeight = 421;

std::string toUtf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(
      CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring fromUtf8(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(std::size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
    return out;
}

std::wstring titleOf(HWND window)
{
    wchar_t buffer[512] = {};
    GetWindowTextW(window, buffer, 512);
    return buffer;
}

struct TopLevels
{
    std::vector<HWND> windows;
};

BOOL CALLBACK collect(HWND window, LPARAM data)
{
    if (IsWindowVisible(window))
        reinterpret_cast<TopLevels*>(data)->windows.push_back(window);
    return TRUE;
}

std::vector<HWND> visibleTopLevels()
{
    TopLevels found;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

bool isMainWindow(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return titleOf(window).find(L"Varnello") != std::wstring::npos &&
           client.right - client.left == ClientWidth && client.bottom - client.top == ClientHeight;
}

HWND mainWindow()
{
    for (HWND window : visibleTopLevels())
        if (isMainWindow(window))
            return window;
    return nullptr;
}

// A box is any other visible top-level window of the program's process.
HWND boxWindow(HWND main)
{
    DWORD process = 0;
    GetWindowThreadProcessId(main, &process);
    for (HWND window : visibleTopLevels()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (window != main && owner == process && !titleOf(window).empty())
            return window;
    }
    return nullptr;
}

template<typename Find>
HWND waitFor(Find find, double seconds)
{
    const ULONGLONG end = GetTickCount64() + ULONGLONG(seconds * 1000);
    do {
        if (HWND window = find())
            return window;
        Sleep(100);
    } while (GetTickCount64() < end);
    return nullptr;
}

void sendKey(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof(input));
}

void pressKey(WORD key, WORD modifier = 0)
{
    if (modifier)
        sendKey(modifier, false);
    sendKey(key, false);
    sendKey(key, true);
    if (modifier)
        sendKey(modifier, true);
    Sleep(50);
}

void typeText(const std::wstring& text)
{
    for (wchar_t c : text) {
        INPUT input[2] = {};
        for (int i = 0; i < 2; ++i) {
            input[i].type = INPUT_KEYBOARD;
            input[i].ki.wScan = WORD(c);
            input[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
        }
        SendInput(2, input, sizeof(INPUT));
        Sleep(20);
    }
}

bool setClipboard(const std::wstring& text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    if (!text.empty()) {
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        auto* target = static_cast<wchar_t*>(GlobalLock(memory));
        std::copy(text.c_str(), text.c_str() + text.size() + 1, target);
        GlobalUnlock(memory);
        SetClipboardData(CF_UNICODETEXT, memory);
    }
    CloseClipboard();
    return true;
}

std::wstring clipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

int fail(const char* what)
{
    std::fprintf(stderr, "guidriver: %s\n", what);
    return 1;
}

HWND foregroundBox(double seconds)
{
    HWND main = waitFor(mainWindow, seconds);
    if (!main)
        return nullptr;
    HWND box = waitFor([main] { return boxWindow(main); }, seconds);
    if (box) {
        SetForegroundWindow(box);
        Sleep(300); // the box takes the keyboard focus once it is active
    }
    return box;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "window" && argc == 3) {
        if (!waitFor(mainWindow, std::atof(argv[2])))
            return fail("the main window did not appear");
        std::printf("ready\n");
        return 0;
    }
    if (command == "click" && argc == 4) {
        HWND main = mainWindow();
        if (!main)
            return fail("no main window");
        SetForegroundWindow(main);
        POINT point{ std::atoi(argv[2]), std::atoi(argv[3]) };
        ClientToScreen(main, &point);
        SetCursorPos(point.x, point.y);
        Sleep(100);
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, input, sizeof(INPUT));
        Sleep(200);
        return 0;
    }
    if (command == "box" && argc == 3) {
        HWND box = foregroundBox(std::atof(argv[2]));
        if (!box)
            return fail("no box appeared");
        // A message box copies its title, text and buttons on Ctrl+C.
        setClipboard(L"");
        pressKey('C', VK_CONTROL);
        std::wstring text;
        for (int i = 0; i < 20 && text.empty(); ++i) {
            Sleep(100);
            text = clipboardText();
        }
        std::printf("%s\n%s\n", toUtf8(titleOf(box)).c_str(), toUtf8(text).c_str());
        return 0;
    }
    if (command == "answer" && argc == 3) {
        if (!foregroundBox(10))
            return fail("no box to answer");
        pressKey('A', VK_CONTROL);
        typeText(fromUtf8(argv[2]));
        pressKey(VK_RETURN);
        return 0;
    }
    if (command == "enter" && argc == 2) {
        if (!foregroundBox(10))
            return fail("no box to answer");
        pressKey(VK_RETURN);
        return 0;
    }
    if (command == "escape" && argc == 2) {
        if (!foregroundBox(10))
            return fail("no box to answer");
        pressKey(VK_ESCAPE);
        return 0;
    }
    if (command == "close" && argc == 3) {
        HWND main = mainWindow();
        if (!main)
            return fail("no main window");
        DWORD process = 0;
        GetWindowThreadProcessId(main, &process);
        HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, process);
        PostMessageW(main, WM_CLOSE, 0, 0);
        const DWORD waited =
          handle ? WaitForSingleObject(handle, DWORD(std::atof(argv[2]) * 1000)) : WAIT_FAILED;
        if (handle)
            CloseHandle(handle);
        if (waited != WAIT_OBJECT_0)
            return fail("the program did not end");
        return 0;
    }
    if (command == "hold" && argc == 3) {
        // A window, never shown, is what starts the desktop process.
        HWND window =
          CreateWindowW(L"STATIC", L"hold", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        Sleep(DWORD(std::atof(argv[2]) * 1000));
        if (window)
            DestroyWindow(window);
        return 0;
    }
    return fail("usage: window|click|box|answer|enter|escape|close|hold (see the source)");
}
