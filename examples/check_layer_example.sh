#!/usr/bin/env bash
# Builds the Layer Reef example outside the host's tree against a host built with the complete
# MIDP 2.0 toolkit (-DKX_COMPLETE_MIDP=ON), plays it headless from its input script and checks
# the screenshots it takes at the start and after the swim.
#   examples/check_layer_example.sh HOST_BUILD_DIR WORK_DIR [extra cmake arguments for the example]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
host_build="$1"
work="$2"
shift 2
rm -rf "$work"
mkdir -p "$work/run"
cmake --install "$host_build" --prefix "$work/prefix" > "$work/install.log"
cmake -S "$here/layer_reef" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" "$@" \
    > "$work/configure.log"
cmake --build "$work/build" > "$work/build.log" || {
    echo "check_layer_example: the example did not build:" >&2
    tail -n 30 "$work/build.log" >&2
    exit 1
}
cp -r "$work/build/KorvexEmuFonts" "$work/run/"
(cd "$work/run" && "$work/build/layer_reef" -headless -canvas 176 208 \
    -input "$here/layer_reef/play.txt" -screenshots 5,250 -frames 260) \
    > "$work/run/out.txt" 2> "$work/run/err.txt" || {
    echo "check_layer_example: the run ended with status $?" >&2
    cat "$work/run/err.txt" >&2
    exit 1
}
if ! grep -qx "Layer Reef: pearl found" "$work/run/out.txt"; then
    echo "check_layer_example: the diver never found the pearl:" >&2
    cat "$work/run/out.txt" >&2
    exit 1
fi
python3 "$here/layer_reef/check_shots.py" "$work/run/Screenshots/shot_00.png" \
    "$work/run/Screenshots/shot_01.png"
echo "check_layer_example: Layer Reef built against the installed host, played and checked"
