#!/usr/bin/env bash
# Installs the Debian packages zuke needs, only those that are missing. Pass "test" for the test tools too.
set -euo pipefail
# Debian's qt6-charts-dev leaves out the OpenGL development files its CMake package looks for.
packages=(build-essential cmake pkg-config qt6-base-dev qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev
          libsqlcipher-dev sqlcipher fonts-wqy-microhei qt6-translations-l10n libgl-dev libbenchmark-dev
          python3)
if [ "${1:-}" = "test" ]; then
    packages+=(xvfb xauth poppler-utils clang-format)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
