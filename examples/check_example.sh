#!/usr/bin/env bash
# Builds the example MIDlet outside the host's tree against the installed host, as a porter
# would, and runs it headless twice: it must start, draw its frames, end with status 0 and
# find its launch count kept in rms.dat the second time.
#   examples/check_example.sh HOST_BUILD_DIR WORK_DIR [extra cmake arguments for the example]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
host_build="$1"
work="$2"
shift 2
rm -rf "$work"
mkdir -p "$work/run"
cmake --install "$host_build" --prefix "$work/prefix" > "$work/install.log"
cmake -S "$here/hello_reef" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" "$@" \
    > "$work/configure.log"
cmake --build "$work/build" > "$work/build.log"
cp -r "$work/build/KorvexEmuFonts" "$work/run/"
for launch in 1 2; do
    (cd "$work/run" && "$work/build/hello_reef" -headless -canvas 176 208 -frames 20) \
        > "$work/run/out$launch.txt" 2> "$work/run/err$launch.txt" || {
        echo "check_example: run $launch ended with status $?" >&2
        cat "$work/run/err$launch.txt" >&2
        exit 1
    }
    if ! grep -qx "Hello Reef: launch $launch" "$work/run/out$launch.txt"; then
        echo "check_example: run $launch did not report launch $launch:" >&2
        cat "$work/run/out$launch.txt" >&2
        exit 1
    fi
done
echo "check_example: Hello Reef built against the installed host and ran twice"
