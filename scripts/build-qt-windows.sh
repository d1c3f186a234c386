#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (static, release, mingw-w64 with POSIX
# threads) from Debian's own qt6-base source, the same version as the host's
# Qt tools, which the cross build uses for moc, rcc and uic. Only what the
# program and its tests need: Core, Gui, Widgets, Test and the windows
# platform and style plugins.
#
# The result goes into a cache folder outside the checkout, named by the Qt
# version, the compiler version and a hash of the configure flags and the
# toolchain. A complete cache is reused; an incomplete one is rebuilt.
# Prints the install folder as its last line.
#   VARNELLO_QT_WINDOWS_CACHE  cache root (default: ~/.cache/varnello/qt-windows)
set -euo pipefail

# Debian's tarball leaves out the wintab folder, hence no tablet events.
# Direct2D stays on: without it the 6.4 windows plugin does not link. JPEG is
# in for the picture-size check; GIF is not yet (see the README).
configure_flags=(
    -release -static -static-runtime -xplatform win32-g++ -qt-host-path /usr
    -nomake tests -nomake examples -no-opengl -no-dbus
    -no-feature-network -no-feature-sql -no-feature-printsupport -no-feature-concurrent
    -no-feature-xml -no-feature-vulkan -no-feature-tabletevent
    -qt-pcre -qt-zlib -qt-libpng -qt-libjpeg -qt-harfbuzz -no-freetype -no-gif
)
# Qt's configure passes this to CMake (-device-option only reaches qmake).
toolchain='set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)'

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-windres \
    dpkg-query dpkg-source cmake ninja; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: scripts/setup-deps.sh --windows installs what this script needs." >&2
        exit 1
    fi
done

qt_version="$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)"
if [ -z "$qt_version" ]; then
    echo "qt6-base-dev is not installed: the host's Qt tools are needed." >&2
    exit 1
fi
gcc_version="$(x86_64-w64-mingw32-g++-posix -dumpfullversion)"
flags_hash="$(printf '%s\n' "${configure_flags[@]}" "$toolchain" | sha256sum | cut -c1-12)"
key="qt-${qt_version//[^A-Za-z0-9.]/_}-mingw-${gcc_version}-${flags_hash}"
cache_root="${VARNELLO_QT_WINDOWS_CACHE:-$HOME/.cache/varnello/qt-windows}"
install="$cache_root/$key"

# One build at a time: a second run waits for the first, then reuses it.
mkdir -p "$cache_root"
exec {lock}>"$cache_root/$key.lock"
flock "$lock"
if [ -f "$install/.complete" ]; then
    echo "Qt for Windows: reusing $install" >&2
    echo "$install"
    exit 0
fi

started=$(date +%s)
work="$cache_root/$key.work"
log="$cache_root/$key.log"
rm -rf "$install" "$work"
mkdir -p "$work"
: >"$log"
fail() {
    echo "Qt for Windows: $1 failed; the last lines of $log:" >&2
    tail -n 60 "$log" >&2
    exit 1
}
stage() {
    echo "Qt for Windows: $1 ($(($(date +%s) - started)) s)" >&2
}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

# The source comes from the archive the host's packages come from: a deb-src
# entry beside each deb entry of the system's sources.
stage "fetching the qt6-base $qt_version source"
if ! apt-get source --print-uris "qt6-base=$qt_version" >/dev/null 2>&1; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/varnello-deb-src.sources >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
        grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' |
            "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/varnello-deb-src.list >/dev/null
    fi
    "${sudo_cmd[@]}" apt-get update >>"$log" 2>&1 || fail "apt-get update"
fi
(cd "$work" && apt-get source --download-only "qt6-base=$qt_version") >>"$log" 2>&1 ||
    fail "apt-get source"
(cd "$work" && dpkg-source --no-check -x ./*.dsc src) >>"$log" 2>&1 || fail "unpacking the source"
printf '%s\n' "$toolchain" >"$work/toolchain.cmake"

stage "configuring"
mkdir -p "$work/build"
(cd "$work/build" && "$work/src/configure" -prefix "$install" "${configure_flags[@]}" \
    -- -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >>"$log" 2>&1 ||
    fail "configure"

stage "building on $(nproc) cores"
cmake --build "$work/build" --parallel "$(nproc)" >>"$log" 2>&1 || fail "the build"

stage "installing"
cmake --install "$work/build" >>"$log" 2>&1 || fail "the install"
touch "$install/.complete"
rm -rf "$work"
stage "done"
echo "$install"
