#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer, build-fuzz/)
# and runs them.
#
#   bash tools/fuzz.sh SECONDS [TARGET...]
#       Fuzzes each target (all of them by default; names like kx_png_fuzz or png) for SECONDS.
#       The corpus grows in build-fuzz/corpus/<target>/ and is kept between runs. A crashing,
#       leaking, hanging or memory-hungry input is saved in fuzz/regressions/<target>/: fix the
#       fault, then commit the input so the test command replays it from then on.
#   bash tools/fuzz.sh --smoke SECONDS
#       What the test command runs: replays every saved regression input, then fuzzes each
#       target for SECONDS on a throwaway corpus; findings go to build-fuzz/findings/<target>/.
#
# Seeds come from fuzz/<name>_fuzz.seeds (folders or files relative to the repository root, one
# per line, e.g. ../shared/corpus/pngsuite); missing ones are skipped with a message.
# Exits non-zero if any target failed to build, any regression input still fails, or fuzzing
# found a fault.
set -uo pipefail

usage() {
    echo "usage: bash tools/fuzz.sh [--smoke] SECONDS [TARGET...]" >&2
    exit 2
}

smoke=0
if [ "${1:-}" = "--smoke" ]; then
    smoke=1
    shift
fi
[ $# -ge 1 ] || usage
seconds="$1"
shift
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || usage

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
jobs="${KX_JOBS:-2}"

log() { echo "fuzz: $*"; }

all_targets=()
for source in "$root"/fuzz/*_fuzz.cpp; do
    [ -e "$source" ] || continue
    all_targets+=("kx_$(basename "$source" .cpp)")
done
if [ ${#all_targets[@]} -eq 0 ]; then
    log "no fuzz targets yet (fuzz/*_fuzz.cpp); nothing to do"
    exit 0
fi

targets=()
if [ $# -eq 0 ]; then
    targets=("${all_targets[@]}")
else
    for wanted in "$@"; do
        name="$wanted"
        [[ "$name" == kx_* ]] || name="kx_${name}"
        [[ "$name" == *_fuzz ]] || name="${name}_fuzz"
        if [ ! -e "$root/fuzz/${name#kx_}.cpp" ]; then
            log "unknown target '$wanted' (have: ${all_targets[*]})"
            exit 2
        fi
        targets+=("$name")
    done
fi

# Sanitizer builds compile at -O1 with line tables only: stack traces keep file:line and the
# build stays fast.
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" \
    -DKX_WERROR=ON -DKX_TESTS=OFF -DKX_FUZZ=ON -DKX_SANITIZE=address,undefined >"$build/configure.log" 2>&1 ||
    {
        cat "$build/configure.log"
        log "configure failed"
        exit 1
    }
rm -f "$build/configure.log"
log "building ${targets[*]} in ${build#"$root"/}/"
if ! cmake --build "$build" --parallel "$jobs" --target "${targets[@]}" >"$build/build.log" 2>&1; then
    grep -E -A 12 'error:|FAILED:|undefined reference' "$build/build.log" | head -n 80
    log "build failed (log: ${build#"$root"/}/build.log)"
    exit 1
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
common=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
mkdir -p "$build/logs"
failed=()

# Prints the seed folders/files listed for a target, one per line, as absolute paths.
seeds_of() {
    local list="$root/fuzz/${1#kx_}.seeds" line path
    [ -f "$list" ] || return 0
    while IFS= read -r line || [ -n "$line" ]; do
        line="${line%%#*}"
        line="$(echo "$line" | xargs)"
        [ -n "$line" ] || continue
        path="$root/$line"
        if [ -e "$path" ]; then
            (cd "$path" 2>/dev/null && pwd) || echo "$path"
        else
            echo "fuzz: $1: seed path '$line' not found, skipped" >&2
        fi
    done <"$list"
}

# Replays the saved inputs of a target once each; they must all pass now.
replay_regressions() {
    local target="$1" dir="$root/fuzz/regressions/$1"
    local inputs=()
    [ -d "$dir" ] && mapfile -t inputs < <(find "$dir" -type f ! -name '.*' | sort)
    [ ${#inputs[@]} -gt 0 ] || return 0
    if "$build/fuzz/$target" "${common[@]}" "${inputs[@]}" >"$build/logs/$target.replay.log" 2>&1; then
        log "$target: ${#inputs[@]} regression input(s) replayed, all pass"
    else
        tail -n 60 "$build/logs/$target.replay.log"
        log "$target: a regression input in fuzz/regressions/$target/ fails again" \
            "(full log: ${build#"$root"/}/logs/$target.replay.log)"
        failed+=("$target (regression)")
    fi
}

run_target() {
    local target="$1" corpus artifacts
    local seeds=()
    mapfile -t seeds < <(seeds_of "$target")
    if [ "$smoke" -eq 1 ]; then
        corpus="$build/smoke/$target"
        artifacts="$build/findings/$target"
        rm -rf "$corpus"
    else
        corpus="$build/corpus/$target"
        artifacts="$root/fuzz/regressions/$target"
    fi
    mkdir -p "$corpus" "$artifacts"
    local logfile="$build/logs/$target.log"
    log "$target: fuzzing for ${seconds} s (${#seeds[@]} seed source(s))"
    if "$build/fuzz/$target" "${common[@]}" -max_total_time="$seconds" \
        -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" >"$logfile" 2>&1; then
        log "$target: ok; $(grep -E '^(Done|#[0-9]+.*DONE)' "$logfile" | tail -n 1)"
    else
        tail -n 60 "$logfile"
        log "$target: FOUND A FAULT; input saved in ${artifacts#"$root"/}/ (full log: ${logfile#"$root"/})"
        [ "$smoke" -eq 1 ] || log "$target: fix the fault, then commit that input as a regression fixture"
        failed+=("$target")
    fi
    [ "$smoke" -eq 1 ] && rm -rf "$corpus"
    return 0
}

for target in "${targets[@]}"; do
    replay_regressions "$target"
    run_target "$target"
done

if [ ${#failed[@]} -gt 0 ]; then
    log "FAILED: ${failed[*]}"
    exit 1
fi
log "${#targets[@]} target(s) ran ${seconds} s each without a fault"
