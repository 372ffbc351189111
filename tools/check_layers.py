#!/usr/bin/env python3
"""Fails when a source file includes a folder above its own layer.

The layers, lowest first: java, platform, core, render2d, midp, then vendor and m3g (side by
side, neither includes the other), host, game. A file may include its own layer and any layer
below it; library headers (<...>) are not checked.

    tools/check_layers.py [SOURCE_ROOT]   (default: src/ beside this script)
"""
import pathlib
import re
import sys

RANK = {"java": 0, "platform": 1, "core": 2, "render2d": 3, "midp": 4,
        "vendor": 5, "m3g": 5, "host": 6, "game": 7}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def violations(root):
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        layer = path.relative_to(root).parts[0]
        if layer not in RANK:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or match.group(1) not in RANK:
                continue
            target = match.group(1)
            upward = RANK[target] > RANK[layer]
            sideways = target != layer and RANK[target] == RANK[layer]
            if upward or sideways:
                yield f"{path}:{number}: {layer}/ includes {target}/: {line.strip()}"


def main():
    default = pathlib.Path(__file__).resolve().parent.parent / "src"
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    found = list(violations(root))
    for line in found:
        print(line)
    if found:
        print(f"check_layers: {len(found)} include(s) against the layers "
              "(java < platform < core < render2d < midp < vendor, m3g < host < game)")
        return 1
    print("check_layers: every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
