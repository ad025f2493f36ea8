#!/usr/bin/python3
"""The generator refuses a description whose spawns and evacuation points break their rules, naming the rule.

    test_places.py ROOT     exits 1 naming each case that was not refused as it should be
"""
import copy
import json
import random
import sys
from pathlib import Path

import scenegen


def main(argv):
    root = Path(argv[0])
    desc = json.loads((root / "tools/scenegen/game.json").read_text(encoding="utf-8"))
    terrain = scenegen.Terrain(desc, random.Random(desc["seed"]), scenegen.map_sites(desc))
    scenegen.check_places(desc, terrain)  # the shipped description passes
    first, spawn = desc["playerSpawns"]["points"][0], desc["playerSpawns"]["points"][4]

    def spawns(d, points):
        d["playerSpawns"]["points"] = points

    def evacuation(d, points):
        d["evacuation"]["points"] = points

    more_spawns = lambda *p: lambda d: spawns(d, d["playerSpawns"]["points"] + list(p))
    more_points = lambda *p: lambda d: evacuation(d, d["evacuation"]["points"] + list(p))
    cases = [
        ("a spawn in a town", more_spawns([-859, -436]), "a spawn lies in zombie country"),
        ("a spawn far from the trade post", more_spawns([-950, -1200]),
         "a spawn is not a run of 200 to 450 from the trade post"),
        ("two spawns side by side", more_spawns([spawn[0] + 60, spawn[1]]), "two spawns are closer than 150"),
        ("an evacuation point by a spawn", more_points([first[0], first[1] - 40]),
         "an evacuation point is closer than 150 to a spawn"),
        ("no evacuation point near", lambda d: evacuation(d, d["evacuation"]["points"][4:]),
         "the nearest evacuation point is"),
        ("the nearest one out in the quiet", more_points([spawn[0], spawn[1] - 250]),
         "the way to the nearest evacuation point passes no zombie country"),
        ("an evacuation point in a lake", more_points([457, -1003]),
         "a place of the map is not on dry land at (457, -1003)"),
    ]
    failed = 0
    for name, change, message in cases:
        bad = copy.deepcopy(desc)
        change(bad)
        try:
            scenegen.check_places(bad, terrain)
            refusal = "nothing"
        except SystemExit as e:
            refusal = str(e)
        if message not in refusal:
            print("%s: expected a refusal naming \"%s\", got: %s" % (name, message, refusal), file=sys.stderr)
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
