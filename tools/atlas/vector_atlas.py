#!/usr/bin/env python3
"""Packs every sprite SVG into one vector atlas for the web build.

    vector_atlas.py OUT.svg OUT.json OUT_DRAW.json SPRITE_DIR [SIZES_FILE [SOLID_FILE]]

The page paints OUT_DRAW.json, the sprites compiled to canvas drawing
commands (draw_commands.py), at the scale its screen needs, so the art stays
sharp on any phone and ships as vectors. OUT.svg is the same atlas as one
SVG, which the tests compare the painting with. OUT.json is the same index
the raster packer writes ({"width", "height", "sprites": {name: {"x", "y", "w",
"h", "units"}}}), in atlas units at scale 1.

Every cell's position and size are multiples of 4, so at scales of 1/4,
1/2, 3/4 and 1 each sprite fills whole pixels (no half-covered edge texels,
no seams between tiles). A clear gap of 4 units follows each cell, so
filtering never picks up a neighbour. Identical pictures share one cell.

SOLID_FILE (the raster packer's --solid output: {name: {"size": [png width,
png height], "solid": [x, y, w, h], "parts": [[x, y, w, h(, sx, sy, sw,
sh)], ...]}}) gives each sprite's largest fully opaque rectangle in its
raster and the parts it draws as; the index carries them as "solid": [x, y,
w, h] in the sprite's own units, shrunk to whole units inside, and "parts"
with every edge on the nearest unit (parts that meet still meet; the packer
left a margin for the rest), each part's solid shrunk inside as well.
"""
import json
import math
import os
import re
import sys

from draw_commands import Compiler, Refused

GRID = 4
GAP = 4
WIDTH = 4096
MAX_HEIGHT = 4096

ROOT_TAG = re.compile(r"<svg\b[^>]*>")


def attr(tag, name):
    m = re.search(r'\s%s="([^"]*)"' % name, tag)
    return m.group(1) if m else None


def up(v):
    return int(math.ceil(v / GRID)) * GRID


FIRST_RECT = re.compile(r"^(?:<defs>(.*?)</defs>)?\s*(<rect\b[^>]*>)", re.S)
SOLID_FILL = re.compile(r"^(#[0-9a-fA-F]{3}|#[0-9a-fA-F]{6}|url\(#[^)]*\))$")


def opaque(box, body):
    """Whether every pixel of the sprite is fully opaque: its first shape is
    a plain rectangle over the whole view box in a solid colour or a
    gradient of solid stops (what follows paints over it and keeps alpha 1).
    Conservative: anything it cannot read counts as see-through."""
    if re.search(r"mask|filter|clip-path|mix-blend|isolation", body):
        return False
    m = FIRST_RECT.match(body.strip())
    if not m:
        return False
    defs, rect = m.group(1) or "", m.group(2)
    if "opacity" in rect or "transparent" in defs or re.search(r"opacity=\"(?!1\")", defs):
        return False
    if attr(rect, "rx") or attr(rect, "ry") or attr(rect, "transform"):
        return False
    bx, by, bw, bh = [float(v) for v in re.split(r"[\s,]+", box.strip())]
    try:
        x, y = float(attr(rect, "x") or 0), float(attr(rect, "y") or 0)
        w, h = float(attr(rect, "width")), float(attr(rect, "height"))
    except (TypeError, ValueError):
        return False
    fill = attr(rect, "fill") or ""
    if not SOLID_FILL.match(fill):
        return False
    if fill.startswith("url(") and "stop-opacity" in defs:
        return False
    return x <= bx and y <= by and x + w >= bx + bw and y + h >= by + bh


def read_zooms(path):
    zooms = {}
    if path and os.path.exists(path):
        for line in open(path, encoding="utf-8"):
            line = line.split("#", 1)[0].split()
            if len(line) >= 2:
                zooms[line[0]] = float(line[1])
    return zooms


