#!/usr/bin/env python3
"""Builds the battle scene "Battle" from tools/battlegen/battle.json.

    battlegen.py ROOT            writes ROOT/assets/scenes/Battle.json
    battlegen.py --check ROOT    exits 1 when the committed scene differs from what it would write

The scene takes the run's HUD from the scene Game and adds the battle's screens above it: the deployment screen
(open at the start, through the battle driver), the loadout pages, the mode scoreboard, the flag fills and the hint
overlay. The player is written out from its template switched off, so that deploying wakes and starts it. The output
is a pure function of the description, the Game scene's canvas and the templates it copies; the build checks it
(ctest: battlegen_up_to_date).
"""
import json
import sys
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenegen"))
import scenegen  # noqa: E402  (the run scene's generator: its writer and its reference renaming)
from scenegen import renamed_refs  # noqa: E402

FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchorOffset": [0, 0], "sizeOffset": [0, 0]}
WHITE = [1, 1, 1, 1]
GREY = [0.5, 0.5, 0.5, 1]


def rect(anchor, offset, size):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchorOffset": list(offset), "sizeOffset": list(size)}


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def text(name, value, anchor=(0.5, 0.5), offset=(0, 0), size=(0, 0), font=28, full=True):
    return {"name": name, "rect": FULL if full else rect(anchor, offset, size),
            "components": [{"type": "Text", "text": value, "fontSize": font, "hitTestable": False}]}


def image(name, r, color, hit=False, active=True, children=None, **extra):
    img = {"type": "Image", "color": color, "hitTestable": hit}
    img.update(extra)
    o = {"name": name, "rect": r, "components": [img]}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def button(name, label, anchor, offset, size=(240, 80), color=None, children=None):
    return {"name": name, "rect": rect(anchor, offset, size),
            "components": [{"type": "Image", "color": color or [1, 1, 1, 0.5]}, {"type": "Button"}],
            "children": children if children is not None else [text("Text", label)]}


def fill(name, r, color):
    return image(name, r, color, mode="Fill", fillShape="Horizontal", fillAmount=0)


# ---- the battle's screens ---------------------------------------------------------------------------------------

def game_mode():
    base = "Canvas/GameMode"
    conquer = {"name": "Conquer", "rect": rect([0.5, 1], [0, -60], [400, 40]), "active": False, "children": [
        fill("Fill", FULL, [1, 0.8, 0, 1]), text("Text", "0%", font=24)]}
    points = [{"name": "Point%d" % i, "rect": rect([0.5, 1], [-120 + 120 * i, -60], [100, 30]),
               "children": [fill("Fill", FULL, [1, 1, 1, 1])]} for i in range(3)]
    counts = [{"name": "Count%d" % i, "rect": rect([0.5, 1], [-260 if i == 3 else 260, -60], [80, 40]),
               "children": [text("Text", "0", font=28)]} for i in (3, 4)]
    capture = {"name": "Capture", "rect": FULL, "active": False, "children": points + counts}
    teams = [{"name": "Team%d" % i, "rect": rect([0.5, 1], [-220 + 440 * i, -60], [400, 30]), "children": [
        {"name": "Bar", "rect": FULL, "children": [fill("Fill", FULL, [0.2, 0.4, 1, 1] if i == 0 else [1, 0.2, 0.2, 1])]}]}
        for i in range(2)]
    annihilate = {"name": "Annihilate", "rect": FULL, "active": False, "children": teams}
    return {"name": "GameMode", "rect": FULL,
            "components": [{"type": "UIGameMode", "conquer": ref(base + "/Conquer"),
                            "capture": ref(base + "/Capture"), "annihilate": ref(base + "/Annihilate"),
                            "textTime": ref(base + "/Time", "Text"), "imgTeam1": ref(base + "/Team1", "Image"),
                            "imgTeam2": ref(base + "/Team2", "Image")}],
            "children": [conquer, capture, annihilate,
                         dict(text("Time", "", full=False, anchor=(0.5, 1), offset=(0, -20), size=(200, 40)), ),
                         image("Team1", rect([0.5, 1], [-260, -20], [40, 40]), [0.2, 0.4, 1, 1]),
                         image("Team2", rect([0.5, 1], [260, -20], [40, 40]), [1, 0.2, 0.2, 1])]}


