#!/usr/bin/env bash
# The test command: `bash tools/test.sh` from a clone, as root on Debian 12 (or with sudo).
# Installs the packages (tools/setup.sh), checks the include order of the layers
# (tools/check_layers.py), then builds and tests in six stages, one after the other (each
# build uses both cores), and ends with a summary. Exits non-zero if any stage
# failed to configure, build or pass.
#
#   normal  build/       the default compiler, RelWithDebInfo, every CTest test including the
#                        end-to-end runs of the real executable (labels e2e and e2e-tsan)
#   asan    build-asan/  AddressSanitizer + UndefinedBehaviorSanitizer; every test except the
#                        end-to-end ones (labels matching ^e2e)
#   tsan    build-tsan/  ThreadSanitizer; every test except those labelled e2e, so the
#                        end-to-end tests labelled e2e-tsan (threads, loop, hand-over) run here too
#   fuzz    build-fuzz/  clang + libFuzzer: replays fuzz/regressions/, then runs each fuzz target
#                        for a short smoke on its seeds (tools/fuzz.sh --smoke)
#   menubar build-menubar/  the host built with its drawn menu bar attached (-DKX_MENU_BAR=ON);
#                        runs the menu bar's tests (label menubar), the host-level one included
#   midp2   build-midp2/ the complete MIDP 2.0 toolkit (-DKX_COMPLETE_MIDP=ON); builds only the
#                        host library, the scene writer, its own tests and the existing
#                        Graphics/Image/game tests
#                        (labels midp2, graphics, pictures, game; not the example) and runs those
#
# A test whose checks all passed but whose process LeakSanitizer's tracer crashed in at exit
# ("Tracer caught signal 11": a sanitizer fault in OpenGL test processes; one corpus render
# test hits it every time under CTest and never when started by hand) is run once more without
# the leak scan, which could not run anyway, and the summary says so; any other failure stands.
#
# All builds use -Wall -Wextra -Werror. Environment knobs: KX_JOBS (parallel jobs, default 2),
# KX_FUZZ_SMOKE_SECONDS (per target, default 5), KX_STAGES (e.g. "normal asan" to run a subset
# while working; the test command proper runs all six).
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${KX_JOBS:-2}"
fuzz_seconds="${KX_FUZZ_SMOKE_SECONDS:-5}"
stages="${KX_STAGES:-normal asan tsan fuzz menubar midp2}"
started=$SECONDS

say() { echo "test.sh: $*"; }
clock() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

if ! bash tools/setup.sh; then
    say "package setup failed"
    exit 1
fi

# The layers' include order is checked before anything is built: an upward include fails the run.
if ! python3 tools/check_layers.py; then
    say "an #include goes against the layers (see docs/architecture.md)"
    exit 1
fi

# Let ccache share objects between clones in different folders (a CI clone reuses what the
# last run on the same machine compiled); the compile commands still decide every hit.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
# Mesa's llvmpipe rasterizes on the calling thread: its worker threads synchronise inside the
# uninstrumented driver, where ThreadSanitizer would report races it cannot see ordered, and
# every test gets the same pixels on any number of cores.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
# Without its on-disk shader cache Mesa starts no thread of its own in a test process, so
# none is still ending while LeakSanitizer stops the process at exit (its tracer crashed on
# that once), and tests write nothing under ~/.cache.
export MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

# Sanitizer builds compile at -O1 with line tables only: reports keep file:line, builds stay fast.
sanitizer_flags=(-DCMAKE_BUILD_TYPE=Debug
    -DCMAKE_CXX_FLAGS_DEBUG=-O1\ -g1 -DCMAKE_C_FLAGS_DEBUG=-O1\ -g1)

# Newer kernels randomise mmap bases beyond what ThreadSanitizer's shadow layout accepts
# ("unexpected memory mapping"); running without address randomisation avoids that.
tsan_prefix=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
    tsan_prefix=(setarch "$(uname -m)" -R)
fi

declare -A status summary timing
ran=()

# build_stage NAME DIR CMAKE_ARGS...: configures and builds everything in DIR (only the targets
# in $stage_targets when set), log in DIR/build.log.
build_stage() {
    local name="$1" dir="$2"
    shift 2
    mkdir -p "$dir"
    say "[$name] configuring and building in ${dir#"$root"/}/"
    if ! cmake -S "$root" -B "$dir" -G Ninja -DKX_WERROR=ON -DKX_TESTS=ON "$@" >"$dir/build.log" 2>&1; then
        tail -n 40 "$dir/build.log"
        status[$name]="FAILED to configure (log: ${dir#"$root"/}/build.log)"
        return 1
    fi
    local targets=()
    [ -n "${stage_targets:-}" ] && targets=(--target $stage_targets)
    if ! cmake --build "$dir" --parallel "$jobs" "${targets[@]}" >>"$dir/build.log" 2>&1; then
        grep -E -A 12 'error:|FAILED:|undefined reference' "$dir/build.log" | head -n 80
        status[$name]="FAILED to build (log: ${dir#"$root"/}/build.log)"
        return 1
    fi
}

