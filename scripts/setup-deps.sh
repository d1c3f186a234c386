#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# only those that are missing, so a second run takes no time.
set -euo pipefail

packages=(
    cmake g++ make pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-image-formats-plugins
    libreoffice-impress libreoffice-dev python3-uno
    fonts-liberation
    xvfb xauth x11-utils imagemagick
    appstream desktop-file-utils dpkg-dev file
    g++-mingw-w64-x86-64-posix wine wine64
)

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
