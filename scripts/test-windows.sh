#!/usr/bin/env bash
# The Windows side, tested on Linux: cross-builds the plain C++ Windows parts
# (the COM core, the Win32 file-system calls) and their tests with mingw-w64
# and runs the tests under Wine, headless, in a private Wine prefix that is
# removed afterwards. Exits non-zero when anything fails.
#   VARNELLO_WINDOWS_BUILD_DIR  build folder (default: build-windows)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${VARNELLO_WINDOWS_BUILD_DIR:-$top/build-windows}"

# mingw-w64 and Wine are on the project's package list with everything else.
"$top/scripts/setup-deps.sh"
for tool in x86_64-w64-mingw32-g++-posix wine wineserver; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: scripts/setup-deps.sh must install g++-mingw-w64-x86-64-posix wine wine64." >&2
        exit 1
    fi
done

echo "== Cross-building the Windows parts and their tests (mingw-w64)"
cmake -S "$top/tests/windows" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-mingw64.cmake" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j2

# No Qt for mingw-w64 here: the Windows-only Qt files (the adapters and the
# places that choose them) get a syntax check against the host's Qt headers,
# which take the Windows branches under this compiler.
echo "== Syntax check of the Windows-only Qt files"
qt="$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)"
qt_files=(src/powerpoint/com/powerpointapplication.cpp src/powerpoint/com/powerpointserver.cpp
    src/platform/windowsfilesystem.cpp src/platform/readablefile_windows.cpp)
while IFS= read -r file; do
    qt_files+=("$file")
done < <(cd "$top" && grep -rl --include='*.cpp' 'Q_OS_WIN' src | sort)
for file in "${qt_files[@]}"; do
    x86_64-w64-mingw32-g++-posix -fsyntax-only -std=c++17 -Werror -Wall -Wextra -Wshadow \
        -Wnon-virtual-dtor -Wold-style-cast -Wpedantic -Wno-attributes \
        -DNOMINMAX -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_KEYWORDS \
        -I"$qt" -I"$qt/QtCore" -I"$qt/QtGui" -I"$qt/QtWidgets" \
        -I"$top/src" -I"$top/$(dirname "$file")" "$top/$file"
done
echo "${#qt_files[@]} files checked"

echo "== Running the tests under Wine"
work="$(mktemp -d "${TMPDIR:-/tmp}/varnello-wine.XXXXXX")"
prefix="$work/prefix"
mkdir -p "$prefix" "$work/tmp"
cleanup() {
    # Only the wineserver of our own prefix, and what runs under it.
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    WINEPREFIX="$prefix" wineserver -w 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Wine keeps its server socket folder under TMPDIR: a private one goes with
# the prefix.
export TMPDIR="$work/tmp"
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko prompts, no desktop menu entries; no display is needed.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
# The prefix, then one wineserver for the whole run: a program started
# while the prefix's services shut down after the one before it cannot
# start COM's service.
wineboot -i >/dev/null 2>&1
wineserver -w
wineserver -p

status=0
passed=0
failed=0
for test in tests/powerpoint/com/tst_com tests/powerpoint/com/tst_comlocalserver \
    tests/platform/win32/tst_win32files; do
    echo "-- $test"
    result=0
    timeout 300 wine "$build/$test.exe" >"$prefix/output" || result=$?
    cat "$prefix/output"
    if [ "$result" -eq 77 ]; then
        echo "$test refused to run: this prefix must not register PowerPoint.Application." >&2
    elif [ "$result" -eq 124 ]; then
        echo "$test did not finish within 300 s under Wine." >&2
    fi
    if [ "$result" -ne 0 ]; then
        status=1
    fi
    # Each program ends with "N passed, N failed".
    counts="$(tr -d '\r' <"$prefix/output" | sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' | tail -n 1)"
    if [ -n "$counts" ]; then
        passed=$((passed + ${counts% *}))
        failed=$((failed + ${counts#* }))
    elif [ "$result" -ne 0 ]; then
        failed=$((failed + 1))
    fi
done
# The fake PowerPoint registered from outside, as the end-to-end run of the
# program registers it: ten pictures through COM across processes, and the
# calls in the server's log.
echo "-- fake PowerPoint registered by scripts/wine-fake-powerpoint.sh"
# shellcheck source=wine-fake-powerpoint.sh
source "$top/scripts/wine-fake-powerpoint.sh"
fake_log="$work/calls.txt"
result=0
: >"$prefix/output"
fake_powerpoint_register "$build/tests/powerpoint/com/fakepowerpointserver.exe" "$fake_log" &&
    timeout 120 wine "$build/tests/powerpoint/com/tst_comlocalserver.exe" \
        --registered "$(winepath -w "$fake_log")" >"$prefix/output" || result=$?
fake_powerpoint_unregister
cat "$prefix/output"
if wine reg query 'HKCR\PowerPoint.Application' >/dev/null 2>&1; then
    echo "PowerPoint.Application is still registered after unregister." >&2
    result=1
fi
counts="$(tr -d '\r' <"$prefix/output" | sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' | tail -n 1)"
if [ -n "$counts" ]; then
    passed=$((passed + ${counts% *}))
    failed=$((failed + ${counts#* }))
elif [ "$result" -ne 0 ]; then
    failed=$((failed + 1))
fi
if [ "$result" -ne 0 ]; then
    status=1
fi
rm -f "$fake_log"

echo "Windows: $passed passed, $failed failed"
exit "$status"
