#!/usr/bin/python3
"""Builds the run scene "Game" and the zombie templates from tools/scenegen/game.json.

    scenegen.py ROOT            writes the files under ROOT/assets
    scenegen.py --check ROOT    exits 1 naming every file that differs from what it would write

The output is a pure function of the description, the Arena scene's HUD and the six population centres below, so the
files are reproducible; the build checks them (ctest: scenegen_up_to_date). Besides the scene it writes the house
template and a top view of the map, assets/scenes/Game.png (drawn with Pillow).
"""
import json
import math
import random
import sys
from pathlib import Path

# The map's six population centres (x, z); houses are scattered around them.
CENTRES = [(1000, 950), (483, 776), (-1139, 778), (-859, -436), (49, -294), (849, -489)]
# The map lays a town's ordinary zombies out within this of its centre, along x and along z.
TOWN_SPREAD = 300

FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchorOffset": [0, 0], "sizeOffset": [0, 0]}


def rect(anchor, offset, size, pivot=None):
    r = {"anchorMin": anchor, "anchorMax": anchor, "anchorOffset": offset, "sizeOffset": size}
    if pivot:
        r["pivot"] = pivot
    return r


def text(name, value, anchor=(0.5, 0.5), offset=(0, 0), size=(400, 60), font=28, **extra):
    t = {"type": "Text", "text": value, "fontSize": font, "hitTestable": False}
    t.update(extra)
    return {"name": name, "rect": rect(list(anchor), list(offset), list(size)), "components": [t]}


def button(name, label, anchor, offset, size=(240, 80), active=True):
    b = {"name": name, "rect": rect(list(anchor), list(offset), list(size)),
         "components": [{"type": "Image", "color": [1, 1, 1, 0.5]}, {"type": "Button"}],
         "children": [dict(text("Text", label, size=(0, 0)), rect=FULL)]}
    if not active:
        b["active"] = False
    return b


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


# ---- zombie templates -------------------------------------------------------------------------------------------

def hit_zones():
    # The hit zones a bullet and a blow look for by name (layer 14); the belly is wide enough that a zombie standing
    # within reach of the player always meets the player's blow.
    zones = [("Head", 0.75, [0.35, 0.35, 0.35]), ("Spine_03", 0.4, [0.5, 0.35, 0.35]),
             ("Spine_02", 0.05, [0.5, 0.35, 0.4]), ("Spine_01", -0.35, [1.2, 0.45, 1.2])]
    return [{"name": n, "layer": 14, "position": [0, y, 0], "components": [{"type": "BoxCollider", "size": s}]}
            for n, y, s in zones]


def zombie_template(cls, models):
    clips = [{"asset": "Audio/Zombie/attack%d" % i} for i in (1, 2, 3)]
    children = [{"name": "Body", "children": hit_zones()}]
    children += [{"name": "Model%d" % t, "active": False} for t in range(models)]
    root = {
        "name": cls, "active": False,
        "components": [
            {"type": "AudioSource"},
            {"type": "Animator", "controller": {"asset": "Zombie/ZombieAnimator"}},
            {"type": "CharacterController", "radius": 0.25, "height": 1.8},
            {"type": "NavAgent", "speed": 0.5, "heightOffset": 0.7, "angularSpeed": 360, "acceleration": 20},
            {"type": cls, "active": False, "attackClip": clips, "eatClip": {"asset": "Audio/Zombie/eat"},
             "transHead": ref(cls + "/Body/Head"), "transBody": ref(cls + "/Body/Spine_02")},
        ],
        "children": children,
    }
    return {"format": 1, "objects": [root]}


# ---- the terrain -------------------------------------------------------------------------------------------------

