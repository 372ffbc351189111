#!/usr/bin/env bash
# Regenerates the test sounds in tests/media/data. Needs a C++ compiler, and sox and lame
# (Debian packages `sox` and `lame`) for the ADPCM and MP3 variants. The results are checked
# in, so builds and tests never need these tools.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../tests/media/data}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

c++ -std=c++20 -O2 -Wall -Wextra -o "$work/soundgen" "$here/soundgen.cpp"
"$work/soundgen" "$out"

# ADPCM variants of the same burst, encoded by an independent tool.
sox "$out/blip.wav" -e ima-adpcm "$out/blip_ima.wav"
sox "$out/blip.wav" -e ms-adpcm "$out/blip_ms.wav"
# The MP3 burst: 44.1 kHz stereo, constant 128 kbit/s, with the LAME tag for gapless decoding.
lame --quiet -b 128 "$out/blip_stereo44.wav" "$out/blip.mp3"
rm "$out/blip_stereo44.wav"
ls -l "$out"