# True when every test a CTest log reports as failed passed its own checks and failed only
# because LeakSanitizer's stop-the-world tracer crashed while the process exited: no failed
# assertion, no sanitizer report, and one tracer crash per failed test.
only_tracer_crashes() {
    local log="$1" failed crashes
    failed="$(sed -n '/^The following tests FAILED:/,$p' "$log" | grep -cE '^\s+[0-9]+ - ')" || true
    crashes="$(grep -c 'LeakSanitizer has encountered a fatal error' "$log")" || true
    [ "$failed" -gt 0 ] && [ "$failed" -eq "$crashes" ] &&
        ! grep -qE '\[  FAILED  \]|ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error:|WARNING: ThreadSanitizer' "$log"
}

# test_stage NAME DIR [PREFIX... --] CTEST_ARGS...: runs CTest and keeps its summary line.
test_stage() {
    local name="$1" dir="$2"
    shift 2
    local prefix=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        prefix+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    say "[$name] running CTest $*"
    "${prefix[@]}" ctest --test-dir "$dir" --output-on-failure --no-tests=error \
        --parallel "$jobs" --timeout 900 "$@" 2>&1 | tee "$dir/ctest.log"
    local rc=${PIPESTATUS[0]}
    summary[$name]="$(grep -E '^[0-9]+% tests passed' "$dir/ctest.log" | tail -n 1)"
    if [ "$rc" -ne 0 ] && only_tracer_crashes "$dir/ctest.log"; then
        say "[$name] LeakSanitizer's own tracer crashed at the exit of passing tests (a" \
            "sanitizer fault, not a leak: \"Tracer caught signal 11\"); running those tests" \
            "again with every other check and without the leak scan, which could not run"
        ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" "${prefix[@]}" ctest --test-dir "$dir" \
            --output-on-failure --rerun-failed --timeout 900 2>&1 | tee "$dir/ctest-rerun.log"
        rc=${PIPESTATUS[0]}
        summary[$name]+=", then $(grep -E '^[0-9]+% tests passed' "$dir/ctest-rerun.log" |
            tail -n 1) on the rerun without the leak scan after the tracer crash"
    fi
    if [ "$rc" -ne 0 ]; then
        status[$name]="FAILED"
        return 1
    fi
    status[$name]="ok"
}

run_stage() {
    local name="$1" t0=$SECONDS
    ran+=("$name")
    case "$name" in
    normal)
        build_stage normal "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
            test_stage normal "$root/build" --
        ;;
    asan)
        build_stage asan "$root/build-asan" "${sanitizer_flags[@]}" -DKX_SANITIZE=address,undefined &&
            test_stage asan "$root/build-asan" -- -LE '^e2e'
        ;;
    tsan)
        build_stage tsan "$root/build-tsan" "${sanitizer_flags[@]}" -DKX_SANITIZE=thread &&
            test_stage tsan "$root/build-tsan" "${tsan_prefix[@]}" -- -LE '^e2e$'
        ;;
    menubar)
        stage_targets="kx_menubar_tests" build_stage menubar "$root/build-menubar" \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_MENU_BAR=ON &&
            test_stage menubar "$root/build-menubar" -- -L '^menubar$'
        ;;
    midp2)
        stage_targets="kxemu kx-m3gwrite kx_midp2_tests kx_graphics_tests kx_pictures_tests kx_game_tests" \
            build_stage midp2 "$root/build-midp2" \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_COMPLETE_MIDP=ON &&
            test_stage midp2 "$root/build-midp2" -- -L '^(midp2|graphics|pictures|game)$' -LE '^example$'
        ;;
    fuzz)
        say "[fuzz] building the fuzz targets with clang and smoke-running each for ${fuzz_seconds} s"
        mkdir -p "$root/build-fuzz"
        if KX_JOBS="$jobs" bash tools/fuzz.sh --smoke "$fuzz_seconds" 2>&1 | tee "$root/build-fuzz/smoke.log"; then
            status[fuzz]="ok"
        else
            status[fuzz]="FAILED"
        fi
        summary[fuzz]="$(grep -E '^fuzz: ' "$root/build-fuzz/smoke.log" | tail -n 1)"
        ;;
    *)
        say "unknown stage '$name' in KX_STAGES"
        status[$name]="FAILED (unknown stage)"
        ;;
    esac
    timing[$name]=$((SECONDS - t0))
}

for stage in $stages; do
    run_stage "$stage"
done

echo
echo "==================== test.sh summary ===================="
passed=0
failed=0
all_ok=1
for name in "${ran[@]}"; do
    echo "[$name] ${status[$name]:-FAILED}, $(clock "${timing[$name]}")"
    line="${summary[$name]:-}"
    [ -n "$line" ] && echo "$line"
    if [[ "$line" =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
        failed=$((failed + BASH_REMATCH[1]))
        passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
    fi
    [ "${status[$name]:-}" = "ok" ] || all_ok=0
done
echo "total wall time $(clock $((SECONDS - started)))"
if [ "$all_ok" -eq 1 ]; then
    echo "test.sh: all stages passed"
    echo "ctest: $passed passed, $failed failed"
    exit 0
fi
echo "test.sh: FAILED"
echo "ctest: $passed passed, $failed failed"
exit 1
