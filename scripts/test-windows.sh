#!/usr/bin/env bash
# The Windows program, tested on Linux: builds Qt for Windows (once, cached
# outside the checkout), cross-builds the whole project with its tests and
# the zip a Windows user unpacks, runs the tests under Wine in a private
# prefix on a private Xvfb display, then the zip end to end against a fake
# PowerPoint. Everything it starts ends with it. Exits non-zero when anything
# fails.
#   VARNELLO_WINDOWS_BUILD_DIR  build folder (default: build-windows)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${VARNELLO_WINDOWS_BUILD_DIR:-$top/build-windows}"
started=$(date +%s)

# The Linux packages (Xvfb, the host's Qt tools) and the Windows toolchain.
"$top/scripts/setup-deps.sh" --windows
for tool in x86_64-w64-mingw32-g++-posix wine wineserver Xvfb ninja unzip; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: scripts/setup-deps.sh --windows must install it." >&2
        exit 1
    fi
done

echo "== Qt for Windows"
qt="$("$top/scripts/build-qt-windows.sh" | tail -n 1)"
qt_package="$(dpkg-query -W -f='${Version}' qt6-base-dev)"

echo "== Cross-building the program, its tests and the zip ($(($(date +%s) - started)) s)"
"$qt/bin/qt-cmake" -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$top/cmake/toolchain-mingw64.cmake" \
    -DVARNELLO_WERROR=ON -DVARNELLO_BUILD_BENCH=OFF \
    -DVARNELLO_QT_SOURCE="Debian's qt6-base $qt_package source package" >/dev/null
cmake --build "$build"
rm -f "$build"/Varnello-*-win64.zip
(cd "$build" && cpack -G ZIP >/dev/null)
zip="$(ls "$build"/Varnello-*-win64.zip)"
echo "$zip"

echo "== The tests under Wine ($(($(date +%s) - started)) s)"
# The window tests need a display.
# shellcheck source=wine-session.sh
source "$top/scripts/wine-session.sh"
wine_session_start wine

# Wine's desktop and services, started once here with their output going
# nowhere, and held up for the run: started by a test, they would keep its
# output pipe open, and ctest would wait for it until the time limit.
wine "$build/tests/windows/endtoend/guidriver.exe" hold 100000 >/dev/null 2>&1 &
sleep 3

status=0
# Qt Test writes its results to a file under Wine (its console output is
# lost there); a failed test's file is printed.
ctest --test-dir "$build" --timeout 300 || {
    status=1
    while IFS=: read -r _ name; do
        find "$build" -name "$name.txt" -exec grep -v '^PASS' {} \;
    done <"$build/Testing/Temporary/LastTestsFailed.log"
}

# The fake PowerPoint registered from outside, as the end-to-end run of the
# program registers it: ten pictures through COM across processes, and the
# calls in the server's log.
echo "-- fake PowerPoint registered by scripts/wine-fake-powerpoint.sh"
# shellcheck source=wine-fake-powerpoint.sh
source "$top/scripts/wine-fake-powerpoint.sh"
fake_log="$work/calls.txt"
fake_powerpoint_register "$build/tests/powerpoint/com/fakepowerpointserver.exe" "$fake_log" &&
    timeout 120 wine "$build/tests/powerpoint/com/tst_comlocalserver.exe" \
        --registered "$(winepath -w "$fake_log")" || status=1
fake_powerpoint_unregister
if wine reg query 'HKCR\PowerPoint.Application' >/dev/null 2>&1; then
    echo "PowerPoint.Application is still registered after unregister." >&2
    status=1
fi
rm -f "$fake_log"
wineserver -k
wineserver -w

echo "== The zip end to end under Wine ($(($(date +%s) - started)) s)"
"$top/tests/windows/endtoend/endtoend.sh" "$zip" "$build/tests/windows/endtoend/guidriver.exe" \
    "$build/tests/powerpoint/com/fakepowerpointserver.exe" "$top/scripts/wine-fake-powerpoint.sh" \
    "$build/windows-window.png" || status=1

echo "Windows: done in $(($(date +%s) - started)) s, $([ "$status" -eq 0 ] && echo passed || echo FAILED)"
exit "$status"
