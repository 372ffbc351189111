#!/usr/bin/env bash
# Sets up, builds and runs KorvexEmu with its built-in game on a 240 x 320 phone screen at
# twice its size. Arguments, when given, go to the host instead of those defaults, e.g.
# `bash tools/run.sh -canvas 176 208 -zoom 3`. Without a display the host runs headless (no
# window) and says so.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/tools/setup.sh"
cmake -S "$here" -B "$here/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_TESTS=OFF >/dev/null
cmake --build "$here/build-release" --target korvexemu
args=("$@")
[ ${#args[@]} -gt 0 ] || args=(-canvas 240 320 -zoom 2)
cd "$here/build-release/src/game"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec ./korvexemu "${args[@]}"
fi
echo "run: no display found; running headless for 600 frames." \
     "On a desktop, run $here/build-release/src/game/korvexemu to get a window."
before="$(ls Screenshots 2>/dev/null || true)"
status=0
./korvexemu -headless -frames 600 -screenshots 600 "${args[@]}" || status=$?
for shot in Screenshots/shot_*.png; do
    if [ -e "$shot" ] && ! grep -qxF "${shot#Screenshots/}" <<<"$before"; then
        echo "run: the last frame is in $PWD/$shot"
    fi
done
exit "$status"
