#!/usr/bin/env bash
# Set-up command (2): install what is missing, build, and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
# The shape checks run first: they take a second and say exactly which file to fix.
bash scripts/check_format.sh
python3 scripts/check_includes.py
bash scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
