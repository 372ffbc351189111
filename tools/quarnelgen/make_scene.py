#!/usr/bin/env python3
"""Builds the source models of the Quarnel showcase scene and its scene description.

Everything is made here from simple shapes, a fixed pseudo-random sequence and procedural
textures, so the scene is the project's own and every run writes the same bytes:
    reef.gltf      the sand floor and two rocks, textured (sand.png, rock.png)
    creature.gltf  an eel skinned to a chain of four bones, with the animation "Swim"
    jelly.gltf     a jellyfish dome with one morph target, with the animation "Pulse"
                   (its weight and the dome's bobbing)
    bubble.png     the picture of the bubble sprites
    quarnel.json   the scene description for kx-m3gwrite: world, camera, lights,
                   background, fog, the three models, the sprites, controllers, user IDs
glTF files carry their buffers inline (base64); their textures are the PNG files beside them.
Usage (from the repository root):
    python3 tools/quarnelgen/make_scene.py tools/quarnelgen/scene
tools/quarnelgen/regenerate.sh runs it and turns its output into the packaged scene file
src/game/res/quarnel/scene.m3g with the M3G writer tool.
"""
import base64
import json
import math
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "artgen"))
from make_art import Rng, write_png  # noqa: E402  (the game's own PNG writer and sequence)

# User IDs the MIDlet finds objects by (src/game/quarnel/SceneIds.h has the first two).
WORLD_ID = 1
CAMERA_ID = 2
AMBIENT_ID = 3
SUN_ID = 4
BACKGROUND_ID = 5
REEF_ID = 10
CREATURE_ID = 20
CREATURE_MESH_ID = 21
JELLY_ID = 30
JELLY_MESH_ID = 31
SPRITE_IDS = (40, 41, 42)
SWIM_CONTROLLER_ID = 50
PULSE_CONTROLLER_ID = 51

# Colours the tests of the MIDlet look for on the screen: a bright orange eel and a pink
# jellyfish over pale sand and a dark blue-green sea.
EEL_COLOUR = (1.0, 0.42, 0.08, 1.0)
JELLY_COLOUR = (0.95, 0.30, 0.85, 1.0)
SEA_RGB = "0B3350"

FLOAT = 5126
UNSIGNED_SHORT = 5123
ARRAY_BUFFER = 34962
ELEMENT_ARRAY_BUFFER = 34963
TRIANGLES = 4
REPEAT = 10497
LINEAR = 9729
NEAREST = 9728


# ---- Small vector helpers ------------------------------------------------------------------

def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def normalised(v):
    length = math.sqrt(dot(v, v)) or 1.0
    return tuple(x / length for x in v)


def quaternion_about(axis, degrees):
    """(x, y, z, w) of a rotation by degrees about a unit axis, as glTF stores it."""
    half = math.radians(degrees) / 2
    s = math.sin(half)
    # Adding 0.0 turns -0.0 into 0.0: scene files have no negative zero.
    return tuple(v + 0.0 for v in (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(half)))


# ---- Meshes --------------------------------------------------------------------------------

class Mesh:
    """Vertices (position, normal, optional uv) and triangles, wound counter-clockwise as
    seen from the side the normals point to."""

    def __init__(self):
        self.positions = []
        self.normals = []
        self.uvs = []
        self.triangles = []

    def add(self, position, normal, uv=None):
        self.positions.append(tuple(position))
        self.normals.append(normalised(normal))
        if uv is not None:
            self.uvs.append(tuple(uv))
        return len(self.positions) - 1

    def face(self, a, b, c):
        """Adds triangle a, b, c, turned to face the way its corners' normals point."""
        pa, pb, pc = self.positions[a], self.positions[b], self.positions[c]
        facing = cross(sub(pb, pa), sub(pc, pa))
        outward = tuple(sum(n) for n in zip(self.normals[a], self.normals[b], self.normals[c]))
        if dot(facing, facing) < 1e-12:
            return
        self.triangles.append((a, b, c) if dot(facing, outward) >= 0 else (a, c, b))

    def grid(self, rows, columns):
        """Two triangles per cell of a rows x columns grid of vertices added row by row."""
        for r in range(rows - 1):
            for c in range(columns - 1):
                i = r * columns + c
                self.face(i, i + 1, i + columns)
                self.face(i + 1, i + columns + 1, i + columns)


