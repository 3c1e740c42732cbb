#!/usr/bin/env python3
"""Puts the browser site together: the page, the program and the pack in parts.

Usage: make-site.py WEB_BUILD ASSETS SITE
The pack is cut into the parts of pack-parts.txt ("title" also holds a font and the privacy page;
files the list does not name go to "rest"). A language's copies of files go to parts of their own,
one beside each part that holds their originals ("board-it" beside "board"; its text catalogue in
"first-it"), so that a page fetches the language in use and no other. Each part is one file,
pack/<part>.pack, and pack/index.json tells where each file lies in it and where the page's file system wants it.
The program, its script, the index and the parts are also kept gzipped beside themselves (NAME.gz):
the page fetches those and unpacks them itself, so a host that sends files as they are (no
compression of its own, no special headers) still sends the small ones.
"""
import gzip
import json
import os
import re
import shutil
import sys


def keep_gzipped(path):
    """Writes PATH.gz beside PATH, the same bytes on every build."""
    with open(path, "rb") as plain, open(path + ".gz", "wb") as out:
        out.write(gzip.compress(plain.read(), compresslevel=9, mtime=0))


LANGUAGE_CODE = re.compile(r"^[a-z]{2,3}(_[A-Z]{2})?$")  # a language's folder: "it", "pt_BR"
here = os.path.dirname(os.path.abspath(__file__))
web_build, assets, site = sys.argv[1:4]
# The title's words are in the regular font; the bold one (later scenes) comes with the board.
FONTS = {"title": ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"],
         "board": ["/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"]}

os.makedirs(os.path.join(site, "pack"), exist_ok=True)
for name in ("index.html", "lollyvale-page.js"):
    shutil.copyfile(os.path.join(here, name), os.path.join(site, name))
for name in ("lollyvale.js", "lollyvale.wasm"):
    shutil.copyfile(os.path.join(web_build, name), os.path.join(site, name))
    keep_gzipped(os.path.join(site, name))
privacy = os.path.join(here, "..", "data", "privacy.html")
shutil.copyfile(privacy, os.path.join(site, "privacy.html"))
shutil.copyfile(os.path.join(here, "..", "data", "lollyvale.svg"), os.path.join(site, "lollyvale.svg"))

order, part_of = [], {}
for line in open(os.path.join(here, "pack-parts.txt"), encoding="utf-8"):
    if line.startswith("#") or not line.strip():
        continue
    part, name = line.rstrip("\n").split("\t", 1)
    if part not in order:
        order.append(part)
    part_of[name] = part
order.append("rest")
# A skeleton's atlas pictures go with its atlas.
for name, part in list(part_of.items()):
    if name.endswith(".atlas") and os.path.isfile(os.path.join(assets, name)):
        for line in open(os.path.join(assets, name), encoding="utf-8", errors="replace"):
            page = line.strip()
            if page.endswith(".png") and ":" not in page:
                picture = os.path.join("images", page)
                if os.path.isfile(os.path.join(assets, picture)) and order.index(part_of.get(picture, "rest")) > order.index(part):
                    part_of[picture] = part


def language_copy(relative):
    """A language's copy of a file: its language and the original's name ("sounds/it/a.mp3" gives
    ("it", "sounds/a.mp3"); the text catalogue "locale/it.mo" is the splash's), else None."""
    pieces = relative.split("/")
    if len(pieces) == 2 and pieces[0] == "locale" and pieces[1].endswith(".mo"):
        return pieces[1][:-3], None
    if len(pieces) == 3 and LANGUAGE_CODE.match(pieces[1]):
        return pieces[1], pieces[0] + "/" + pieces[2]
    return None


def part_of_file(relative):
    """The part a file of the pack goes to: a language's copy to its original's part in that language
    ("board-it"), the catalogue of a language to "first-<code>", which comes before the program starts."""
    copy = language_copy(relative)
    if copy is None:
        return part_of.get(relative, "rest")
    language, original = copy
    return (part_of.get(original, "rest") if original else "first") + "-" + language


files = {part: [] for part in order}
for part, fonts in FONTS.items():
    files[part] += [(font, font) for font in fonts]
files["title"].append((privacy, "/lollyvale/privacy.html"))
for folder, _, names in sorted(os.walk(assets)):
    for name in sorted(names):
        path = os.path.join(folder, name)
        relative = os.path.relpath(path, assets)
        if name.endswith(".stamp"):
            continue
        files.setdefault(part_of_file(relative), []).append((path, "/lollyvale/assets/" + relative))

# A language's part follows its original part; the page fetches only the language in use.
languages = sorted({name.rsplit("-", 1)[1] for name in files if "-" in name})
order += [f"{part}-{language}" for language in languages for part in order if f"{part}-{language}" in files]
index = {"languages": languages, "parts": []}
for part in order:
    offset, entries = 0, []
    with open(os.path.join(site, "pack", part + ".pack"), "wb") as out:
        for source, target in files[part]:
            data = open(source, "rb").read()
            out.write(data)
            entries.append([target, offset, len(data)])
            offset += len(data)
    keep_gzipped(os.path.join(site, "pack", part + ".pack"))
    entry = {"name": part, "file": "pack/" + part + ".pack", "bytes": offset, "files": entries}
    if "-" in part:
        entry["of"], entry["language"] = part.rsplit("-", 1)
    index["parts"].append(entry)
with open(os.path.join(site, "pack", "index.json"), "w", encoding="utf-8") as out:
    json.dump(index, out, separators=(",", ":"))
keep_gzipped(os.path.join(site, "pack", "index.json"))
