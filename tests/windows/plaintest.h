#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

// The checks of the plain C++ tests that run under Wine (no Qt there): each
// compares a whole result with the expected text, prints both on a mismatch,
// and the summary line ends the run with its exit code.
namespace PlainTest {

inline int& passed()
{
    static int count = 0;
    return count;
}

inline int& failed()
{
    static int count = 0;
    return count;
}

inline std::string utf8(const std::wstring& text)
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

inline void check(const std::string& name, const std::wstring& actual, const std::wstring& expected)
{
    if (actual == expected) {
        ++passed();
        std::printf("ok   %s\n", name.c_str());
        return;
    }
    ++failed();
    std::printf("FAIL %s\n     actual:   %s\n     expected: %s\n",
                name.c_str(),
                utf8(actual).c_str(),
                utf8(expected).c_str());
}

// Prints "N passed, N failed"; the exit code is 0 only when checks ran and
// none failed.
inline int summary()
{
    std::printf("%d passed, %d failed\n", passed(), failed());
    std::fflush(stdout);
    return failed() == 0 && passed() > 0 ? 0 : 1;
}

} // namespace PlainTest
