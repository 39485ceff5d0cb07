#!/usr/bin/env bash
# Takes every picture of the user manual (docs/manual/images) from the program's real windows on the sample
# database, on a virtual display: Qt's offscreen platform, or Xvfb with XVFB=1.
# Usage: scripts/manual_screenshots.sh [OUTDIR]     (default: docs/manual/images)
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-docs/manual/images}")"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build --target zuke_manual_shots -j"${JOBS:-$(nproc)}"
mkdir -p "$out"
# The pictures are the windows as a landlord sees them: Chinese texts in the program's font.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
if [ "${XVFB:-0}" = 1 ]; then
    xvfb-run -a -s '-screen 0 1366x768x24' build/tests/app/zuke_manual_shots "$out"
else
    QT_QPA_PLATFORM=offscreen build/tests/app/zuke_manual_shots "$out"
fi
