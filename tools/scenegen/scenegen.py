#!/usr/bin/env python3
"""Builds the run scene "Game" and the zombie templates from tools/scenegen/game.json.

    scenegen.py ROOT            writes the files under ROOT/assets
    scenegen.py --check ROOT    exits 1 naming every file that differs from what it would write

The output is a pure function of the description, the Arena scene's HUD and the six population centres below, so the
files are reproducible; the build checks them (ctest: scenegen_up_to_date).
"""
import json
import math
import random
import sys
from pathlib import Path

# The map's six population centres (x, z); houses are scattered around them.
CENTRES = [(1000, 950), (483, 776), (-1139, 778), (-859, -436), (49, -294), (849, -489)]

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


def houses(desc, rng):
    h = desc["houses"]
    placed = []
    out = []
    for fixed in h["fixed"]:
        placed.append(tuple(fixed["at"]))
        out.append((fixed["template"], fixed["at"], 0))
    for cx, cz in CENTRES:
        made = 0
        while made < h["perCentre"]:
            x = round(cx + rng.uniform(-h["spread"], h["spread"]))
            z = round(cz + rng.uniform(-h["spread"], h["spread"]))
            if any(math.hypot(x - px, z - pz) < h["minimumGap"] for px, pz in placed):
                continue
            placed.append((x, z))
            out.append((h["template"], [x, z], rng.randrange(0, 360, 90)))
            made += 1
    return out