def floor_mesh(rng):
    """A 12 x 12 sand floor with gentle dunes; the sand texture repeats every 3 units."""
    mesh = Mesh()
    size = 13
    heights = [[0.12 * math.sin(0.9 * c) * math.cos(0.7 * r) + rng.between(-0.04, 0.04)
                for c in range(size)] for r in range(size)]
    for r in range(size):
        for c in range(size):
            x, z = -6 + c, -6 + r
            left = heights[r][max(c - 1, 0)]
            right = heights[r][min(c + 1, size - 1)]
            back = heights[max(r - 1, 0)][c]
            front = heights[min(r + 1, size - 1)][c]
            normal = (left - right, 2.0, back - front)
            mesh.add((x, heights[r][c], z), normal, (x / 3.0, z / 3.0))
    mesh.grid(size, size)
    return mesh


def rock_mesh(rng):
    """A lumpy boulder: a sphere whose radius wanders, flattened where it sits."""
    mesh = Mesh()
    rings, segments = 9, 12
    bumps = [[rng.between(0.82, 1.12) for _ in range(segments)] for _ in range(rings + 1)]
    for r in range(rings + 1):
        latitude = math.pi * r / rings
        for s in range(segments + 1):
            longitude = 2 * math.pi * s / segments
            radius = bumps[r][s % segments] if 0 < r < rings else 1.0
            direction = (math.sin(latitude) * math.cos(longitude), math.cos(latitude),
                         math.sin(latitude) * math.sin(longitude))
            position = (direction[0] * radius, max(direction[1] * radius * 0.75, -0.3),
                        direction[2] * radius)
            mesh.add(position, direction, (2.0 * s / segments, 1.5 * r / rings))
    mesh.grid(rings + 1, segments + 1)
    return mesh


# The eel's bones lie along -x from its head; each joint is the next one unit along.
EEL_JOINTS = (1.5, 0.5, -0.5, -1.5)


def eel_mesh():
    """A tapered tube from the head (+x) to the tail (-x), oval in section, with the weights
    of the two joints nearest each ring."""
    mesh = Mesh()
    mesh.joints, mesh.weights = [], []
    rings, sides = 16, 10
    head, tail = 1.75, -1.85
    for r in range(rings + 1):
        t = r / rings
        x = head + (tail - head) * t
        # Round at the head, widest a third of the way along, narrowing to the tail.
        girth = math.sin(math.pi * min(t * 1.5, 0.5)) * (1 - 0.8 * max(t - 0.33, 0) / 0.67)
        girth = max(girth, 0.08)
        for s in range(sides + 1):
            angle = 2 * math.pi * s / sides
            y, z = 0.34 * girth * math.cos(angle), 0.22 * girth * math.sin(angle)
            mesh.add((x, y, z), (0.0, math.cos(angle) / 0.34, math.sin(angle) / 0.22))
            mesh.joints.append(joints_of(x))
            mesh.weights.append(weights_of(x))
    mesh.grid(rings + 1, sides + 1)
    return mesh


def segment_of(x):
    """The joint index k and the share t of the way from joint k to joint k + 1."""
    if x >= EEL_JOINTS[0]:
        return 0, 0.0
    for k in range(len(EEL_JOINTS) - 1):
        if x >= EEL_JOINTS[k + 1]:
            return k, (EEL_JOINTS[k] - x) / (EEL_JOINTS[k] - EEL_JOINTS[k + 1])
    return len(EEL_JOINTS) - 2, 1.0


def joints_of(x):
    k, _ = segment_of(x)
    return (k, k + 1, 0, 0)


def weights_of(x):
    _, t = segment_of(x)
    return (1.0 - t, t, 0.0, 0.0)


def jelly_mesh():
    """A dome with a flared rim, open below (drawn from both sides), and the morph target
    "Squeeze" that makes it flatter and wider."""
    mesh = Mesh()
    rings, segments = 7, 16
    mesh.squeeze = []
    for r in range(rings + 1):
        latitude = (math.pi / 2) * 1.15 * r / rings
        for s in range(segments + 1):
            longitude = 2 * math.pi * s / segments
            direction = (math.sin(latitude) * math.cos(longitude), math.cos(latitude),
                         math.sin(latitude) * math.sin(longitude))
            position = (0.6 * direction[0], 0.55 * direction[1], 0.6 * direction[2])
            mesh.add(position, direction)
            mesh.squeeze.append((0.25 * position[0], -0.3 * position[1], 0.25 * position[2]))
    mesh.grid(rings + 1, segments + 1)
    return mesh


