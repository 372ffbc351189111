#!/usr/bin/env python3
"""Writes the small models and pictures the kx-m3gwrite tool tests read.

rig.gltf: a skinned quad on two bones (Hip, Knee one unit above it), a vertex-coloured
triangle with one morph target (weight 0.25), a textured and a half-transparent material and
one animation "Wave" (knee rotation, triangle translation, morph weight). embedded.glb: one
triangle whose material's texture (checker.png) is stored inside the file. box.obj/box.mtl: a
textured cube. points.obj: nothing to draw. checker.png (4x4 opaque), flare.png (8x8
translucent), odd.png (3x5, not a texture size). Run in this folder: python3 make_test_models.py
"""
import base64
import json
import struct
import zlib


def png(width, height, pixels, alpha):
    raw = b""
    for y in range(height):
        row = pixels[y * width:(y + 1) * width]
        raw += b"\0" + b"".join(bytes(p[:4] if alpha else p[:3]) for p in row)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def floats(*values):
    return struct.pack("<%df" % len(values), *values)


class Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def add(self, data, component, count, kind, target=None, bounds=None):
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.data.extend(data)
        self.views.append(view)
        accessor = {"bufferView": len(self.views) - 1, "componentType": component,
                    "count": count, "type": kind}
        if bounds:
            accessor["min"], accessor["max"] = bounds
        self.accessors.append(accessor)
        return len(self.accessors) - 1


FLOAT, USHORT, UBYTE = 5126, 5123, 5121
VERTICES, INDICES = 34962, 34963


def rig():
    b = Buffer()
    body = {
        "POSITION": b.add(floats(-0.5, 0, 0, 0.5, 0, 0, -0.5, 2, 0, 0.5, 2, 0), FLOAT, 4, "VEC3",
                          VERTICES, ([-0.5, 0, 0], [0.5, 2, 0])),
        "NORMAL": b.add(floats(*(0, 0, 1) * 4), FLOAT, 4, "VEC3", VERTICES),
        "TEXCOORD_0": b.add(floats(0, 1, 1, 1, 0, 0, 1, 0), FLOAT, 4, "VEC2", VERTICES),
        "JOINTS_0": b.add(bytes([0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0]), UBYTE, 4,
                          "VEC4", VERTICES),
        "WEIGHTS_0": b.add(floats(1, 0, 0, 0, 1, 0, 0, 0, 0.5, 0.5, 0, 0, 1, 0, 0, 0), FLOAT, 4,
                           "VEC4", VERTICES),
    }
    body_indices = b.add(struct.pack("<6H", 0, 1, 2, 2, 1, 3), USHORT, 6, "SCALAR", INDICES)
    blob = {
        "POSITION": b.add(floats(0, 0, 0, 1, 0, 0, 0, 1, 0), FLOAT, 3, "VEC3", VERTICES,
                          ([0, 0, 0], [1, 1, 0])),
        "NORMAL": b.add(floats(*(0, 0, 1) * 3), FLOAT, 3, "VEC3", VERTICES),
        "COLOR_0": b.add(floats(1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0.5), FLOAT, 3, "VEC4", VERTICES),
    }
    blob_target = b.add(floats(0, 0, 0, 0, 0, 0, 0, 0, 1), FLOAT, 3, "VEC3", VERTICES,
                        ([0, 0, 0], [0, 0, 1]))
    blob_indices = b.add(struct.pack("<3H", 0, 1, 2), USHORT, 3, "SCALAR", INDICES)
    inverse_binds = b.add(floats(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                                 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1),
                          FLOAT, 2, "MAT4")
    two_times = b.add(floats(0, 1), FLOAT, 2, "SCALAR", None, ([0], [1]))
    rotations = b.add(floats(0, 0, 0, 1, 0, 0, 0.7071068, 0.7071068), FLOAT, 2, "VEC4")
    three_times = b.add(floats(0, 0.5, 1), FLOAT, 3, "SCALAR", None, ([0], [1]))
    moves = b.add(floats(2, 0, 0, 2, 1, 0, 2, 0, 0), FLOAT, 3, "VEC3")
    weights = b.add(floats(0, 1), FLOAT, 2, "SCALAR")
    return {
        "asset": {"version": "2.0", "generator": "KorvexEmu test data"},
        "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [
            {"name": "Rig", "children": [1, 3, 4]},
            {"name": "Hip", "children": [2]},
            {"name": "Knee", "translation": [0, 1, 0]},
            {"name": "Body", "mesh": 0, "skin": 0},
            {"name": "Blob", "mesh": 1, "translation": [2, 0, 0]},
        ],
        "skins": [{"joints": [1, 2], "inverseBindMatrices": inverse_binds}],
        "meshes": [
            {"name": "BodyMesh", "primitives": [
                {"attributes": body, "indices": body_indices, "material": 0}]},
            {"name": "BlobMesh", "weights": [0.25], "primitives": [
                {"attributes": blob, "indices": blob_indices, "material": 1,
                 "targets": [{"POSITION": blob_target}]}]},
        ],
        "materials": [
            {"name": "Skin", "pbrMetallicRoughness": {"baseColorFactor": [0.8, 0.6, 0.4, 1],
                                                      "baseColorTexture": {"index": 0}}},
            {"name": "Red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 0.5]}},
        ],
        "textures": [{"source": 0}], "images": [{"uri": "checker.png"}],
        "animations": [{"name": "Wave", "samplers": [
            {"input": two_times, "output": rotations, "interpolation": "LINEAR"},
            {"input": three_times, "output": moves, "interpolation": "LINEAR"},
            {"input": two_times, "output": weights, "interpolation": "LINEAR"},
        ], "channels": [
            {"sampler": 0, "target": {"node": 2, "path": "rotation"}},
            {"sampler": 1, "target": {"node": 4, "path": "translation"}},
            {"sampler": 2, "target": {"node": 4, "path": "weights"}},
        ]}],
        "buffers": [{"byteLength": len(b.data), "uri": "data:application/octet-stream;base64," +
                     base64.b64encode(bytes(b.data)).decode()}],
        "bufferViews": b.views, "accessors": b.accessors,
    }