def landing(desc, top):
    # The trade post on the spawn: the crate's pad under the player, the stalls' ring a little higher around it (the
    # stalls overlap the pad's corners from above, so a ray that meets a stall first never reaches the pad), and a
    # merchant with a few pick-ups beyond the evacuation ring, out of the way of a walk off the landing site.
    site = desc["playerSpawns"][0]
    d = desc["landing"]
    crate, stalls = d["crate"], d["stalls"]
    side = 2 * crate["halfSize"]
    objects = [{"name": "Crate", "layer": 20, "position": [site[0], top + crate["height"] / 2, site[1]],
                "components": [{"type": "CapturedItem", "min": crate["min"], "max": crate["max"],
                                "capturedInfos": crate["capturedInfos"]},
                               {"type": "BoxCollider", "size": [side, crate["height"], side]}]}]
    depth = round(stalls["outer"] - stalls["inner"], 3)
    width = round(2 * stalls["outer"] * math.tan(math.pi / stalls["count"]), 3)
    for i in range(stalls["count"]):
        yaw = 360 * i / stalls["count"]
        r = stalls["inner"] + depth / 2
        at = [round(site[0] + r * math.sin(math.radians(yaw)), 3), top + stalls["height"] / 2,
              round(site[1] + r * math.cos(math.radians(yaw)), 3)]
        objects.append({"name": "MapStore%d" % i, "layer": 20, "position": at, "rotation": [0, yaw, 0],
                        "components": [{"type": "MapStore"},
                                       {"type": "BoxCollider", "size": [width, stalls["height"], depth]}]})

    def ground(offset, y):
        return [site[0] + offset[0], y, site[1] + offset[1]]

    objects.append({"name": "Merchant", "layer": 20, "position": ground(d["merchant"], top + 0.9),
                    "components": [{"type": "Merchant"}, {"type": "BoxCollider", "size": [0.8, 1.8, 0.8]}]})
    for item in d["pickUps"]:
        world_item = {"type": "WorldItem", "itemType": item["itemType"]}
        if "consumablesType" in item:
            world_item["consumablesType"] = item["consumablesType"]
        objects.append({"name": item["key"], "layer": 20, "position": ground(item["at"], top + 0.25),
                        "components": [world_item, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})
    return objects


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
    site = desc["playerSpawns"][0]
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
        objects.append(soldier)
    return objects


def game_scene(root, desc):
    rng = random.Random(desc["seed"])
    g = desc["ground"]
    top = g["top"]
    (cx, cz), (sx, sz) = g["centre"], g["size"]
    canvas, built = hud(root)
    children = []
    for child in canvas["children"]:
        name = child.get("name")
        children.append(built[name](g) if name == "MinMap" else built[name]() if name in built else child)
    children.insert(len(children) - 1, kill_feed())
    canvas = dict(canvas, children=children)

    def point(p, y=top):
        return [p[0], y, p[1]]

    house_entries = [{"template": t, "name": "House%d" % i, "position": point(at),
                      "rotation": [0, yaw, 0]} for i, (t, at, yaw) in enumerate(houses(desc, rng))]
    ev = desc["evacuation"]
    ring = [[round(ev["radius"] * math.cos(2 * math.pi * i / ev["points"]), 3), top + 1,
             round(ev["radius"] * math.sin(2 * math.pi * i / ev["points"]), 3)] for i in range(ev["points"])]
    spawn = desc["playerSpawns"][0]
    nav = dict(desc["navigation"], bake=True, layers=[g["layer"]])
    objects = [
        {"name": "UICamera", "tag": "UICamera", "components": [{"type": "Camera", "depth": 10}]},
        # The HUD comes first, so that the run screen wakes before the player and the map.
        canvas,
        {"name": "Ground", "layer": g["layer"], "position": [cx, top - 0.5, cz],
         "components": [{"type": "BoxCollider", "size": [sx, 1, sz]}]},
        {"name": "Sun", "rotation": [90, 0, 0],
         "components": [{"type": "Light", "kind": "Directional", "intensity": desc["sun"]["intensity"]}]},
        {"template": "Player/Player", "name": "Player", "position": point(spawn, top + 1)},
        {"name": "Map", "components": [{
            "type": "Map",
            "directionalLight": ref("Sun", "Light"), "playClip": {"asset": "Audio/Map/play"},
            "houseContent": ref("Map/Houses"), "playerPosContent": ref("Map/PlayerPos"),
            "zombieParfeb": {"asset": "Zombie/Zombie"}, "zombieBossParfeb": {"asset": "Zombie/ZombieBoss"},
            "zombieBossShriekParfeb": {"asset": "Zombie/ZombieBossShriek"},
            "zombieRangePos": ref("Map/RangePos"),
            "rangeItems": [{"asset": a} for a in desc["rangeItems"]]}],
         "children": [
             {"name": "PlayerPos", "children": [{"name": "P%d" % i, "position": point(p, top + 1)}
                                                for i, p in enumerate(desc["playerSpawns"])]},
             {"name": "RangePos", "children": [{"name": "R%d" % i, "position": point(p)}
                                               for i, p in enumerate(desc["extraCentres"])]},
             {"name": "Houses", "children": house_entries}]},
        {"name": "Evacuate", "position": point(ev["centre"]), "components": [{"type": "Evacuate"}],
         "children": [{"name": "Point%d" % i, "position": [p[0], 1, p[2]]} for i, p in enumerate(ring)]},
    ] + landing(desc, top) + companions(root, desc, top)
    return {"format": 1, "settings": {"navigation": nav, "fog": True}, "objects": objects}


def outputs(root):
    desc = json.loads((root / "tools/scenegen/game.json").read_text(encoding="utf-8"))
    files = {}
    for path, z in desc["zombies"].items():
        files["assets/resources/%s.json" % path] = zombie_template(z["class"], z["models"])
    files["assets/scenes/Game.json"] = game_scene(root, desc)
    return {p: json.dumps(v, indent=1, ensure_ascii=False) + "\n" for p, v in files.items()}


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    root = Path(args[0])
    stale = []
    for rel, content in outputs(root).items():
        target = root / rel
        if check:
            if not target.exists() or target.read_text(encoding="utf-8") != content:
                stale.append(rel)
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(content, encoding="utf-8")
    for rel in stale:
        print("scenegen: %s is not what tools/scenegen/game.json builds; run tools/scenegen/scenegen.py ." % rel,
              file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