# ---- Textures ------------------------------------------------------------------------------

def speckled(size, base, spread, rng, spots):
    """A square picture of base colour with noise and darker and lighter spots."""
    img = [[tuple(max(0, min(255, int(channel + rng.between(-spread, spread))))
                  for channel in base) + (255,) for _ in range(size)] for _ in range(size)]
    for _ in range(spots):
        cx, cy = int(rng.between(0, size)), int(rng.between(0, size))
        shade = rng.between(-40, 30)
        for dy in range(-2, 3):
            for dx in range(-2, 3):
                if dx * dx + dy * dy <= 4:
                    x, y = (cx + dx) % size, (cy + dy) % size
                    r, g, b, a = img[y][x]
                    img[y][x] = tuple(max(0, min(255, int(v + shade))) for v in (r, g, b)) + (a,)
    return img


def bubble(size=32):
    """A clear bubble: a pale rim and a bright glint, see-through in the middle."""
    img = []
    centre = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - centre, y - centre) / (size / 2)
            glint = math.hypot(x - size * 0.33, y - size * 0.3) / (size / 2)
            if d > 1.0:
                row.append((0, 0, 0, 0))
            elif glint < 0.18:
                row.append((255, 255, 255, 240))
            else:
                alpha = int(40 + 190 * max(d - 0.6, 0) / 0.4)
                row.append((200, 240, 255, alpha))
        img.append(row)
    return img


# ---- glTF writing --------------------------------------------------------------------------

class Gltf:
    """One glTF 2.0 document with one inline buffer."""

    def __init__(self):
        self.doc = {"asset": {"version": "2.0", "generator": "quarnelgen"},
                    "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [],
                    "materials": [], "accessors": [], "bufferViews": []}
        self.data = bytearray()

    def accessor(self, values, kind, component=FLOAT, target=None, bounds=False):
        """Appends values (tuples of the kind's width, or numbers) and returns the index."""
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        rows = [v if isinstance(v, (tuple, list)) else (v,) for v in values]
        code = "f" if component == FLOAT else "H"
        while len(self.data) % 4:
            self.data.append(0)
        offset = len(self.data)
        for row in rows:
            assert len(row) == width
            self.data += struct.pack("<%d%s" % (width, code), *row)
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(self.data) - offset}
        if target is not None:
            view["target"] = target
        self.doc["bufferViews"].append(view)
        accessor = {"bufferView": len(self.doc["bufferViews"]) - 1, "componentType": component,
                    "count": len(rows), "type": kind}
        if bounds:
            accessor["min"] = [min(r[i] for r in rows) for i in range(width)]
            accessor["max"] = [max(r[i] for r in rows) for i in range(width)]
        self.doc["accessors"].append(accessor)
        return len(self.doc["accessors"]) - 1

    def material(self, name, colour, texture=None):
        pbr = {"baseColorFactor": list(colour), "metallicFactor": 0.0, "roughnessFactor": 1.0}
        if texture is not None:
            self.doc.setdefault("samplers", [{"magFilter": LINEAR, "minFilter": LINEAR,
                                              "wrapS": REPEAT, "wrapT": REPEAT}])
            self.doc.setdefault("images", []).append({"uri": texture})
            self.doc.setdefault("textures", []).append(
                {"sampler": 0, "source": len(self.doc["images"]) - 1})
            pbr["baseColorTexture"] = {"index": len(self.doc["textures"]) - 1}
        self.doc["materials"].append({"name": name, "pbrMetallicRoughness": pbr})
        return len(self.doc["materials"]) - 1

    def mesh(self, name, mesh, material, skinned=False, targets=()):
        attributes = {
            "POSITION": self.accessor(mesh.positions, "VEC3", target=ARRAY_BUFFER, bounds=True),
            "NORMAL": self.accessor(mesh.normals, "VEC3", target=ARRAY_BUFFER),
        }
        if mesh.uvs:
            attributes["TEXCOORD_0"] = self.accessor(mesh.uvs, "VEC2", target=ARRAY_BUFFER)
        if skinned:
            attributes["JOINTS_0"] = self.accessor(mesh.joints, "VEC4", UNSIGNED_SHORT,
                                                   ARRAY_BUFFER)
            attributes["WEIGHTS_0"] = self.accessor(mesh.weights, "VEC4", target=ARRAY_BUFFER)
        indices = [i for triangle in mesh.triangles for i in triangle]
        primitive = {"attributes": attributes, "material": material, "mode": TRIANGLES,
                     "indices": self.accessor(indices, "SCALAR", UNSIGNED_SHORT,
                                              ELEMENT_ARRAY_BUFFER)}
        entry = {"name": name, "primitives": [primitive]}
        if targets:
            primitive["targets"] = [
                {"POSITION": self.accessor(t, "VEC3", target=ARRAY_BUFFER, bounds=True)}
                for _, t in targets]
            entry["weights"] = [0.0] * len(targets)
            entry["extras"] = {"targetNames": [n for n, _ in targets]}
        self.doc["meshes"].append(entry)
        return len(self.doc["meshes"]) - 1

    def node(self, name, root=False, **fields):
        self.doc["nodes"].append({"name": name, **fields})
        index = len(self.doc["nodes"]) - 1
        if root:
            self.doc["scenes"][0]["nodes"].append(index)
        return index

    def animation(self, name, channels):
        """channels: (node, path, times in seconds, values, interpolation)."""
        samplers, targets = [], []
        for node, path, times, values, interpolation in channels:
            kind = {"translation": "VEC3", "rotation": "VEC4", "scale": "VEC3",
                    "weights": "SCALAR"}[path]
            samplers.append({"input": self.accessor(times, "SCALAR", bounds=True),
                             "output": self.accessor(values, kind),
                             "interpolation": interpolation})
            targets.append({"sampler": len(samplers) - 1,
                            "target": {"node": node, "path": path}})
        self.doc.setdefault("animations", []).append(
            {"name": name, "samplers": samplers, "channels": targets})

    def write(self, path):
        self.doc["buffers"] = [{
            "byteLength": len(self.data),
            "uri": "data:application/octet-stream;base64," +
                   base64.b64encode(bytes(self.data)).decode("ascii")}]
        Path(path).write_text(json.dumps(self.doc, indent=1) + "\n")