def load(sprite_dir, zooms):
    sprites = []
    for file in sorted(os.listdir(sprite_dir)):
        if not file.endswith(".svg"):
            continue
        name = file[:-4]
        text = open(os.path.join(sprite_dir, file), encoding="utf-8").read()
        text = re.sub(r"<\?xml[^>]*\?>", "", text).strip()
        root = ROOT_TAG.search(text)
        if not root:
            raise SystemExit(f"{file}: no <svg> element")
        tag = root.group(0)
        try:
            w, h = float(attr(tag, "width")), float(attr(tag, "height"))
        except (TypeError, ValueError):
            raise SystemExit(f"{file}: the <svg> element needs a numeric width and height")
        box = attr(tag, "viewBox") or f"0 0 {w} {h}"
        parts = [float(v) for v in re.split(r"[\s,]+", box.strip())]
        if len(parts) != 4 or parts[2] <= 0 or parts[3] <= 0:
            raise SystemExit(f"{file}: bad viewBox '{box}'")
        zoom = zooms.get(name, 1.0)
        body = text[root.end():]
        body = body[: body.rindex("</svg>")]
        sprites.append({"name": name, "w": up(w * zoom), "h": up(h * zoom), "box": box,
                        "units": [parts[2] / 100, parts[3] / 100], "body": body, "text": text,
                        "file": file, "view": parts})
    return sprites


def pack(cells):
    """Skyline bottom-left packing of (w, h) cells into WIDTH columns."""
    sky = [(0, WIDTH, 0)]  # (x, width, top) segments
    placed = {}
    order = sorted(range(len(cells)), key=lambda i: (-cells[i][1], -cells[i][0], i))
    for i in order:
        cw, ch = cells[i]
        best = None
        for s in range(len(sky)):
            x = sky[s][0]
            if x + cw > WIDTH:
                break
            top, k, covered = 0, s, 0
            while covered < cw:
                top = max(top, sky[k][2])
                covered += sky[k][1]
                k += 1
            if best is None or (top, x) < (best[0], best[1]):
                best = (top, x, s)
        if best is None:
            raise SystemExit("vector atlas: a sprite is wider than the atlas")
        top, x, _ = best
        placed[i] = (x, top)
        # Raise the skyline over [x, x + cw) to top + ch.
        new, end = [], x + cw
        for sx, sw, st in sky:
            se = sx + sw
            if se <= x or sx >= end:
                new.append((sx, sw, st))
                continue
            if sx < x:
                new.append((sx, x - sx, st))
            if se > end:
                new.append((end, se - end, st))
        new.append((x, cw, top + ch))
        new.sort()
        merged = []
        for seg in new:
            if merged and merged[-1][2] == seg[2] and merged[-1][0] + merged[-1][1] == seg[0]:
                merged[-1] = (merged[-1][0], merged[-1][1] + seg[1], seg[2])
            else:
                merged.append(seg)
        sky = merged
    return placed


def scoped(body, prefix):
    """Ids made unique to one sprite, with every reference to them."""
    body = re.sub(r'\bid="([^"]*)"', lambda m: f'id="{prefix}{m.group(1)}"', body)
    body = re.sub(r"url\(#([^)]*)\)", lambda m: f"url(#{prefix}{m.group(1)})", body)
    return re.sub(r'href="#([^"]*)"', lambda m: f'href="#{prefix}{m.group(1)}"', body)


def solid_area(rect, size, cell_w, cell_h):
    """The opaque rectangle of a raster of png_w x png_h, in a cell of
    cell_w x cell_h units: edges rounded inwards; None when nothing is left."""
    x, y, w, h = rect
    png_w, png_h = size
    if w <= 0 or h <= 0 or png_w <= 0 or png_h <= 0:
        return None
    fx, fy = cell_w / png_w, cell_h / png_h
    x0, y0 = math.ceil(x * fx - 1e-6), math.ceil(y * fy - 1e-6)
    x1, y1 = math.floor((x + w) * fx + 1e-6), math.floor((y + h) * fy + 1e-6)
    if x1 <= x0 or y1 <= y0:
        return None
    return [x0, y0, x1 - x0, y1 - y0]


