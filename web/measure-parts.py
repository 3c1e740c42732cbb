#!/usr/bin/env python3
"""Writes the pack's parts for the browser (pack-parts.txt) from whole games played headless.

Usage: measure-parts.py PROGRAM ASSETS OUT
Several games are autoplayed under strace: different seeds, with and without mistakes, and a few
random players, so that the letters, flavours, counts and shapes one game never draws are drawn by
another. Every file of the pack is put in the part of the scene that used it first: "first" (the
splash), "title" (the title screen, brought while the splash shows), "board" (the opening run and the
board), "station1" ... "station7" (Phase2 ... Phase8). A station's making starts where the game tells
the host of its screen, so what a station opens as it is made is the station's, not the board's.
Other scenes are made before their line is logged: what the title opens while it is made (at the
end of the splash) follows the splash's line ("first" is what opens before it), and what the opening
run shows first comes with the title, whose play button opens it at once. Over the games,
a file goes to the earliest of the parts that used it in any of them (the page makes a station wait
for the parts before it too). A file that no game used but whose family one did (the same name but
for a number or a lone letter: a face, a letter, a count) goes with its family. Other files are left out: the site puts them in the part
"rest", loaded last. The languages' copies of files are not measured: the site puts each beside its
original's part.
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

ORDER = ["first", "title", "board"] + [f"station{n}" for n in range(1, 8)]
SCENE_PART = {"SplashScreen": "title", "MainScreen": "title", "Phase1": "board", "LevelScreen": "board"}
for n in range(2, 9):
    SCENE_PART[f"Phase{n}"] = f"station{n - 1}"
# The games measured: the autoplay with and without its mistakes, and random players.
GAMES = [["--autoplay", "--no-mistakes", "--seed", str(seed)] for seed in (1, 2, 3, 4, 5, 6)] + \
        [["--autoplay", "--seed", str(seed)] for seed in (11, 12, 13, 14, 15, 16)] + \
        [["--monkey", str(seed), "--seed", str(seed)] for seed in (21, 22, 23)]


def play(program, assets, work, number, game):
    """The files one game opened, in order, between the scenes' lines."""
    trace = os.path.join(work, f"trace{number}.txt")
    strace = os.path.join(work, f"strace{number}.txt")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    subprocess.run(["strace", "-f", "-qq", "-e", "trace=openat,write", "-e", "signal=none", "-s", "300",
                    "-o", strace, program, "--headless", "--seconds", "1000", *game, "--assets", assets,
                    "--data-dir", os.path.join(work, f"data{number}"), "--trace", trace],
                   env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The pictures, skeletons and particles in the order they were opened, between the scenes' lines.
    events = []
    for line in open(strace, encoding="utf-8", errors="replace"):
        scene = re.search(r'write\(\d+, "[0-9.]+ (scene|host sendScreen \w+ :) (\w+)', line)
        if scene and (scene.group(1) == "scene" or SCENE_PART.get(scene.group(2), "").startswith("station")):
            events.append(("scene", scene.group(2)))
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
    os.remove(strace)
    return events


def first_parts(assets, events):
    """Each file's part in one game: the part of the scene that used it first."""
    parts = {}
    for kind in ("scene", "scene-of-sounds"):
        current = "first"
        for what, value in events:
            if what == kind:
                # Back on the title from a game (a random player's home button), the files are those
                # of the game being played: the title's own are those of its first showing.
                part = SCENE_PART.get(value, current)
                if part != "title" or current == "first":
                    current = part
            elif what == "file" and (kind == "scene") == (not value.startswith(("sounds/", "music/"))):
                value = os.path.normpath(value)
                if os.path.isfile(os.path.join(assets, value)):
                    parts.setdefault(value, current)
    return parts


def family(name):
    """A file's name with its numbers and lone letters left out: "images/Eye_Move7.png" and
    "sounds/thats the letter f.mp3" are of the families "images/Eye_Move#.png" and
    "sounds/thats the letter @.mp3"."""
    stem, extension = os.path.splitext(name)
    folder, base = os.path.split(stem)
    base = re.sub(r"\d+", "#", base)
    base = re.sub(r"(?<![A-Za-z])[a-z](?![A-Za-z])", "@", base)
    return os.path.join(folder, base) + extension


def family_parts(assets, parts):
    """The files no game used whose family one did (a face, a letter, a count that no seed drew): each
    goes to the earliest part of its family."""
    earliest = {}
    for name, part in parts.items():
        key = family(name)
        if key != name and (key not in earliest or ORDER.index(part) < ORDER.index(earliest[key])):
            earliest[key] = part
    found = {}
    for folder, _, names in os.walk(assets):
        for base in names:
            name = os.path.relpath(os.path.join(folder, base), assets)
            if name not in parts and family(name) in earliest:
                found[name] = earliest[family(name)]
    return found


def main():
    program, assets, out = sys.argv[1:4]
    assets = os.path.realpath(assets)
    parts = {}
    with tempfile.TemporaryDirectory() as work, \
            concurrent.futures.ThreadPoolExecutor(max(1, min(6, (os.cpu_count() or 2) // 2))) as pool:
        games = [pool.submit(play, program, assets, work, n, game) for n, game in enumerate(GAMES)]
        for game in games:
            for name, part in first_parts(assets, game.result()).items():
                if name not in parts or ORDER.index(part) < ORDER.index(parts[name]):
                    parts[name] = part
    for name, part in family_parts(assets, parts).items():
        parts.setdefault(name, part)
    with open(out, "w", encoding="utf-8") as f:
        f.write("# The pack's parts in the browser: part, then file. Written by measure-parts.py.\n")
        for part in ORDER:
            for name in sorted(n for n, p in parts.items() if p == part):
                f.write(f"{part}\t{name}\n")


if __name__ == "__main__":
    main()
