#!/usr/bin/env bash
# Installs the Debian 12 packages KorvexEmu builds, runs and tests with. Needs root (or sudo).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache git
    clang libclang-rt-14-dev clang-format clang-tidy
    libsdl2-dev libgl1-mesa-dev libglu1-mesa-dev libegl1-mesa-dev libgl1-mesa-dri
    libstb-dev libfreetype-dev fonts-liberation2 fonts-dejavu-core libimgui-dev
    libfluidsynth-dev timgm6mb-soundfont libmpg123-dev
    zlib1g-dev libdeflate-dev libpng-dev
    libassimp-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all packages present"
    exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
