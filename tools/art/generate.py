#!/usr/bin/env python3
"""Writes every sprite of the game as an SVG into assets/sprites/.

    python3 tools/art/generate.py            # write all sprites
    python3 tools/art/generate.py --sheet D  # also render contact sheets into D

Each family module returns {name: Doc}; the name is the file name. Files in
assets/sprites/ that no family makes any more are listed, not deleted.
"""

import argparse
import importlib
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "assets", "sprites")

ALL_FAMILIES = ["world", "station", "cars", "character", "ui", "shop", "bonus", "achievements", "icon"]
FAMILIES = ALL_FAMILIES


def collect():
    sprites = {}
    for fam in FAMILIES:
        mod = importlib.import_module(fam)
        for name, doc in mod.sprites().items():
            if name in sprites:
                raise SystemExit(f"sprite {name} made twice ({fam})")
            sprites[name] = (fam, doc)
    if FAMILIES == ALL_FAMILIES:
        from aliases import ALIASES
        for name, source in ALIASES.items():
            if name in sprites:
                raise SystemExit(f"alias {name} is also a drawn sprite")
            sprites[name] = ("aliases", sprites[source][1])
    return sprites


def sheet(sprites, outdir):
    os.makedirs(outdir, exist_ok=True)
    by_family = {}
    for name, (fam, _) in sorted(sprites.items()):
        by_family.setdefault(fam, []).append(name)
    with tempfile.TemporaryDirectory() as tmp:
        for fam, names in by_family.items():
            pngs = []
            for n in names:
                png = os.path.join(tmp, n + ".png")
                subprocess.run(["rsvg-convert", "-w", "200", "-h", "200", "-a", "-o", png,
                                os.path.join(OUT, n + ".svg")], check=True)
                pngs.append(png)
            subprocess.run(["montage", "-font", "DejaVu-Sans", "-label", "%t", "-pointsize", "14", *pngs, "-tile", "8x", "-geometry",
                            "200x200+6+6", "-background", "#808890", os.path.join(outdir, fam + ".png")], check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sheet", help="render one contact sheet per family into this folder")
    ap.add_argument("--only", help="comma-separated families")
    args = ap.parse_args()
    global FAMILIES
    if args.only:
        FAMILIES = args.only.split(",")
    sprites = collect()
    os.makedirs(OUT, exist_ok=True)
    for name, (_, doc) in sprites.items():
        text = doc.render()
        path = os.path.join(OUT, name + ".svg")
        if not os.path.exists(path) or open(path).read() != text:
            with open(path, "w") as f:
                f.write(text)
    if not args.only:
        stale = sorted(f[:-4] for f in os.listdir(OUT) if f.endswith(".svg") and f[:-4] not in sprites)
        if stale:
            print("not made by any family:", " ".join(stale))
    print(f"{len(sprites)} sprites")
    if args.sheet:
        sheet(sprites, args.sheet)


if __name__ == "__main__":
    main()
