#!/usr/bin/env bash
# Rebuilds the Quarnel scene from source: the models and the scene description that
# make_scene.py writes, turned into src/game/res/quarnel/scene.m3g by the M3G writer tool.
#   bash tools/quarnelgen/regenerate.sh [BUILD_DIR]     (default: build)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$here/build}"
cmake --build "$build" --target kx-m3gwrite
python3 "$here/tools/quarnelgen/make_scene.py" "$here/tools/quarnelgen/scene"
"$build/tools/m3gwrite/kx-m3gwrite" "$here/tools/quarnelgen/scene/quarnel.json" \
    -o "$here/src/game/res/quarnel/scene.m3g"
