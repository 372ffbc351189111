#!/usr/bin/env python3
"""Runs the include-order check on small trees, each with one planted include, and expects it
to refuse the upward and sideways ones and accept the downward one."""
import pathlib
import subprocess
import sys
import tempfile

CASES = [
    # (file, include, accepted)
    ("midp/lcdui/Canvas.cpp", "host/Emulator.h", False),
    ("render2d/PNGReader.cpp", "midp/rms/RecordStore.h", False),
    ("core/Log.cpp", "render2d/Renderer2D.h", False),
    ("java/lang/String.cpp", "platform/raster/Surface.h", False),
    ("m3g/Mesh.cpp", "vendor/nokia/DirectGraphics.h", False),
    ("vendor/nokia/Sound.cpp", "m3g/Loader.h", False),
    ("host/Emulator.cpp", "game/Brennic.h", False),
    ("midp/lcdui/Canvas.cpp", "core/Log.h", True),
    ("m3g/Image2D.cpp", "midp/lcdui/Image.h", True),
    ("game/Brennic.cpp", "host/Emulator.h", True),
]


def main():
    checker = sys.argv[1]
    failures = 0
    for path, include, accepted in CASES:
        with tempfile.TemporaryDirectory() as root:
            source = pathlib.Path(root) / path
            source.parent.mkdir(parents=True)
            source.write_text(f'#include "{include}"\n')
            result = subprocess.run([sys.executable, checker, root], capture_output=True, text=True)
            if (result.returncode == 0) != accepted:
                failures += 1
                print(f"{path} including {include}: exit {result.returncode}, expected "
                      f"{'acceptance' if accepted else 'refusal'}\n{result.stdout}")
    print(f"planted includes: {len(CASES) - failures} of {len(CASES)} judged right")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
