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


NOTES = """# Sprites

Flat vector sprites, one SVG per sprite name (the file name without `.svg`).
They are generated: edit `tools/art/` and run `python3 tools/art/generate.py`,
do not edit the SVGs by hand. The build rasterizes them into one atlas
(`tools/atlas/`). A sprite's viewBox is its natural size in scene units
times 100 (the "units" column); its width/height attributes are the raster
size.

Placement notes:

- Building `building_<season>_<level>` (seasons winter, spring, summer,
  autumn; levels 0..6, 0 looks like 1): 4.8 x 2.2, the building stands on
  the bottom edge. Door leaves (0.3 x 0.6) go at (-0.15, -0.70) and
  (+0.15, -0.70) from the building's centre: `door_left_<level>`,
  `door_right_<level>`, winter: `door_winter_left_<level>`,
  `door_winter_right_<level>`.
- `price_board` 3.2 x 1.1: the dark text panel is centred on the sprite,
  about 2.6 x 0.6; `price_board_pulse` is the same board lit up.
- `radio` 1.6 x 1.1: the dial spans x -0.38 .. 0.38 at y +0.12 from its
  centre, where `radio_marker` moves.
- `bonus_exp`, `bonus_money` (240 x 90 reference pixels): the countdown
  goes in the right circle, 75 px right of the centre.
- `lever` is drawn upright (on); the scene flips it by scale for off.
- `menel_rest_<k>`, `menel_action<1..5>_<k>`: the street character, feet
  on the bottom edge, facing right.
- Cars `car_<shape>_<colour>` face +x; shapes hatch, sedan, pickup, van,
  suv; colours red, blue, yellow, green, white, orange, grey, purple, teal,
  pink.
- Achievement medals `achievement_0` .. `achievement_26` are in full
  colour; dim the unearned ones by tint.
- Shop: `icon_<business>`, `icon_<business>_gold`, `icon_<business>_up`,
  `icon_<business>_gold_up` for myjnia, restaurant, beer, garage, toilet,
  fries, turbo, grocery, hotdog; `icon_station_up`, `icon_dispenser_up`;
  card faces `shop_button`, `shop_button_gold` (light, so the green
  affordability tint shows).

## All sprites

| name | family | units |
|---|---|---|
"""


def write_index(sprites):
    rows = []
    for name, (fam, doc) in sorted(sprites.items()):
        rows.append(f"| {name} | {fam} | {doc.w / 100:g} x {doc.h / 100:g} |")
    text = NOTES + "\n".join(rows) + "\n"
    path = os.path.join(OUT, "README.md")
    if not os.path.exists(path) or open(path).read() != text:
        with open(path, "w") as f:
            f.write(text)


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
        write_index(sprites)
        stale = sorted(f[:-4] for f in os.listdir(OUT) if f.endswith(".svg") and f[:-4] not in sprites)
        if stale:
            print("not made by any family:", " ".join(stale))
    print(f"{len(sprites)} sprites")
    if args.sheet:
        sheet(sprites, args.sheet)


if __name__ == "__main__":
    main()
