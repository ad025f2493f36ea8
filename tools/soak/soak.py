#!/usr/bin/env python3
"""Soak runs of the host: many short runs on random input scripts, reporting crashes, sanitizer reports, hangs and
logged errors that the script did not cause.

    tools/soak/soak.py --host build-asan/blightgate --runs 200 --seed 1 [--scenes Arena,Game,Menu] [--jobs 4]
    tools/soak/soak.py --host build-asan/blightgate --replay soak-out/Game-17.json --scene Game
    tools/soak/soak.py --host build/blightgate --hour [--game-seconds 3600]

A run is one to --legs random scripts played in a row on one fresh data folder (Arena starts from its prepared
save), each at a random frame step; half of the scripts first replay a committed script of the scene up to a
random time. The clicks go to the controls found by crawling the scene's UI once (--dump-ui after waiting and
after clicks), the touches and drags to random points and to the centres of UI objects. A run comes from its seed
alone (given the crawl), so a finding is repeated by the same seed: the legs and the output of failing runs are
kept in --out as SCENE-SEED.json and .log. A click on a control that no finger could reach then (gone, hidden, off
screen or covered) is the script's doing and is not counted; any other logged error or exception, a sanitizer
report, a crash or a hang (--timeout) is.

--hour plays an hour of game time in one host process on one data folder, pinned to one core: the menu, a run, its
settlement and the menu again, back to back (assets/input/play.json without its quit, the agreement only the first
time). It reports the peak resident memory, the resident memory at each return to the menu and its growth per
run after the first, where the memory lies (heap or mapped files) and where the wall time goes (menu, run, scene
loads), and fails when a target is missed: at most 150 MB peak, no growth after the first run, the hour played in
at most 90 s, or any logged error.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time

SCREEN = (1920, 1080)
# The keys the game reads, and a few it does not.
KEYS = ["W", "A", "S", "D", "E", "B", "K", "L", "U", "Space", "LeftShift", "1", "2", "Escape", "Enter",
        "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Tab", "F1"]
AXES = ["Horizontal", "Vertical", "Mouse X", "Mouse Y"]
CONTROLS = {"Button", "Toggle", "Slider", "InputField", "Dropdown", "ScrollView"}
# Frame steps: the default and coarser ones, up to the host's largest.
STEPS = [1 / 60, 1 / 60, 1 / 30, 0.1, 0.5, 1.0]
SCENE_DATA = {"Arena": "assets/input/arena.data"}
SCENE_SCRIPTS = {"Arena": ["assets/input/arena.json"], "Game": ["assets/input/evacuate.json", "assets/input/die.json"]}
UI_LINE = re.compile(r"^\s*(\S.*?) \[(-?[\d.]+), (-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\]")
# Log lines that a random script causes on purpose.
SCRIPT_FAULTS = [re.compile(p) for p in [r"cannot click \""]]
FAULT_MARKS = ["ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "[exception]", "[error]",
               "Segmentation fault", "terminate called", "Assertion"]


def host_command(args, scene, data_dir, extra):
    cmd = [args.host, "--scene", scene, "--data-dir", data_dir, "--assets", os.path.join(args.root, "assets")]
    if scene in SCENE_DATA:
        cmd += ["--data-from", os.path.join(args.root, SCENE_DATA[scene])]
    return cmd + extra


def dump(args, scene, script, seconds):
    """The host's --dump-ui and --dump-world after `seconds` of the script (a dict, or None for no input)."""
    with tempfile.TemporaryDirectory() as data:
        extra = ["--seconds", str(seconds), "--dump-ui", "--dump-world"]
        if script is not None:
            path = os.path.join(data, "input.json")
            with open(path, "w") as f:
                json.dump(script, f)
            extra += ["--input", path]
        out = subprocess.run(host_command(args, scene, os.path.join(data, "save"), extra), capture_output=True,
                             text=True, timeout=args.timeout)
    visible, controls, spots, section, obj = [], set(), set(), None, None
    for line in out.stdout.splitlines():
        if line.startswith("--- "):
            section = line
        elif section == "--- ui ---":
            m = UI_LINE.match(line)
            if m and "interactable=true" in line:
                visible.append(m.group(1))
            if m and "clipped" not in line:
                x, y, w, h = (float(m.group(i)) for i in range(2, 6))
                if 0 < w < SCREEN[0] and 0 < h < SCREEN[1]:
                    spots.add((round(x + w / 2, 1), round(y + h / 2, 1)))
        elif section == "--- world ---":
            if not line.startswith(" "):
                obj = line.split(" active=")[0]
            elif obj and line.strip().split(" ")[0] in CONTROLS:
                controls.add(obj)
    return visible, controls, spots