def flag_fills():
    return {"name": "Flag", "rect": FULL,
            "components": [{"type": "UIFlag", "flagIcon": ref("Canvas/Flag/Icon"),
                            "flagContent": ref("Canvas/Flag")}],
            "children": [image("Icon", rect([0.5, 1], [0, -110], [30, 30]), WHITE, active=False)]}


def game_hint():
    base = "Canvas/GameHint"
    marker = lambda name, color: image(name, rect([0.5, 0.5], [0, 0], [24, 24]), color, active=False)
    return {"name": "GameHint", "rect": FULL,
            "components": [{"type": "UIGameHint", "uiCamera": ref("UICamera", "Camera"),
                            "message": ref(base + "/Message"), "show": ref(base + "/Show", "UIRect"),
                            "deploy": ref(base + "/Deploy", "Image"),
                            "flagContent": ref(base + "/Show/FlagContent", "UIRect"),
                            "flagIcon": ref(base + "/Show/FlagContent/FlagIcon", "UIRect"),
                            "friendlyContent": ref(base + "/Show/FriendlyContent", "UIRect"),
                            "enenyContent": ref(base + "/Show/EnemyContent", "UIRect"),
                            "EnemyIocn": ref(base + "/Templates/FriendlyMarker"),
                            "enemyIocn": ref(base + "/Templates/EnemyMarker")}],
            "children": [
                {"name": "Show", "rect": FULL, "children": [
                    {"name": "FlagContent", "rect": FULL, "children": [
                        image("FlagIcon", rect([0.5, 0.5], [0, 0], [40, 40]), [1, 0.8, 0, 1], active=False,
                              children=[text("Text", "1", font=24)])]},
                    {"name": "FriendlyContent", "rect": FULL},
                    {"name": "EnemyContent", "rect": FULL}]},
                {"name": "Message", "rect": rect([0.5, 0.5], [0, 200], [800, 60]), "active": False,
                 "children": [text("Text", "", font=32)]},
                image("Deploy", FULL, [0, 0, 0, 0]),
                {"name": "Templates", "rect": FULL, "active": False, "children": [
                    marker("FriendlyMarker", [0.2, 0.4, 1, 1]), marker("EnemyMarker", [1, 0.2, 0.2, 1])]}]}


def deploy_screen():
    base = "Canvas/Deploy"
    options = [button("Team%d" % i, "", [1, 1], [-160, -80 - 100 * i], (240, 80), color=GREY, children=[
        image("Image", FULL, [0, 0, 0, 0], children=[text("Text (Legacy)", "0")])]) for i in range(2)]
    return {"name": "Deploy", "rect": FULL, "active": False,
            "components": [
                {"type": "Image", "color": [0, 0, 0, 0.1]},
                {"type": "UIGroup", "id": "deployFade", "alpha": 0},
                {"type": "UIDeploy", "active": False, "canvasGroup": ref("#deployFade"),
                 "cameraForces": ref("CameraForces", "Camera"), "cameraUI": ref("UICamera", "Camera"),
                 "flagPrefab": ref(base + "/Templates/Flag"), "flagContent": ref(base + "/Flags"),
                 "textConfig": ref(base + "/Config/Text", "Text"), "textStartGame": ref(base + "/StartGame/Text", "Text"),
                 "btnConfig": ref(base + "/Config", "Button"), "btnStartGame": ref(base + "/StartGame", "Button"),
                 "friendlyRect": ref(base + "/Friendly", "UIRect"),
                 "teamIcon": ref(base + "/Templates/TeamIcon"), "armorIcon": ref(base + "/Templates/ArmorIcon"),
                 "teamOptions": [ref(base + "/Team%d" % i, "Button") for i in range(2)],
                 "player": ref("Player", "Player")}],
            "children": [
                {"name": "Friendly", "rect": FULL},
                {"name": "Flags", "rect": rect([0, 1], [120, -60], [200, 60]),
                 "components": [{"type": "HorizontalLayout", "spacing": 20}]},
                button("Config", "", [1, 0], [-420, 80]),
                button("StartGame", "", [1, 0], [-160, 80]),
                {"name": "Templates", "rect": FULL, "active": False, "children": [
                    image("Flag", rect([0.5, 0.5], [0, 0], [60, 60]), WHITE, children=[text("Text", "")]),
                    image("TeamIcon", rect([0.5, 0.5], [0, 0], [20, 20]), GREY),
                    image("ArmorIcon", rect([0.5, 0.5], [0, 0], [36, 24]), GREY)]},
            ] + options}


