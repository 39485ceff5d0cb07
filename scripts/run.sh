#!/usr/bin/env bash
# Set-up command (1): install what is missing, build, and start zuke on its default database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
# A new installation starts on a ready database; an existing one is never replaced.
if [ ! -e build/src/zuke1.mdb ]; then
    build/tools/zukectl init-if-missing build/src/zuke1.mdb
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "zuke is built (build/src/zuke, database build/src/zuke1.mdb), but there is no display to show it on."
    echo "Start it from a desktop session, or on a virtual display with:"
    echo "    xvfb-run -a -s '-screen 0 1280x900x24' build/src/zuke"
    exit 1
fi
exec build/src/zuke "$@"