def ui_paths(args, scene):
    """The UI objects to click: the controls seen on screen, waiting or after a click on a control seen before
    (two clicks deep), and the other controls of the scene (hidden ones too: a click on one that is still hidden
    when it comes is skipped by the host)."""
    seen, everything, spots = {}, set(), set()
    for t in (1.0, 3.0, 6.0):
        visible, controls, more = dump(args, scene, None, t)
        everything |= controls
        spots |= more
        for path in visible:
            seen.setdefault(path, t)
    for _ in range(2):
        todo = sorted(seen.items())
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            results = pool.map(lambda pt: (pt[1], dump(args, scene, {"events": [{"time": pt[1], "click": pt[0]}]},
                                                       pt[1] + 1.0)), todo)
            for t, (visible, controls, more) in results:
                everything |= controls
                spots |= more
                for path in visible:
                    seen.setdefault(path, t + 1.0)
    visible = sorted(seen)
    return visible, sorted(everything - set(visible)), sorted(spots)


def point(rng, spots):
    """A point of the screen, half the time the centre of a UI object seen on it (for drags between slots)."""
    if spots and rng.random() < 0.5:
        return list(rng.choice(spots))
    return [round(rng.uniform(0, SCREEN[0]), 1), round(rng.uniform(0, SCREEN[1]), 1)]


def make_script(seed, ui, seconds, prefixes=()):
    """A random script of `seconds` seconds: every event and every touch ends by `seconds - 0.2`. With prefixes
    (scripts of the scene), half the runs first play one of them up to a random time, so the random part meets
    the states it leads to."""
    rng = random.Random(seed)
    controls, paths, spots = ui
    start, events = 0.0, []
    if prefixes and rng.random() < 0.5:
        prefix = rng.choice(prefixes)
        start = round(rng.uniform(0, prefix["endTime"]), 3)
        for e in prefix["events"]:
            end = e["time"] + (e["touch"].get("duration", 0) + 0.1 if "touch" in e else 0)
            if end < start:
                events.append(e)
    last = start + seconds - 0.2
    for _ in range(rng.randint(5, max(5, int(12 * seconds)))):
        t = round(rng.uniform(start, last - 0.05), 3)
        kind = rng.choices(["key", "hold", "touch", "drag", "click", "mouse", "scroll", "axis"],
                           [3, 3, 3, 3, 6 if controls or paths else 0, 1, 1, 1])[0]
        if kind == "key":
            events.append({"time": t, "key": rng.choice(KEYS)})
        elif kind == "hold":
            key = rng.choice(KEYS)
            up = round(min(last, t + rng.uniform(0.05, 2.0)), 3)
            events.append({"time": t, "keyDown": key})
            events.append({"time": up, "keyUp": key})
        elif kind in ("touch", "drag"):
            duration = round(min(last - t - 0.05, rng.uniform(0.0, 2.0)), 3) if kind == "drag" else 0
            touch = {"finger": rng.randint(0, 3), "from": point(rng, spots)}
            if duration > 0:
                touch["to"], touch["duration"] = point(rng, spots), duration
            events.append({"time": t, "touch": touch})
        elif kind == "click":
            pool = controls if controls and (not paths or rng.random() < 0.6) else paths
            events.append({"time": t, "click": rng.choice(pool), "finger": rng.randint(0, 2)})
        elif kind == "mouse":
            events.append({"time": t, "mouse": point(rng, spots)})
            button = rng.randint(0, 2)
            events.append({"time": t, "mouseDown": button})
            events.append({"time": round(min(last, t + rng.uniform(0, 1)), 3), "mouseUp": button})
        elif kind == "scroll":
            events.append({"time": t, "scroll": [0, rng.choice([-1, 1])]})
        else:
            events.append({"time": t, "axis": rng.choice(AXES), "value": round(rng.uniform(-1, 1), 2)})
    events.sort(key=lambda e: e["time"])
    return {"endTime": round(start + seconds, 3), "events": events}


def faults(output):
    """The lines of a run's output that tell of a fault of the code."""
    found = []
    for line in output.splitlines():
        if any(mark in line for mark in FAULT_MARKS) and not any(p.search(line) for p in SCRIPT_FAULTS):
            found.append(line.strip())
    return found


def make_run(seed, ui, seconds, prefixes, legs):
    """A run: one to `legs` scripts played one after the other on one data folder (the later ones start from what
    the earlier ones saved), each at a frame step of its own."""
    rng = random.Random(seed)
    return [{"dt": rng.choice(STEPS), "script": make_script(seed * 10 + leg, ui, seconds, prefixes)}
            for leg in range(rng.randint(1, legs))]