def config_infos():
    base = "Canvas/ConfigInfos"
    pages = ["Infantry", "Cavalry", "Armor", "Aircraft"]
    page_buttons = [button("Btn" + p, p, [0, 1], [120 + 210 * i, -50], (200, 60), color=GREY)
                    for i, p in enumerate(pages)]

    def gun_row(name, y):
        return {"name": name, "rect": rect([0.5, 1], [0, y], [860, 100]),
                "components": [{"type": "HorizontalLayout", "spacing": 10}]}

    page0 = {"name": "Page0", "rect": FULL, "active": False, "children": [
        gun_row("MainGuns", -200), gun_row("ViceGuns", -340),
        {"name": "Items", "rect": rect([0.5, 1], [0, -480], [860, 100]),
         "components": [{"type": "HorizontalLayout", "spacing": 10}]}]}
    others = [{"name": "Page%d" % i, "rect": FULL, "active": False} for i in (1, 2, 3)]
    frame = lambda name: image(name, FULL, [1, 0.8, 0, 0.6], active=False)
    return {"name": "ConfigInfos", "rect": rect([0, 0.5], [480, 40], [900, 800]), "active": False,
            "components": [
                {"type": "Image", "color": [0, 0, 0, 0.6]},
                {"type": "UIConfigInfos", "active": False,
                 "btnInfantry": ref(base + "/BtnInfantry", "Button"), "btnCavalry": ref(base + "/BtnCavalry", "Button"),
                 "btnArmor": ref(base + "/BtnArmor", "Button"), "btnArcraft": ref(base + "/BtnAircraft", "Button"),
                 "btnConfig": ref(base + "/ItemPage", "Button"),
                 "objTemplateOption": ref(base + "/Templates/Option"),
                 "pageObjs": [ref(base + "/Page%d" % i) for i in range(4)],
                 "selectRects": [ref(base + "/Frames/MainFrame", "UIRect"), ref(base + "/Frames/ViceFrame", "UIRect")],
                 "selectItemRects": [ref(base + "/Frames/ItemFrame", "UIRect")],
                 "contents": [ref(base + "/Page0/MainGuns"), ref(base + "/Page0/ViceGuns")]}],
            "children": page_buttons + [page0] + others + [
                button("ItemPage", "i", [1, 0], [-60, 50], (80, 60)),
                {"name": "Frames", "rect": FULL, "active": False, "children": [
                    frame("MainFrame"), frame("ViceFrame"), frame("ItemFrame")]},
                {"name": "Templates", "rect": FULL, "active": False, "children": [
                    {"name": "Option", "rect": rect([0.5, 0.5], [0, 0], [110, 100]),
                     "components": [{"type": "Image", "color": [1, 1, 1, 0.3]}, {"type": "Button"}],
                     "children": [text("Label", "", font=18)]}]}]}


def item_page():
    base = "Canvas/ItemConfig"
    return {"name": "ItemConfig", "rect": rect([1, 0.5], [-420, 40], [600, 700]), "active": False,
            "components": [
                {"type": "Image", "color": [0, 0, 0, 0.6]},
                {"type": "UIItemConfigPage", "active": False, "transItem": ref(base + "/Preview"),
                 "textGunInfo": ref(base + "/Info", "Text")}],
            "children": [{"name": "Preview", "rect": rect([0.5, 1], [0, -150], [400, 250])},
                         text("Info", "", full=False, offset=(0, -150), size=(560, 360), font=24)]}


