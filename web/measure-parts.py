#!/usr/bin/env python3
"""Writes the pack's parts for the browser (pack-parts.txt) from one whole game played headless.

Usage: measure-parts.py PROGRAM ASSETS OUT
The game is autoplayed under strace; every file of the pack is put in the part of the scene that used
it first: "first" (the splash), "title" (the title screen, brought while the splash shows), "board"
(the opening run and the board), "station1" ... "station7" (Phase2 ... Phase8). A scene is made before
its line is logged, so what the title opens while it is made (at the end of the splash) follows the
splash's line: "first" is what opens before it. Files that the run never used are left out: the site
puts them in the part "rest", loaded last.
"""
import os
import re
import subprocess
import sys
import tempfile

program, assets, out = sys.argv[1:4]
assets = os.path.realpath(assets)
scene_part = {"SplashScreen": "title", "MainScreen": "title", "Phase1": "board", "LevelScreen": "board"}
for n in range(2, 9):
    scene_part[f"Phase{n}"] = f"station{n - 1}"

with tempfile.TemporaryDirectory() as work:
    trace = os.path.join(work, "trace.txt")
    strace = os.path.join(work, "strace.txt")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    subprocess.run(["strace", "-f", "-qq", "-e", "trace=openat,write", "-e", "signal=none", "-s", "300",
                    "-o", strace, program, "--headless", "--autoplay", "--no-mistakes", "--seconds", "1000",
                    "--assets", assets, "--data-dir", os.path.join(work, "data"), "--trace", trace],
                   env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The pictures, skeletons and particles in the order they were opened, between the scenes' lines.
    events = []
    for line in open(strace, encoding="utf-8", errors="replace"):
        scene = re.search(r'write\(\d+, "[0-9.]+ scene (\w+)', line)
        if scene:
            events.append(("scene", scene.group(1)))
            continue
        opened = re.search(r'openat\(AT_FDCWD, "' + re.escape(assets) + r'/([^"]+)", O_RDONLY[^D]*\) = \d', line)
        if opened and "O_DIRECTORY" not in line:
            events.append(("file", opened.group(1)))
    # The sounds are named in the trace itself (the headless run opens no sound files).
    for line in open(trace, encoding="utf-8"):
        scene = re.match(r"[0-9.]+ scene (\w+)", line)
        if scene:
            events.append(("scene-of-sounds", scene.group(1)))
        sound = re.match(r"[0-9.]+ (?:sound play \d+ loop=\d|music play loop=\d) (.+)$", line.rstrip("\n"))
        if sound:
            name = sound.group(1)
            events.append(("file", name if "/" in name else ("music/" if "music play" in line else "sounds/") + name))

parts = {}
for kind in ("scene", "scene-of-sounds"):
    current = "first"
    for what, value in events:
        if what == kind:
            current = scene_part.get(value, current)
        elif what == "file" and (kind == "scene") == (not value.startswith(("sounds/", "music/"))):
            value = os.path.normpath(value)
            if os.path.isfile(os.path.join(assets, value)):
                parts.setdefault(value, current)

order = ["first", "title", "board"] + [f"station{n}" for n in range(1, 8)]
with open(out, "w", encoding="utf-8") as f:
    f.write("# The pack's parts in the browser: part, then file. Written by measure-parts.py.\n")
    for part in order:
        for name in sorted(n for n, p in parts.items() if p == part):
            f.write(f"{part}\t{name}\n")
