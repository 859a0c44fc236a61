#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the program needs to build and run, when any is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools
    libjpeg62-turbo-dev libpng-dev zlib1g-dev libgif-dev
    libexiv2-dev libturbojpeg0-dev liblcms2-dev
    libheif-dev libtiff-dev libwebp-dev qt6-image-formats-plugins
    libgtest-dev
    libgl-dev xdg-utils
    # run time: the icon theme the buttons fall back to, and Qt's SVG icon engine for it
    breeze-icon-theme libqt6svg6
    # install checks: desktop entry and AppStream validators, the Debian package tools
    desktop-file-utils appstream dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
