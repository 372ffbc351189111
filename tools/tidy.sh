#!/usr/bin/env bash
# Runs clang-tidy (configuration: .clang-tidy) over the project's own sources: every
# translation unit under src/, tests/, bench/ and fuzz/, or only the files given.
#
#   bash tools/tidy.sh [FILE...]
#
# Uses build-tidy/ (configured with clang, nothing is compiled) for compile_commands.json.
# Exits non-zero on any finding.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="$root/build-tidy"
jobs="${KX_JOBS:-2}"

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DKX_WERROR=ON \
    -DKX_TESTS=ON -DKX_BENCH=ON -DKX_FUZZ=ON >"$build/configure.log" 2>&1 ||
    {
        cat "$build/configure.log"
        echo "tidy: configure failed" >&2
        exit 1
    }

if [ $# -gt 0 ]; then
    files=()
    for f in "$@"; do
        files+=("$(cd "$(dirname "$f")" && pwd)/$(basename "$f")")
    done
else
    mapfile -t files < <(python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, sys
root = sys.argv[2]
own = tuple(f"{root}/{folder}/" for folder in ("src", "tests", "bench", "fuzz"))
for entry in json.load(open(sys.argv[1])):
    if entry["file"].startswith(own):
        print(entry["file"])
PY
    )
fi
[ ${#files[@]} -gt 0 ] || { echo "tidy: no sources"; exit 0; }
echo "tidy: checking ${#files[@]} file(s)"
# One file per clang-tidy process, $jobs at a time; findings are printed as they come.
printf '%s\0' "${files[@]}" | sort -zu |
    xargs -0 -n 1 -P "$jobs" clang-tidy -p "$build" --quiet 2>/dev/null &&
    echo "tidy: clean" ||
    {
        echo "tidy: findings above" >&2
        exit 1
    }