# ---- The three models ----------------------------------------------------------------------

def reef(out, rng):
    gltf = Gltf()
    sand = gltf.material("Sand", (1.0, 1.0, 1.0, 1.0), "sand.png")
    stone = gltf.material("Rock", (1.0, 1.0, 1.0, 1.0), "rock.png")
    floor = gltf.mesh("FloorMesh", floor_mesh(rng), sand)
    rock = gltf.mesh("RockMesh", rock_mesh(rng), stone)
    gltf.node("Floor", root=True, mesh=floor)
    gltf.node("RockA", root=True, mesh=rock, translation=[-2.4, 0.35, -1.6],
              scale=[1.1, 1.0, 0.9])
    gltf.node("RockB", root=True, mesh=rock, translation=[2.7, 0.2, -0.6],
              scale=[0.6, 0.6, 0.7], rotation=list(quaternion_about((0, 1, 0), 40)))
    gltf.write(out / "reef.gltf")
    write_png(out / "sand.png", speckled(64, (214, 196, 150), 10, rng, 40))
    write_png(out / "rock.png", speckled(64, (112, 100, 118), 14, rng, 60))


def creature(out):
    """The eel: the mesh node and the bone chain side by side under "Eel", posed as bound."""
    gltf = Gltf()
    body = gltf.material("EelSkin", EEL_COLOUR)
    mesh = eel_mesh()
    eel_mesh_index = gltf.mesh("EelBody", mesh, body, skinned=True)
    first = len(gltf.doc["nodes"])
    bones = [first + 1 + k for k in range(len(EEL_JOINTS))]
    gltf.node("Eel", root=True, children=[first + 1, first + 1 + len(EEL_JOINTS)],
              translation=[0.0, 1.1, 0.6], rotation=list(quaternion_about((0, 1, 0), -20)))
    for k, x in enumerate(EEL_JOINTS):
        fields = {"translation": [x if k == 0 else EEL_JOINTS[k] - EEL_JOINTS[k - 1], 0, 0]}
        if k + 1 < len(EEL_JOINTS):
            fields["children"] = [bones[k + 1]]
        gltf.node("Bone%d" % k, **fields)
    inverse_binds = [(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, 0, 0, 1) for x in EEL_JOINTS]
    gltf.doc["skins"] = [{"name": "EelSkeleton", "joints": bones, "skeleton": bones[0],
                          "inverseBindMatrices": gltf.accessor(inverse_binds, "MAT4")}]
    gltf.node("EelMesh", mesh=eel_mesh_index, skin=0)

    # Swim: a wave runs down the body, swinging further towards the tail, twice in every
    # pulse of the jellyfish (3.2 s), so the whole scene repeats every 3.2 s.
    samples = 16
    period = 1.6
    times = [period * i / samples for i in range(samples + 1)]
    channels = []
    for k, bone in enumerate(bones):
        swing = 10.0 + 9.0 * k
        rotations = [quaternion_about((0, 1, 0), swing * math.sin(2 * math.pi * t / period
                                                                  - 0.9 * k)) for t in times]
        channels.append((bone, "rotation", times, rotations, "LINEAR"))
    gltf.animation("Swim", channels)
    gltf.write(out / "creature.gltf")


