#!/usr/bin/env bash
# The Windows side, tested on Linux: cross-builds the COM core and its test
# with mingw-w64 and runs the test under Wine, headless, in a private Wine
# prefix that is removed afterwards. Exits non-zero when anything fails.
#   VARNELLO_WINDOWS_BUILD_DIR  build folder (default: build-windows)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${VARNELLO_WINDOWS_BUILD_DIR:-$top/build-windows}"

packages=(cmake make g++-mingw-w64-x86-64-posix wine wine64)
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

echo "== Cross-building the COM core and its test (mingw-w64)"
cmake -S "$top/tests/powerpoint/com" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-mingw64.cmake" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j2

echo "== Running the COM test under Wine"
prefix="$(mktemp -d "${TMPDIR:-/tmp}/varnello-wine.XXXXXX")"
cleanup() {
    # Only the wineserver of our own prefix, and what runs under it.
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    WINEPREFIX="$prefix" wineserver -w 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT

export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko prompts, no desktop menu entries; no display is needed.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

status=0
timeout 300 wine "$build/tst_com.exe" || status=$?
if [ "$status" -eq 77 ]; then
    echo "The COM test refused to run: this prefix must not register PowerPoint.Application." >&2
elif [ "$status" -eq 124 ]; then
    echo "The COM test did not finish within 300 s under Wine." >&2
fi
exit "$status"
