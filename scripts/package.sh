#!/usr/bin/env bash
# Builds the Debian package (zuke_VERSION_ARCH.deb) from a fresh clone of this repository's committed HEAD in a
# temporary folder, so nothing of a working tree (its build, a database, uncommitted changes) gets in.
# Usage: scripts/package.sh [OUTDIR]     the package lands in OUTDIR (default: the current folder)
# JOBS=N sets the build's parallel jobs (default: all cores).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-.}")"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

commit="$(git -C "$repo" rev-parse HEAD)"
git clone -q --no-checkout "$repo" "$work/zuke"
git -C "$work/zuke" checkout -q --detach "$commit"
echo "Packaging $commit in $work"

# Build tools and libraries, only those missing.
bash "$work/zuke/scripts/setup.sh"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # Paths inside the temporary folder count as relative, so the next run's build hits the cache.
    export CCACHE_BASEDIR="$work"
fi
cmake -S "$work/zuke" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DZUKE_BUILD_TESTS=OFF -DZUKE_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$work/build" --target zuke zukectl -j"${JOBS:-$(nproc)}"
(cd "$work/build" && cpack -G DEB)
deb="$(cd "$work/build" && ls zuke_*.deb)"
cp "$work/build/$deb" "$out/"
dpkg-deb --field "$out/$deb"
dpkg-deb --contents "$out/$deb"
echo "$out/$deb"