def embedded_glb(picture):
    b = Buffer()
    position = b.add(floats(0, 0, 0, 1, 0, 0, 0, 1, 0), FLOAT, 3, "VEC3", VERTICES,
                     ([0, 0, 0], [1, 1, 0]))
    uv = b.add(floats(0, 0, 1, 0, 0, 1), FLOAT, 3, "VEC2", VERTICES)
    b.add(picture, UBYTE, len(picture), "SCALAR")
    b.accessors.pop()  # the picture is a buffer view only
    document = {
        "asset": {"version": "2.0", "generator": "KorvexEmu test data"},
        "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Tile", "mesh": 0}],
        "meshes": [{"name": "TileMesh", "primitives": [
            {"attributes": {"POSITION": position, "TEXCOORD_0": uv}, "material": 0}]}],
        "materials": [{"name": "Painted",
                       "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
        "textures": [{"source": 0}],
        "images": [{"bufferView": len(b.views) - 1, "mimeType": "image/png"}],
        "buffers": [{"byteLength": len(b.data)}],
        "bufferViews": b.views, "accessors": b.accessors,
    }
    text = json.dumps(document).encode()
    text += b" " * (-len(text) % 4)
    binary = bytes(b.data) + b"\0" * (-len(b.data) % 4)
    return (struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + 8 + len(binary)) +
            struct.pack("<II", len(text), 0x4E4F534A) + text +
            struct.pack("<II", len(binary), 0x004E4942) + binary)


BOX_OBJ = """# a unit cube with one textured material
mtllib box.mtl
o Box
v -1 -1 -1
v 1 -1 -1
v 1 1 -1
v -1 1 -1
v -1 -1 1
v 1 -1 1
v 1 1 1
v -1 1 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
vn 0 0 -1
vn 1 0 0
vn -1 0 0
vn 0 1 0
vn 0 -1 0
usemtl Crate
f 5/1/1 6/2/1 7/3/1 8/4/1
f 2/1/2 1/2/2 4/3/2 3/4/2
f 6/1/3 2/2/3 3/3/3 7/4/3
f 1/1/4 5/2/4 8/3/4 4/4/4
f 8/1/5 7/2/5 3/3/5 4/4/5
f 1/1/6 2/2/6 6/3/6 5/4/6
"""

BOX_MTL = """newmtl Crate
Kd 0.5 0.25 1.0
Ks 0.2 0.2 0.2
Ns 200
map_Kd checker.png
"""

POINTS_OBJ = """# vertices and a line, no faces: nothing to draw
v 0 0 0
v 1 0 0
l 1 2
"""


def main():
    checker = [(255, 255, 255, 255) if (x + y) % 2 == 0 else (0, 0, 255, 255)
               for y in range(4) for x in range(4)]
    flare = [(255, 200, 0, (x * 60) % 256) for y in range(8) for x in range(8)]
    files = {
        "checker.png": png(4, 4, checker, False),
        "flare.png": png(8, 8, flare, True),
        "odd.png": png(3, 5, [(1, 2, 3, 255)] * 15, False),
        "rig.gltf": json.dumps(rig(), indent=1).encode(),
        "embedded.glb": embedded_glb(png(4, 4, checker, False)),
        "box.obj": BOX_OBJ.encode(),
        "box.mtl": BOX_MTL.encode(),
        "points.obj": POINTS_OBJ.encode(),
    }
    for name, data in files.items():
        with open(name, "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
