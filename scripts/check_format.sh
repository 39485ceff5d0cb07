#!/usr/bin/env bash
# Fails when a .cpp or .h file tracked by git differs from what clang-format (the repository's .clang-format) makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "Some files are not clang-formatted; run: clang-format -i FILE" >&2
    exit 1
fi
echo "Every source file is clang-formatted."