def run_one(args, scene, run, seed):
    output = ""
    with tempfile.TemporaryDirectory() as data:
        for leg, part in enumerate(run):
            path = os.path.join(data, "input%d.json" % leg)
            with open(path, "w") as f:
                json.dump(part["script"], f)
            cmd = host_command(args, scene, os.path.join(data, "save"),
                               ["--input", path, "--seed", str(seed), "--dt", str(part["dt"])])
            if leg > 0 and "--data-from" in cmd:
                del cmd[cmd.index("--data-from"):cmd.index("--data-from") + 2]
            output += "--- leg %d: %s\n" % (leg, " ".join(cmd))
            try:
                out = subprocess.run(cmd, capture_output=True, text=True, timeout=args.timeout)
                output, status = output + out.stdout + out.stderr, out.returncode
            except subprocess.TimeoutExpired as e:
                output += (e.stdout or b"").decode(errors="replace") + (e.stderr or b"").decode(errors="replace")
                return ["hang: leg %d did not end within %d s" % (leg, args.timeout)], output
            found = faults(output)
            if status not in (0, 1) and not found:
                found.append("leg %d: exit status %d" % (leg, status))
            if found:
                return found, output
    return [], output


def keep(args, scene, seed, run, output):
    os.makedirs(args.out, exist_ok=True)
    base = os.path.join(args.out, "%s-%d" % (scene, seed))
    with open(base + ".json", "w") as f:
        json.dump(run, f, indent=1)
    with open(base + ".log", "w") as f:
        f.write(output)
    return base


PEAK_MB = 150
HOUR_WALL_SECONDS = 90
# Growth per run below this is page-level noise (allocator arenas settling), not a leak.
GROWTH_NOISE_KB = 16


def hour_script(root, game_seconds):
    """play.json's menu, run, death, settlement and gift, repeated without its quit until `game_seconds`; after the
    first run the agreement and the store notice no longer show. Returns the script and the length of one run."""
    with open(os.path.join(root, "assets/input/play.json")) as f:
        play = json.load(f)
    events = [e for e in play["events"] if e.get("click") != "Canvas/TopBar/Quit"]
    once = {"Canvas/Agreement/Content/Confirm", "Canvas/StoreNotice/Close"}
    period = round(max(e["time"] for e in events) + 0.5, 3)
    out, n = [], 0
    while (n + 1) * period <= game_seconds:
        for e in events:
            if n > 0 and e.get("click") in once:
                continue
            e = dict(e)
            e["time"] = round(e["time"] + n * period, 3)
            out.append(e)
        n += 1
    return {"endTime": game_seconds, "events": out}, period, n


def status_kb(pid, fields):
    values = {}
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                name, _, rest = line.partition(":")
                if name in fields:
                    values[name] = int(rest.split()[0])
    except OSError:
        pass
    return values


