#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run. Only what is missing is
# installed, so a machine that has everything is left alone (and no network is needed).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libssl-dev nlohmann-json3-dev zlib1g-dev libminizip-dev libcurl4-openssl-dev libicu-dev
    libcairo2-dev libpango1.0-dev libfontconfig-dev libjpeg62-turbo-dev libpng-dev libsdl2-dev libexif-dev
    libsqlite3-dev libplist-dev locales
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    fonts-inter fonts-liberation2 fonts-ocr-a iso-codes
    fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
    xvfb xauth unzip libx11-dev libxfixes-dev xdotool imagemagick
    clang libclang-rt-14-dev lld
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