def smooth(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


class Terrain:
    """The height field of the map: samples `cell` apart from the corner (x0, z0), row after row along z."""

    def __init__(self, desc, rng, sites):
        g, t = desc["ground"], desc["terrain"]
        (cx, cz), (sx, sz) = g["centre"], g["size"]
        self.cell = t["cellSize"]
        self.x0, self.z0 = cx - sx / 2, cz - sz / 2
        self.x1, self.z1 = cx + sx / 2, cz + sz / 2
        self.columns = int(round(sx / self.cell)) + 1
        self.rows = int(round(sz / self.cell)) + 1
        self.water = t["waterLevel"]
        self.base = t["base"]
        self.octaves = []
        for wavelength, amplitude in t["octaves"]:
            nx, nz = int(sx / wavelength) + 2, int(sz / wavelength) + 2
            self.octaves.append((wavelength, amplitude, nx, [rng.uniform(-1, 1) for _ in range(nx * nz)]))
        self.coast = t["coast"]
        self.sea_floor = t["seaFloor"]
        self.lakes = self.place_lakes(t["lakes"], rng, sites)
        # Levelled plains: the towns of the population centres, then the landing site.
        self.plains = []
        for (px, pz), key in sites["plains"]:
            p = t[key]
            level = round(min(max(self.noise(px, pz), p["lowest"]), p["highest"]), 2)
            self.plains.append((px, pz, p["flat"], p["blend"], level))
        self.heights = [round(self.shape(self.x0 + c * self.cell, self.z0 + r * self.cell), 2)
                        for r in range(self.rows) for c in range(self.columns)]

    def noise(self, x, z):
        h = self.base
        for wavelength, amplitude, nx, lattice in self.octaves:
            u, v = (x - self.x0) / wavelength, (z - self.z0) / wavelength
            i, j = int(u), int(v)
            fu, fv = smooth(u - i), smooth(v - j)
            at = lambda a, b: lattice[(j + b) * nx + i + a]
            top = at(0, 0) + (at(1, 0) - at(0, 0)) * fu
            bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * fu
            h += amplitude * (top + (bottom - top) * fv)
        return h

    def place_lakes(self, lakes, rng, sites):
        out = []
        keep_clear = sites["dry"]
        for _ in range(400):
            if len(out) == lakes["count"]:
                break
            r = rng.uniform(*lakes["radius"])
            x = rng.uniform(self.x0 + 200, self.x1 - 200)
            z = rng.uniform(self.z0 + 200, self.z1 - 200 - self.coast["sea"] - self.coast["shore"])
            if any(math.hypot(x - px, z - pz) < lakes["clearance"] + r for px, pz in keep_clear):
                continue
            if any(math.hypot(x - lx, z - lz) < lr + r + 2 * lakes["bank"] for lx, lz, lr, _, _ in out):
                continue
            out.append((round(x), round(z), round(r), lakes["bottom"], lakes["bank"]))
        return out

    def shape(self, x, z):
        h = self.noise(x, z)
        for lx, lz, r, bottom, bank in self.lakes:
            d = math.hypot(x - lx, z - lz)
            h = min(h, bottom + (h - bottom) * smooth((d - r) / bank))
        for px, pz, flat, blend, level in self.plains:
            w = 1 - smooth((math.hypot(x - px, z - pz) - flat) / blend)
            h += (level - h) * w
        d = self.z1 - z  # the coast runs along the north edge
        h = self.sea_floor + (h - self.sea_floor) * smooth((d - self.coast["sea"]) / self.coast["shore"])
        return h

    def at(self, x, z):
        """The ground's height at (x, z), on the two triangles of its grid square as the engine splits them."""
        u = min(max((x - self.x0) / self.cell, 0), self.columns - 1)
        v = min(max((z - self.z0) / self.cell, 0), self.rows - 1)
        c, r = min(int(u), self.columns - 2), min(int(v), self.rows - 2)
        fu, fv = u - c, v - r
        h = lambda dc, dr: self.heights[(r + dr) * self.columns + c + dc]
        if fu + fv <= 1:
            return h(0, 0) + (h(1, 0) - h(0, 0)) * fu + (h(0, 1) - h(0, 0)) * fv
        return h(1, 1) + (h(0, 1) - h(1, 1)) * (1 - fu) + (h(1, 0) - h(1, 1)) * (1 - fv)

    def inside(self, x, z, margin=0):
        return self.x0 + margin <= x <= self.x1 - margin and self.z0 + margin <= z <= self.z1 - margin

    def flat(self, x, z, half, tolerance=0.02):
        """Whether the ground is level (and dry) over the square of `half` around (x, z)."""
        h = self.at(x, z)
        if h < self.water + 1.5:
            return False
        return all(abs(self.at(x + dx * half, z + dz * half) - h) <= tolerance
                   for dx in (-1, 0, 1) for dz in (-1, 0, 1))

    def component(self):
        return {"type": "HeightFieldCollider", "columns": self.columns, "rows": self.rows, "cellSize": self.cell,
                "heights": HEIGHTS}


# The height list is written on one line (a placeholder while the rest of the scene is laid out).
HEIGHTS = "@heights@"


# ---- buildings and scenery --------------------------------------------------------------------------------------

def box(name, layer, at, size, yaw=None):
    o = {"name": name, "layer": layer, "position": [round(v, 3) for v in at],
         "components": [{"type": "BoxCollider", "size": [round(v, 3) for v in size]}]}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


def house_template(b, layer):
    # Local space: the ground at y 0 under the house's middle; the front door faces +z, the back door -z.
    (w, d), f, foot, h, t = b["size"], b["floor"], b["foundation"], b["wallHeight"], b["wall"]
    door_w, door_h = b["door"]
    walls = []
    segment = (w - door_w) / 2
    for side, z in (("Front", d / 2 - t / 2), ("Back", -d / 2 + t / 2)):
        for part, x in (("Left", -(door_w + segment) / 2), ("Right", (door_w + segment) / 2)):
            walls.append(box(side + part, layer, [x, f + h / 2, z], [segment, h, t]))
        walls.append(box(side + "Lintel", layer, [0, f + door_h + (h - door_h) / 2, z], [door_w, h - door_h, t]))
    for side, x in (("Left", -w / 2 + t / 2), ("Right", w / 2 - t / 2)):
        walls.append(box(side, layer, [x, f + h / 2, 0], [t, h, d - 2 * t]))
    children = [
        box("Floor", 19, [0, (f - foot) / 2, 0], [w, f + foot, d]),
        {"name": "Walls", "children": walls},
        box("Roof", layer, [0, f + h + 0.15, 0], [w + 0.6, 0.3, d + 0.6]),
        {"name": "ZombiePos", "children": [{"name": "Z%d" % i, "position": [x, f + 1, z]}
                                           for i, (x, z) in enumerate(b["zombies"])]},
        {"name": "ItemPos", "children": [{"name": "I%d" % i, "position": [x, f + 0.1, z]}
                                         for i, (x, z) in enumerate(b["items"])]},
    ]
    root = {"name": "House", "active": False,
            "components": [{"type": "House", "itemInfos": b["itemInfos"]}], "children": children}
    return {"format": 1, "objects": [root]}


def turn(yaw, lx, lz):
    """A point of an object's space (lx, lz) turned by the object's yaw (degrees; +z turns towards +x)."""
    a = math.radians(yaw)
    return lx * math.cos(a) + lz * math.sin(a), -lx * math.sin(a) + lz * math.cos(a)


def scenery(desc, rng, terrain, house_sites, landing_at):
    sc, layer = desc["scenery"], desc["buildingLayer"]
    towns = [(x, z) for x, z in CENTRES]
    town_reach = desc["terrain"]["towns"]["flat"] + desc["terrain"]["towns"]["blend"]
    # A run starts and ends in the open: nothing stands on a spawn or an evacuation point.
    open_places = [tuple(p) for p in desc["playerSpawns"]["points"] + desc["evacuation"]["points"]]

    def clear(x, z, near_house):
        return (terrain.inside(x, z, 30) and terrain.at(x, z) > terrain.water + 0.6 and
                math.hypot(x - landing_at[0], z - landing_at[1]) > sc["clearance"] and
                all(math.hypot(x - px, z - pz) > sc["openPlaces"] for px, pz in open_places) and
                all(math.hypot(x - hx, z - hz) > near_house for hx, hz, _ in house_sites))

    trees = []
    f = sc["forests"]
    radius, height = f["trunk"]
    for _ in range(f["count"]):
        for _ in range(200):
            fx, fz = rng.uniform(terrain.x0, terrain.x1), rng.uniform(terrain.z0, terrain.z1)
            if (clear(fx, fz, 60) and all(math.hypot(fx - x, fz - z) > town_reach for x, z in towns) and
                    all(math.hypot(fx - px, fz - pz) > f["radius"] + 40 for px, pz in open_places)):
                break
        for _ in range(f["trees"]):
            a, r = rng.uniform(0, 2 * math.pi), f["radius"] * math.sqrt(rng.random())
            x, z = round(fx + r * math.cos(a), 1), round(fz + r * math.sin(a), 1)
            if not clear(x, z, 12):
                continue
            trees.append({"name": "Tree%d" % len(trees), "layer": layer,
                          "position": [x, round(terrain.at(x, z), 2), z],
                          "components": [{"type": "CapsuleCollider", "radius": radius, "height": height,
                                          "center": [0, height / 2, 0]}]})
    rocks = []
    lo, hi = sc["rocks"]["size"]
    for _ in range(sc["rocks"]["count"]):
        x, z = round(rng.uniform(terrain.x0, terrain.x1), 1), round(rng.uniform(terrain.z0, terrain.z1), 1)
        size = [round(rng.uniform(lo, hi), 2), round(rng.uniform(lo, hi) * 0.6, 2), round(rng.uniform(lo, hi), 2)]
        yaw = rng.randrange(0, 360)
        if clear(x, z, 14):
            rocks.append(box("Rock%d" % len(rocks), layer, [x, terrain.at(x, z) + size[1] * 0.3, z], size, yaw))
    fences = []
    fc = sc["fences"]
    w = desc["houses"]["building"]["size"][0]
    for i, (hx, hz, yaw) in enumerate(house_sites):
        if i % fc["every"]:
            continue
        side = 1 if rng.random() < 0.5 else -1
        dx, dz = turn(yaw, side * (w / 2 + fc["gap"]), 0)
        x, z = hx + dx, hz + dz
        fences.append(box("Fence%d" % len(fences), layer, [x, terrain.at(x, z) + fc["height"] / 2, z],
                          [0.15, fc["height"], fc["length"]], yaw))
    wrecks = []
    wr = sc["wrecks"]
    for cx, cz in towns:
        made = 0
        for _ in range(100):
            if made == wr["perTown"]:
                break
            a, r = rng.uniform(0, 2 * math.pi), rng.uniform(*wr["ring"])
            x, z = round(cx + r * math.cos(a), 1), round(cz + r * math.sin(a), 1)
            if not clear(x, z, 14) or not terrain.flat(x, z, 3, 0.3):
                continue
            size = wr["size"]
            wrecks.append(box("Wreck%d" % len(wrecks), layer, [x, terrain.at(x, z) + size[1] / 2, z], size,
                              rng.randrange(0, 360)))
            made += 1
    return {"name": "Scenery", "children": [{"name": "Trees", "children": trees}, {"name": "Rocks", "children": rocks},
                                            {"name": "Fences", "children": fences},
                                            {"name": "Wrecks", "children": wrecks}]}


# ---- the run scene ----------------------------------------------------------------------------------------------

def minimap(ground):
    # One map unit is 5 world units; the picture's pivot is the world origin, so that the anchored position
    # (-x / 5, -z / 5) puts the player's point under the marker.
    (cx, cz), (sx, sz) = ground["centre"], ground["size"]
    pivot = [round((0 - (cx - sx / 2)) / sx, 6), round((0 - (cz - sz / 2)) / sz, 6)]
    screen = {
        "name": "MinMap", "rect": FULL, "active": False,
        "components": [{"type": "UIMinMap", "active": False,
                        "sizeButton": ref("Canvas/MinMap/Map/Size", "Button"),
                        "map": ref("Canvas/MinMap/Map", "UIRect"),
                        "minMap": ref("Canvas/MinMap/Map/Turn/Picture", "UIRect"),
                        "playerIcon": ref("Canvas/MinMap/Map/Player", "Image")}],
        "children": [{
            "name": "Map", "rect": rect([1, 1], [-130, -130], [200, 200]),
            "components": [{"type": "Image", "color": [0, 0, 0, 0.6]}],
            "children": [
                {"name": "Turn", "rect": rect([0.5, 0.5], [0, 0], [0, 0]), "children": [
                    {"name": "Picture", "rect": rect([0.5, 0.5], [0, 0], [sx / 5, sz / 5], pivot),
                     "components": [{"type": "Image", "color": [0.4, 0.5, 0.3, 1], "hitTestable": False}]}]},
                {"name": "Player", "rect": rect([0.5, 0.5], [0, 0], [16, 16]),
                 "components": [{"type": "Image", "color": [1, 0.8, 0, 1], "hitTestable": False}]},
                button("Size", "+", [0, 0], [20, 20], (40, 40)),
            ]}],
    }
    return screen


def game_over():
    def panel(name, texts_name):
        return {"name": name, "rect": rect([0.5, 0.5], [0, 60], [900, 400]), "active": False,
                "components": [{"type": "Image", "color": [0, 0, 0, 0.7]}],
                "children": [text("Text%d" % i, "", offset=(0, 120 - 100 * i), size=(800, 80), font=36)
                             for i in range(3)]}

    def texts(name):
        return [ref("Canvas/GameOver/%s/Text%d" % (name, i), "Text") for i in range(3)]

    return {
        "name": "GameOver", "rect": FULL, "active": False,
        "components": [
            {"type": "UIGroup", "id": "fade", "alpha": 0},
            {"type": "UIGameOver", "active": False, "canvasGroup": ref("#fade"),
             "quitButton": ref("Canvas/GameOver/Quit", "Button"), "adsButton": ref("Canvas/GameOver/Ads", "Button"),
             "successfulObj": ref("Canvas/GameOver/Successful"), "loseObj": ref("Canvas/GameOver/Lose"),
             "successfulTexts": texts("Successful"), "loseTexts": texts("Lose")}],
        "children": [
            {"name": "Backdrop", "rect": FULL, "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}]},
            panel("Successful", "successfulTexts"), panel("Lose", "loseTexts"),
            button("Quit", "Quit", [0.5, 0], [160, 140], active=False),
            button("Ads", "Ad", [0.5, 0], [-160, 140], active=False),
        ],
    }


def kill_feed():
    rows = [dict(text("Row%d" % i, "", anchor=(0, 1), offset=(260, -40 - 44 * i), size=(480, 40), font=24,
                      richText=True), active=False) for i in range(5)]
    return {
        "name": "Kill", "rect": FULL,
        "components": [{"type": "UIKill", "killClip": {"asset": "Audio/Map/kill"},
                        "objScoreText": ref("Canvas/Kill/ScoreContent/ScoreText"),
                        "transScores": ref("Canvas/Kill/ScoreContent/Scores"),
                        "txtTotalScore": ref("Canvas/Kill/ScoreContent/Total", "Text"),
                        "scoreContent": ref("Canvas/Kill/ScoreContent"),
                        "killContent": ref("Canvas/Kill/KillContent")}],
        "children": [
            {"name": "ScoreContent", "rect": rect([0.5, 0.5], [0, 200], [600, 200]), "active": False, "children": [
                dict(text("ScoreText", "", size=(600, 40), font=30), active=False),
                {"name": "Scores", "rect": rect([0.5, 0.5], [0, 0], [600, 200])},
                text("Total", "0", offset=(0, 90), size=(200, 60), font=44)]},
            {"name": "KillContent", "rect": FULL, "children": rows},
        ],
    }


def hud(root):
    arena = json.loads((root / "assets/scenes/Arena.json").read_text(encoding="utf-8"))
    canvas = next(o for o in arena["objects"] if o.get("name") == "Canvas")
    built = {"MinMap": minimap, "GameOver": game_over}
    return canvas, built


def houses(desc, rng, terrain):
    # Each house stands on level ground (its floor a step above it at every door) with room around it.
    h = desc["houses"]
    half = math.hypot(*h["building"]["size"]) / 2 + 2
    placed = []
    out = []
    for fixed in h["fixed"]:
        placed.append(tuple(fixed["at"]))
        out.append((fixed["template"], fixed["at"], 0))
    for cx, cz in CENTRES:
        made = tries = 0
        while made < h["perCentre"]:
            tries += 1
            if tries > 5000:
                raise SystemExit("scenegen: no level ground for the houses of the centre (%d, %d)" % (cx, cz))
            x = round(cx + rng.uniform(-h["spread"], h["spread"]))
            z = round(cz + rng.uniform(-h["spread"], h["spread"]))
            if any(math.hypot(x - px, z - pz) < h["minimumGap"] for px, pz in placed):
                continue
            if not terrain.flat(x, z, half):
                continue
            placed.append((x, z))
            out.append((h["template"], [x, z], rng.randrange(0, 360, 90)))
            made += 1
    return out


def landing(desc, terrain):
    # The trade post on the landing site's plain: a counter and a table that block walking and shots like any building
    # (so the navigation mesh leads round them), the loot crate and the map store's stalls of goods on the counter (in
    # reach across it), the merchant behind it and the pick-ups on the table.
    d = desc["landing"]
    site, top, layer = d["at"], terrain.at(*d["at"]), desc["buildingLayer"]

    def ground(offset, y):
        return [site[0] + offset[0], round(top + y, 3), site[1] + offset[1]]

    counter, table, crate, stalls = d["counter"], d["table"], d["crate"], d["stalls"]
    height = counter["size"][1]
    objects = [box("Counter", layer, ground(counter["at"], height / 2), counter["size"]),
               box("Table", layer, ground(table["at"], table["size"][1] / 2), table["size"]),
               {"name": "Crate", "layer": 20, "position": ground(crate["at"], height + crate["size"][1] / 2),
                "components": [{"type": "CapturedItem", "min": crate["min"], "max": crate["max"],
                                "capturedInfos": crate["capturedInfos"]},
                               {"type": "BoxCollider", "size": crate["size"]}]}]
    for i in range(stalls["count"]):
        at = [round(stalls["from"][k] + i * stalls["step"][k], 3) for k in (0, 1)]
        objects.append({"name": "MapStore%d" % i, "layer": 20, "position": ground(at, height + stalls["size"][1] / 2),
                        "components": [{"type": "MapStore"}, {"type": "BoxCollider", "size": stalls["size"]}]})
    objects.append({"name": "Merchant", "layer": 20, "position": ground(d["merchant"], 0.9),
                    "components": [{"type": "Merchant"}, {"type": "BoxCollider", "size": [0.8, 1.8, 0.8]}]})
    for item in d["pickUps"]:
        world_item = {"type": "WorldItem", "itemType": item["itemType"]}
        if "consumablesType" in item:
            world_item["consumablesType"] = item["consumablesType"]
        objects.append({"name": item["key"], "layer": 20, "position": ground(item["at"], table["size"][1] + 0.25),
                        "components": [world_item, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})
    return objects


def zombie_country(desc):
    """Where zombies are laid out: the squares around the towns and the hordes, as (x, z, half side)."""
    return ([(x, z, TOWN_SPREAD) for x, z in CENTRES] +
            [(x, z, desc["extraCentres"]["reach"]) for x, z in desc["extraCentres"]["points"]])


def outside(zones, x, z):
    """How far (x, z) lies outside the nearest zone (negative inside)."""
    return min(max(abs(x - zx) - h, abs(z - zz) - h) for zx, zz, h in zones)


def check_places(desc, terrain):
    """Refuses a description whose spawns and evacuation points break the rules their comments give."""
    sp, ev = desc["playerSpawns"], desc["evacuation"]
    spawns, points = [tuple(p) for p in sp["points"]], [tuple(p) for p in ev["points"]]
    post = tuple(desc["landing"]["at"])
    zones = zombie_country(desc)
    lo, hi = sp["fromTradePost"]
    near, far = ev["nearest"]

    def fail(why, p):
        raise SystemExit("scenegen: %s at (%g, %g)" % (why, p[0], p[1]))

    for p in spawns + points + [tuple(c) for c in desc["extraCentres"]["points"]]:
        if not terrain.inside(*p, 60) or terrain.at(*p) < terrain.water + 1.5:
            fail("a place of the map is not on dry land", p)
    for p in spawns:
        if outside(zones, *p) < sp["clearance"]:
            fail("a spawn lies in zombie country", p)
        if not lo <= math.dist(p, post) <= hi:
            fail("a spawn is not a run of %g to %g from the trade post" % (lo, hi), p)
        if any(q != p and math.dist(p, q) < sp["gap"] for q in spawns):
            fail("two spawns are closer than %g" % sp["gap"], p)
        if any(math.dist(p, q) < ev["fromSpawn"] for q in points):
            fail("an evacuation point is closer than %g to a spawn" % ev["fromSpawn"], p)
        d, q = min((math.dist(p, q), q) for q in points)
        if not near <= d <= far:
            fail("the nearest evacuation point is %.0f away, not %g to %g" % (d, near, far), p)
        steps = int(d / 5) + 1
        if min(outside(zones, p[0] + (q[0] - p[0]) * i / steps, p[1] + (q[1] - p[1]) * i / steps)
               for i in range(steps + 1)) > ev["zombieCountry"]:
            fail("the way to the nearest evacuation point passes no zombie country", p)


def map_sites(desc):
    """Where the lakes keep away from (the other places are checked to be dry), and which places the terrain
    levels."""
    site = tuple(desc["landing"]["at"])
    return {"dry": list(CENTRES) + [site], "plains": [(c, "towns") for c in CENTRES] + [(site, "landingSite")]}


def renamed_refs(node, old, new):
    # A template's references name its own root; a copy under another name must name its own.
    if isinstance(node, dict):
        out = {}
        for k, v in node.items():
            if k == "ref" and isinstance(v, str) and (v == old or v.startswith(old + "/")):
                out[k] = new + v[len(old):]
            else:
                out[k] = renamed_refs(v, old, new)
        return out
    if isinstance(node, list):
        return [renamed_refs(v, old, new) for v in node]
    return node


def companions(root, desc, top):
    # The dog by its template (the map places it), and the soldiers written out from theirs, since a template entry
    # cannot carry a route.
    site = desc["landing"]["at"]
    objects = [{"template": desc["dog"]["template"], "name": "Dog", "position": [site[0], top + 0.3, site[1]]}]
    s = desc["soldiers"]
    template = json.loads((root / "assets/resources" / (s["template"] + ".json")).read_text(encoding="utf-8"))
    original = template["objects"][0]
    for placed in s["placed"]:
        soldier = renamed_refs(original, original["name"], placed["name"])
        soldier["name"] = placed["name"]
        soldier["position"] = [site[0] + placed["at"][0], top + 0.9, site[1] + placed["at"][1]]
        soldier["rotation"] = [0, placed["yaw"], 0]
        for c in soldier["components"]:
            if c["type"] == "Robot":
                c["hp"] = c["maxHP"] = placed["hp"]
                c["advancePos"] = [[site[0] + p[0], top, site[1] + p[1]] for p in placed["route"]]
                if "uses" in placed:
                    c["targetInteractionItem"] = ref(placed["uses"])
        objects.append(soldier)
    return objects


def vehicles(desc, terrain):
    site = desc["landing"]["at"]

    def ground(v):
        x, z = site[0] + v["at"][0], site[1] + v["at"][1]
        return [x, round(terrain.at(x, z) + v.get("lift", 0), 3), z]

    return [{"template": v["template"], "name": v["name"], "position": ground(v),
             "rotation": [0, v["yaw"], 0]} for v in desc["vehicles"]["placed"]]


def game_scene(root, desc):
    rng = random.Random(desc["seed"])
    g = desc["ground"]
    terrain = Terrain(desc, rng, map_sites(desc))
    check_places(desc, terrain)
    spawns = desc["playerSpawns"]["points"]
    site = desc["landing"]["at"]
    top = terrain.at(*site)
    (cx, cz), (sx, sz) = g["centre"], g["size"]
    canvas, built = hud(root)
    children = []
    for child in canvas["children"]:
        name = child.get("name")
        children.append(built[name](g) if name == "MinMap" else built[name]() if name in built else child)
    children.insert(len(children) - 1, kill_feed())
    canvas = dict(canvas, children=children)

    def point(p, lift=0.0):
        return [p[0], round(terrain.at(*p) + lift, 3), p[1]]

    placed = houses(desc, rng, terrain)
    house_entries = [{"template": t, "name": "House%d" % i, "position": point(at),
                      "rotation": [0, yaw, 0]} for i, (t, at, yaw) in enumerate(placed)]
    house_sites = [(at[0], at[1], yaw) for t, at, yaw in placed if t == desc["houses"]["template"]]
    nav = dict(desc["navigation"], bake=True, layers=[g["layer"]], obstacleLayers=[desc["buildingLayer"]],
               waterLevel=terrain.water, includeInactive=True)
    objects = [
        {"name": "UICamera", "tag": "UICamera", "components": [{"type": "Camera", "depth": 10}]},
        # The HUD comes first, so that the run screen wakes before the player and the map.
        canvas,
        {"name": "Terrain", "layer": g["layer"], "position": [terrain.x0, 0, terrain.z0],
         "components": [terrain.component()]},
        {"name": "Sun", "rotation": [90, 0, 0],
         "components": [{"type": "Light", "kind": "Directional", "intensity": desc["sun"]["intensity"]}]},
        {"template": "Player/Player", "name": "Player", "position": point(spawns[0], 1)},
        {"name": "Map", "components": [{
            "type": "Map",
            "directionalLight": ref("Sun", "Light"), "playClip": {"asset": "Audio/Map/play"},
            "houseContent": ref("Map/Houses"), "playerPosContent": ref("Map/PlayerPos"),
            "zombieParfeb": {"asset": "Zombie/Zombie"}, "zombieBossParfeb": {"asset": "Zombie/ZombieBoss"},
            "zombieBossShriekParfeb": {"asset": "Zombie/ZombieBossShriek"},
            "zombieRangePos": ref("Map/RangePos"),
            "rangeItems": [{"asset": a} for a in desc["rangeItems"]]}],
         "children": [
             {"name": "PlayerPos", "children": [{"name": "P%d" % i, "position": point(p, 1)}
                                                for i, p in enumerate(spawns)]},
             {"name": "RangePos", "children": [{"name": "R%d" % i, "position": point(p)}
                                               for i, p in enumerate(desc["extraCentres"]["points"])]},
             {"name": "Houses", "children": house_entries}]},
        {"name": "Evacuate", "components": [{"type": "Evacuate"}],
         "children": [{"name": "Point%d" % i, "position": point(p, 1)}
                      for i, p in enumerate(desc["evacuation"]["points"])]},
        scenery(desc, rng, terrain, house_sites, site),
    ] + landing(desc, terrain) + vehicles(desc, terrain) + companions(root, desc, top)
    scene = {"format": 1, "settings": {"navigation": nav, "fog": True}, "objects": objects}
    return scene, terrain, placed


# ---- the top view ------------------------------------------------------------------------------------------------

def top_view(desc, scene, terrain, placed):
    """The map seen from above as a PNG, north (+z) up, 5 units a pixel: ground shaded by height, water by depth,
    trees, rocks, fences and wrecks, houses, the population centres (red rings), the extra centres (orange), the
    spawns (yellow), the evacuation points (cyan) and the trade post (magenta)."""
    import io
    try:
        from PIL import Image, ImageDraw
    except ImportError:
        raise SystemExit("scenegen: the top view needs Pillow (the Debian package python3-pil)")

    scale = 5
    w, h = int((terrain.x1 - terrain.x0) / scale), int((terrain.z1 - terrain.z0) / scale)
    image = Image.new("RGB", (w, h))
    pixels = image.load()
    for py in range(h):
        z = terrain.z1 - (py + 0.5) * scale
        for px in range(w):
            height = terrain.at(terrain.x0 + (px + 0.5) * scale, z)
            if height <= terrain.water:
                d = min((terrain.water - height) / 8, 1)
                pixels[px, py] = (int(70 - 40 * d), int(130 - 50 * d), int(200 - 60 * d))
            else:
                t = min((height - terrain.water) / 40, 1)
                pixels[px, py] = (int(90 + 110 * t), int(150 + 20 * t - 30 * t * t), int(70 + 60 * t))
    draw = ImageDraw.Draw(image)

    def at(x, z):
        return (x - terrain.x0) / scale, (terrain.z1 - z) / scale

    def dot(x, z, r, fill=None, outline=None, width=1):
        cx, cy = at(x, z)
        draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=fill, outline=outline, width=width)

    groups = {c["name"]: c["children"] for c in next(o for o in scene["objects"] if o["name"] == "Scenery")["children"]}
    for tree in groups["Trees"]:
        dot(tree["position"][0], tree["position"][2], 1, fill=(30, 80, 30))
    for kind, colour in (("Rocks", (120, 120, 120)), ("Fences", (140, 100, 60)), ("Wrecks", (60, 60, 70))):
        for o in groups[kind]:
            dot(o["position"][0], o["position"][2], 1, fill=colour)
    bw, bd = desc["houses"]["building"]["size"]
    for template, (x, z), yaw in placed:
        corners = [at(x + dx, z + dz) for dx, dz in (turn(yaw, sx * bw / 2, sz * bd / 2)
                                                    for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1)))]
        draw.polygon(corners, fill=(150, 40, 30), outline=(60, 10, 10))
    for x, z in CENTRES:
        dot(x, z, 300 / scale, outline=(200, 30, 30), width=2)
    for x, z in desc["extraCentres"]["points"]:
        dot(x, z, desc["extraCentres"]["reach"] / scale, outline=(230, 140, 20), width=2)
    for x, z in desc["evacuation"]["points"]:
        dot(x, z, 4, fill=(0, 230, 230), outline=(0, 60, 60))
    for x, z in desc["playerSpawns"]["points"]:
        dot(x, z, 5, outline=(255, 230, 0), width=2)
    site = desc["landing"]["at"]
    dot(site[0], site[1], 4, fill=(230, 0, 200), outline=(80, 0, 70))
    out = io.BytesIO()
    image.save(out, format="PNG")
    return out.getvalue()