def jelly(out):
    gltf = Gltf()
    flesh = gltf.material("JellyFlesh", JELLY_COLOUR)
    mesh = jelly_mesh()
    index = gltf.mesh("JellyDome", mesh, flesh, targets=[("Squeeze", mesh.squeeze)])
    node = gltf.node("Jelly", root=True, mesh=index, translation=[1.7, 2.0, -0.4])
    # Pulse: the dome squeezes twice while it bobs up and down once, every 3.2 s.
    gltf.animation("Pulse", [
        (node, "weights", [0.0, 0.8, 1.6, 2.4, 3.2], [0.0, 1.0, 0.0, 1.0, 0.0], "LINEAR"),
        (node, "translation", [0.0, 1.6, 3.2],
         [(1.7, 2.0, -0.4), (1.7, 2.45, -0.4), (1.7, 2.0, -0.4)], "LINEAR"),
    ])
    gltf.write(out / "jelly.gltf")


# ---- The scene description -----------------------------------------------------------------

def description():
    eye = (0.0, 3.2, 7.0)
    tilt = math.degrees(math.atan2(eye[1] - 1.0, eye[2]))
    sprites = [
        {"type": "sprite", "image": "bubble.png", "scaled": True, "userID": uid,
         "translation": at, "scale": [size, size, size],
         "appearance": {"blending": "alpha", "layer": 2, "lighting": False}}
        for uid, at, size in zip(SPRITE_IDS, ([0.9, 2.7, 1.3], [1.3, 3.4, 0.9], [-1.0, 2.3, 0.4]),
                                 (0.45, 0.3, 0.25))]
    return {
        "compression": "zlib",
        "author": "Quarnel reef, made by tools/quarnelgen",
        "world": {"userID": WORLD_ID, "activeCamera": "eye"},
        "background": {"color": "#FF" + SEA_RGB, "userID": BACKGROUND_ID},
        "fog": {"mode": "linear", "color": "#" + SEA_RGB, "near": 9, "far": 30},
        "nodes": [
            {"type": "camera", "name": "eye", "userID": CAMERA_ID,
             "perspective": {"fovy": 55, "aspect": 0.75, "near": 0.2, "far": 60},
             "translation": list(eye), "orientation": [-tilt, 1, 0, 0]},
            {"type": "light", "mode": "ambient", "color": "#5A6470", "userID": AMBIENT_ID},
            {"type": "light", "mode": "directional", "color": "#FFF4E0", "intensity": 1.0,
             "orientation": [-55, 1, 0.25, 0], "userID": SUN_ID},
            {"type": "model", "name": "reef", "file": "reef.gltf", "userID": REEF_ID,
             "appearance": {"*": {"shading": "smooth",
                                  "filtering": ["base", "linear"]}}},
            {"type": "model", "name": "eel", "file": "creature.gltf", "userID": CREATURE_ID,
             "userIDs": {"EelMesh": CREATURE_MESH_ID},
             "animations": {"Swim": {"userID": SWIM_CONTROLLER_ID, "repeat": "loop"}}},
            {"type": "model", "name": "jelly", "file": "jelly.gltf", "userID": JELLY_ID,
             "userIDs": {"Jelly": JELLY_MESH_ID},
             "appearance": {"JellyFlesh": {"culling": "none", "twoSidedLighting": True}},
             "animations": {"Pulse": {"userID": PULSE_CONTROLLER_ID, "speed": 1.0}}},
        ] + sprites,
    }


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    rng = Rng(0x51A7E)
    reef(out, rng)
    creature(out)
    jelly(out)
    write_png(out / "bubble.png", bubble())
    (out / "quarnel.json").write_text(json.dumps(description(), indent=2) + "\n")
    print("wrote the Quarnel scene sources to", out)


if __name__ == "__main__":
    main()