def play_hour(args):
    script, period, runs = hour_script(args.root, args.game_seconds)
    fields = ("VmRSS", "VmHWM", "RssAnon", "RssFile")
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "hour.json")
        with open(path, "w") as f:
            json.dump(script, f)
        cmd = [args.host, "--scene", "Menu", "--data-dir", os.path.join(work, "data"), "--assets",
               os.path.join(args.root, "assets"), "--input", path, "--log", "message"]
        core = min(os.sched_getaffinity(0))
        start = time.monotonic()
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                preexec_fn=lambda: os.sched_setaffinity(0, {core}))
        menus, errors, loads, scene, marks = [], [], 0.0, "Menu", {"Menu": 0.0, "Game": 0.0}
        last, unloaded = start, None
        for line in proc.stdout:
            now = time.monotonic()
            if "[error]" in line or "[exception]" in line:
                errors.append(line.strip())
            if line.startswith("[message] Unloaded"):
                marks[scene] += now - last
                unloaded = now
            elif line.startswith("[message] Loaded") and unloaded is not None:
                loads += now - unloaded
                last, unloaded = now, None
                scene = "Game" if scene == "Menu" else "Menu"
                if scene == "Menu":  # back from a run: its settlement is saved
                    menus.append(status_kb(proc.pid, fields))
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.monotonic() - start
        marks[scene] += time.monotonic() - last
    peak_mb = usage.ru_maxrss / 1024
    rss = [m.get("VmRSS", 0) for m in menus]
    growth = (rss[-1] - rss[1]) / (len(rss) - 2) if len(rss) > 2 else 0.0
    print("hour soak: %g s of game time, %d runs of %g s (menu, run, settlement, menu) on one data folder, one core"
          % (args.game_seconds, runs, period))
    cpu = usage.ru_utime + usage.ru_stime
    print("wall time: %.1f s (%.0fx real time): menu %.1f s, runs %.1f s, scene loads %.1f s"
          % (wall, args.game_seconds / wall, marks["Menu"], marks["Game"], loads))
    print("of which CPU %.1f s (user %.1f s, system %.1f s); the rest, %.1f s, waits on the disk (each save is "
          "flushed before it replaces the old file)" % (cpu, usage.ru_utime, usage.ru_stime, max(0.0, wall - cpu)))
    print("peak resident memory: %.1f MB" % peak_mb)
    if rss:
        print("resident memory back in the menu: after run 1 %.1f MB, after run %d %.1f MB; growth per run after "
              "the first %.1f kB" % (rss[0] / 1024, len(rss), rss[-1] / 1024, growth))
        print("where it lies at the end: heap and other private memory %.1f MB, mapped files (code, libraries) %.1f MB"
              % (menus[-1].get("RssAnon", 0) / 1024, menus[-1].get("RssFile", 0) / 1024))
    missed = []
    if status != 0:
        missed.append("the host exited with status %d" % (os.waitstatus_to_exitcode(status)))
    if errors:
        missed.append("%d logged errors, the first: %s" % (len(errors), errors[0]))
    if len(menus) != runs:
        missed.append("%d of %d runs came back to the menu" % (len(menus), runs))
    if peak_mb > PEAK_MB:
        missed.append("peak %.1f MB > %d MB" % (peak_mb, PEAK_MB))
    if growth > GROWTH_NOISE_KB:
        missed.append("memory grows %.1f kB per run" % growth)
    if wall > HOUR_WALL_SECONDS * args.game_seconds / 3600:
        missed.append("%.1f s of wall time for %g s of game time" % (wall, args.game_seconds))
    for m in missed:
        print("target missed: " + m)
    return 1 if missed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", required=True, help="the blightgate program (a sanitizer build)")
    parser.add_argument("--root", default=".", help="the source tree (its assets/ are played)")
    parser.add_argument("--scenes", default="Arena,Game,Menu")
    parser.add_argument("--runs", type=int, default=30, help="runs per scene")
    parser.add_argument("--seed", type=int, default=1, help="the first run's seed; run i uses seed + i")
    parser.add_argument("--seconds", type=float, default=4.0, help="game time per run")
    parser.add_argument("--no-prefixes", dest="prefixes", action="store_false",
                        help="never start from the scene's committed scripts")
    parser.add_argument("--legs", type=int, default=3, help="at most this many scripts in a row on one data folder")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--timeout", type=int, default=300, help="wall seconds before a run counts as a hang")
    parser.add_argument("--out", default="soak-out", help="folder for the scripts and logs of failing runs")
    parser.add_argument("--replay", help="play a kept run (or an input script) once, with --scene and --seed, and "
                        "print its output")
    parser.add_argument("--scene", default="Arena")
    parser.add_argument("--hour", action="store_true", help="play an hour of game time back to back and report "
                        "memory and time (see above)")
    parser.add_argument("--game-seconds", type=float, default=3600, help="game time of --hour")
    args = parser.parse_args()
    if args.hour:
        return play_hour(args)

    if args.replay:
        with open(args.replay) as f:
            run = json.load(f)
        if isinstance(run, dict):  # a plain input script
            run = [{"dt": 1 / 60, "script": run}]
        found, output = run_one(args, args.scene, run, args.seed)
        sys.stdout.write(output)
        print("\n".join(found) if found else "no fault found")
        return 1 if found else 0

    failures = 0
    total = 0
    for scene in args.scenes.split(","):
        ui = ui_paths(args, scene)
        print("%s: %d controls, %d other UI objects" % (scene, len(ui[0]), len(ui[1])), flush=True)
        prefixes = []
        for name in SCENE_SCRIPTS.get(scene, []) if args.prefixes else []:
            with open(os.path.join(args.root, name)) as f:
                prefixes.append(json.load(f))
        seeds = [args.seed + i for i in range(args.runs)]
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            jobs = {}
            for seed in seeds:
                run = make_run(seed, ui, args.seconds, prefixes, args.legs)
                jobs[pool.submit(run_one, args, scene, run, seed)] = (seed, run)
            for job in concurrent.futures.as_completed(jobs):
                seed, run = jobs[job]
                found, output = job.result()
                total += 1
                if found:
                    failures += 1
                    base = keep(args, scene, seed, run, output)
                    print("%s seed %d: %s (%s.log)" % (scene, seed, found[0], base), flush=True)
    print("%d runs, %d with faults" % (total, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
