#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing on Linux
# need, only those that are missing, so a second run takes no time. On other
# systems it says what to install.
#   --windows  also the toolchain that builds and tests the Windows program
#              (scripts/test-windows.sh and CI only)
#   --fuzz     also clang and its libFuzzer runtime (scripts/fuzz.sh and CI)
set -euo pipefail

packages=(
    cmake g++ make pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libfontconfig-dev
    qt6-image-formats-plugins libheif-dev libturbojpeg0-dev
    libreoffice-impress libreoffice-dev python3-uno
    fonts-liberation
    xvfb xauth x11-utils imagemagick dbus-daemon
    appstream desktop-file-utils dpkg-dev file
)
windows_packages=(
    g++-mingw-w64-x86-64-posix wine wine64 ninja-build unzip
)
fuzz_packages=(
    clang libclang-rt-dev
)
for option in "$@"; do
    case "$option" in
        --windows) packages+=("${windows_packages[@]}") ;;
        --fuzz) packages+=("${fuzz_packages[@]}") ;;
        *)
            echo "usage: $0 [--windows] [--fuzz]" >&2
            exit 2
            ;;
    esac
done

# Elsewhere nothing is installed for you: say what is needed, check the tools
# that can be checked, and stop only when the build itself cannot run.
if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    missing_tools=()
    for tool in cmake c++ clang-format Xvfb convert; do
        command -v "$tool" >/dev/null || missing_tools+=("$tool")
    done
    cat >&2 <<EOF
Not a Debian-based system (no dpkg-query or apt-get): nothing is installed
automatically. With your system's package manager, install:
  to build:   CMake 3.21 or newer, a C++17 compiler, Qt 6 (Core, Gui, Widgets,
              Test) with its development files, clang-format
  the office: LibreOffice with Impress and its SDK (cppumaker, the C++ UNO
              headers and libraries), python3 with UNO for the benchmark.
              Its folder is given with -DVARNELLO_LIBREOFFICE_DIR=<folder>
              (default /usr/lib/libreoffice); -DVARNELLO_IMPRESS=OFF builds
              without it, leaving out the office backend and its tests
  to test:    Xvfb, xauth, ImageMagick, the Liberation fonts
  HEIC:       libheif with its development files (optional)
  fuzzing:    clang with its libFuzzer runtime, for scripts/fuzz.sh
  Windows:    for scripts/test-windows.sh, mingw-w64 (posix threads) and Wine
EOF
    if [ ${#missing_tools[@]} -gt 0 ]; then
        echo "Not found on the PATH: ${missing_tools[*]}" >&2
    fi
    if ! command -v cmake >/dev/null || ! command -v c++ >/dev/null; then
        exit 1
    fi
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