def outputs(root):
    desc = json.loads((root / "tools/scenegen/game.json").read_text(encoding="utf-8"))
    files = {}
    for path, z in desc["zombies"].items():
        files["assets/resources/%s.json" % path] = zombie_template(z["class"], z["models"])
    files["assets/resources/House/House.json"] = house_template(desc["houses"]["building"], desc["buildingLayer"])
    scene, terrain, placed = game_scene(root, desc)
    out = {p: json.dumps(v, indent=1, ensure_ascii=False) + "\n" for p, v in files.items()}
    heights = json.dumps([h if h != int(h) else int(h) for h in terrain.heights], separators=(",", ":"))
    out["assets/scenes/Game.json"] = (json.dumps(scene, indent=1, ensure_ascii=False) + "\n").replace(
        json.dumps(HEIGHTS), heights)
    out = {p: v.encode("utf-8") for p, v in out.items()}
    out["assets/scenes/Game.png"] = top_view(desc, scene, terrain, placed)
    return out


def main(argv, build=None, source="tools/scenegen/game.json", command="tools/scenegen/scenegen.py", usage=__doc__):
    """Writes or checks the files `build(root)` makes from `source` (by default the run scene's)."""
    build = build or outputs
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    if len(args) != 1:
        print(usage, file=sys.stderr)
        return 2
    root = Path(args[0])
    stale = []
    for rel, content in build(root).items():
        target = root / rel
        if check:
            if not target.exists() or target.read_bytes() != content:
                stale.append(rel)
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(content)
    for rel in stale:
        print("%s: %s is not what %s builds; run %s ." % (Path(command).stem, rel, source, command), file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