def part_areas(parts, size, cell_w, cell_h):
    """The parts of a raster of png_w x png_h in a cell of cell_w x cell_h
    units: each edge on its nearest unit, the same for every part that has
    it, so parts that met still meet and none overlap; each with its solid
    rectangle shrunk inside it. None when a part comes to nothing."""
    png_w, png_h = size
    fx, fy = cell_w / png_w, cell_h / png_h
    out = []
    for p in parts:
        x, y, w, h = p[:4]
        x0, x1 = min(cell_w, round(x * fx)), min(cell_w, round((x + w) * fx))
        y0, y1 = min(cell_h, round(y * fy)), min(cell_h, round((y + h) * fy))
        if x1 <= x0 or y1 <= y0:
            return None
        area = [x0, y0, x1 - x0, y1 - y0]
        solid = solid_area(p[4:8], size, cell_w, cell_h) if len(p) == 8 else None
        if solid:
            sx0, sy0 = max(solid[0], x0), max(solid[1], y0)
            sx1, sy1 = min(solid[0] + solid[2], x1), min(solid[1] + solid[3], y1)
            if sx1 > sx0 and sy1 > sy0:
                area += [sx0, sy0, sx1 - sx0, sy1 - sy0]
        out.append(area)
    return out


def main(argv):
    if len(argv) not in (5, 6, 7):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    out_svg, out_json, out_draw, sprite_dir = argv[1:5]
    sprites = load(sprite_dir, read_zooms(argv[5] if len(argv) >= 6 else None))
    solids = {}
    if len(argv) == 7:
        with open(argv[6], encoding="utf-8") as f:
            solids = json.load(f)
    cells, cell_of = [], {}
    for s in sprites:
        key = (s["w"], s["h"], s["box"], s["body"])
        if key not in cell_of:
            cell_of[key] = len(cells)
            cells.append(s)
        s["cell"] = cell_of[key]
    placed = pack([(c["w"] + GAP, c["h"] + GAP) for c in cells])
    height = up(max(placed[i][1] + c["h"] + GAP for i, c in enumerate(cells)))
    if height > MAX_HEIGHT:
        raise SystemExit(f"vector atlas: the sprites need {WIDTH}x{height}, above {MAX_HEIGHT}")

    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{height}" '
             f'viewBox="0 0 {WIDTH} {height}">']
    for i, c in enumerate(cells):
        x, y = placed[i]
        body = re.sub(r">\s+<", "><", scoped(c["body"], f"c{i}_"))
        parts.append(f'<svg x="{x}" y="{y}" width="{c["w"]}" height="{c["h"]}" viewBox="{c["box"]}" '
                     f'preserveAspectRatio="none">{body}</svg>')
    parts.append("</svg>\n")
    with open(out_svg, "w", encoding="utf-8") as f:
        f.write("".join(parts))

    compiler, draw = Compiler(), []
    try:
        for i, c in enumerate(cells):
            x, y = placed[i]
            ops = compiler.sprite(os.path.join(sprite_dir, c["file"]), c["text"])
            draw.append([x, y, c["w"], c["h"]] + [int(v) if v == int(v) else v for v in c["view"]] + [ops])
    except Refused as e:
        raise SystemExit(f"vector atlas: {e}")
    with open(out_draw, "w", encoding="utf-8") as f:
        json.dump(compiler.document(WIDTH, height, draw), f, separators=(",", ":"))

    index = {}
    for s in sprites:
        x, y = placed[s["cell"]]
        index[s["name"]] = {"x": x, "y": y, "w": s["w"], "h": s["h"], "units": s["units"]}
        if opaque(s["box"], s["body"]):
            index[s["name"]]["opaque"] = True
        if s["name"] in solids:
            found = solids[s["name"]]
            area = solid_area(found["solid"], found["size"], s["w"], s["h"])
            if area:
                index[s["name"]]["solid"] = area
            parts = part_areas(found.get("parts", []), found["size"], s["w"], s["h"])
            if parts and not index[s["name"]].get("opaque"):
                index[s["name"]]["parts"] = parts
    with open(out_json, "w", encoding="utf-8") as f:
        json.dump({"width": WIDTH, "height": height, "sprites": index}, f, separators=(",", ":"))
    print(f"vector atlas: {len(sprites)} sprites ({len(cells)} distinct) in {WIDTH}x{height}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
