#!/usr/bin/env bash
# Builds the benchmarks (Release, build-bench/), runs every bench/<area>_bench.cpp executable
# with 5 repetitions and rewrites the table in docs/benchmarks.md from their JSON output.
# The repetitions of all benchmarks of an executable run interleaved in random order, so a
# minute in which the machine is slow falls on a benchmark and its baseline alike.
#
#   bash tools/bench.sh [REGEX]
#       REGEX (optional) is passed as --benchmark_filter to every executable; the table then
#       holds only what ran. Run on an otherwise idle machine: figures are wall-clock times.
#
# Raw results stay in build-bench/results/<executable>.json.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="$root/build-bench"
jobs="${KX_JOBS:-2}"
filter="${1:-}"

bash tools/setup.sh
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_WERROR=ON \
    -DKX_TESTS=OFF -DKX_BENCH=ON >"$build/build.log" 2>&1 ||
    {
        tail -n 40 "$build/build.log"
        echo "bench: configure failed" >&2
        exit 1
    }
if ! cmake --build "$build" --parallel "$jobs" >>"$build/build.log" 2>&1; then
    grep -E -A 12 'error:|FAILED:|undefined reference' "$build/build.log" | head -n 80
    echo "bench: build failed (log: build-bench/build.log)" >&2
    exit 1
fi

rm -rf "$build/results"
mkdir -p "$build/results"
results=()
for exe in "$build"/bench/kx_*_bench; do
    [ -x "$exe" ] || continue
    name="$(basename "$exe")"
    echo "bench: running $name"
    args=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
        --benchmark_report_aggregates_only=true
        --benchmark_out="$build/results/$name.json" --benchmark_out_format=json)
    [ -n "$filter" ] && args+=(--benchmark_filter="$filter")
    "$exe" "${args[@]}"
    results+=("$build/results/$name.json")
done
if [ ${#results[@]} -eq 0 ]; then
    echo "bench: no benchmark executables were built" >&2
    exit 1
fi
python3 tools/bench_table.py docs/benchmarks.md "${results[@]}"
echo "bench: docs/benchmarks.md rewritten from ${#results[@]} executable(s)"