# ---- the scene --------------------------------------------------------------------------------------------------

def hud(root):
    game = json.loads((root / "assets/scenes/Game.json").read_text(encoding="utf-8"))
    canvas = next(o for o in game["objects"] if o.get("name") == "Canvas")
    # The battle's screens draw above the run's; the deployment screen covers the HUD, the loadout pages and the
    # statistics page sit above it.
    children = canvas["children"] + [game_mode(), flag_fills(), game_hint(), deploy_screen(), config_infos(),
                                     item_page()]
    return dict(canvas, children=children)


def player(root, spawn):
    template = json.loads((root / "assets/resources/Player/Player.json").read_text(encoding="utf-8"))
    p = template["objects"][0]
    p = dict(p, name="Player", position=spawn, active=False)
    p["components"] = [dict(c, active=False) if c["type"] == "Player" else c for c in p["components"]]
    return p


def soldiers(root, desc, top):
    s = desc["soldiers"]
    template = json.loads((root / "assets/resources" / (s["template"] + ".json")).read_text(encoding="utf-8"))
    original = template["objects"][0]
    out = []
    for placed in s["friendly"] + s["enemy"]:
        soldier = renamed_refs(original, original["name"], placed["name"])
        soldier["name"] = placed["name"]
        soldier["position"] = [placed["at"][0], top + 0.9, placed["at"][1]]
        soldier["rotation"] = [0, placed["yaw"], 0]
        out.append(soldier)
    return out


def vehicles(desc, top):
    v = desc["vehicles"]
    return [{"template": p["template"], "name": p["name"], "position": [p["at"][0], top + p.get("lift", 0), p["at"][1]],
             "rotation": [0, p["yaw"], 0]} for p in v["friendly"] + v["enemy"]]


def battle_scene(root, desc):
    g = desc["ground"]
    top = g["top"]
    s = desc["soldiers"]
    ov = desc["overview"]
    nav = dict(desc["navigation"], bake=True, layers=[g["layer"]])
    team = lambda side: [ref(p["name"], "Robot") for p in s[side]]
    armour = lambda side: [ref(p["name"], "Armor") for p in desc["vehicles"][side]]
    objects = [
        {"name": "UICamera", "tag": "UICamera", "components": [{"type": "Camera", "depth": 10}]},
        hud(root),
        {"name": "Ground", "layer": g["layer"], "position": [0, top - 0.5, 0],
         "components": [{"type": "BoxCollider", "size": [g["size"], 1, g["size"]]}]},
        {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "kind": "Directional"}]},
        {"name": "CameraForces", "active": False, "position": ov["at"], "rotation": [ov["pitch"], 0, 0],
         "components": [{"type": "Camera", "depth": 5}]},
        {"name": "Objective", "position": [desc["flag"][0], top, desc["flag"][1]]},
        player(root, [0, top + 1, 0]),
    ] + soldiers(root, desc, top) + vehicles(desc, top) + [
        {"name": "Battle", "components": [{
            "type": "Battle", "deploy": ref("Canvas/Deploy", "UIDeploy"),
            "friendlyTeam": team("friendly"), "enemyTeam": team("enemy"), "friendlyArmor": armour("friendly"),
            "enemyArmor": armour("enemy"),
            "flag": ref("Objective"), "gameType": desc["gameType"], "roundTime": desc["roundTime"],
            "holdTime": desc["holdTime"]}]},
    ]
    return {"format": 1, "settings": {"navigation": nav}, "objects": objects}


def outputs(root):
    desc = json.loads((root / "tools/battlegen/battle.json").read_text(encoding="utf-8"))
    scene = battle_scene(root, desc)
    return {"assets/scenes/Battle.json": (json.dumps(scene, indent=1, ensure_ascii=False) + "\n").encode("utf-8")}


if __name__ == "__main__":
    sys.exit(scenegen.main(sys.argv[1:], outputs, "tools/battlegen/battle.json", "tools/battlegen/battlegen.py",
                           __doc__))
