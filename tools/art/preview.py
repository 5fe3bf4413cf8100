#!/usr/bin/env python3
"""Rough picture of a screen of the world from the scene data, to judge the
art together (not the game's renderer: no text, no animation, no canvas).

    python3 tools/art/preview.py OUT.png [--screen 3] [--scene assets/scene/main.json]
                                 [--extra name:x,y,w,h ...]
"""

import argparse
import json
import os
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def load(scene):
    base = os.path.dirname(scene)
    data = json.load(open(scene))
    frags = []
    for inc in data.get("include", []):
        frags.append(json.load(open(os.path.join(base, inc))))
    if "objects" in data:
        frags.insert(0, data)
    return frags


def walk(obj, origin, scale, layer_default, out, by_path, path="", parent_active=True):
    pos = obj.get("position", [0, 0, 0])
    sc = obj.get("scale", [1, 1, 1])
    x = origin[0] + pos[0] * scale[0]
    y = origin[1] + pos[1] * scale[1]
    s = (scale[0] * sc[0], scale[1] * sc[1])
    p = f"{path}/{obj['name']}" if path else obj["name"]
    active = parent_active and obj.get("active", True)
    by_path[p] = ((x, y), s, active)
    if active:
        for c in obj.get("components", []):
            if c.get("type") in ("SpriteRenderer", "Image") and c.get("sprite") and c.get("enabled", True):
                size = c.get("size", [1, 1])
                pv = c.get("pivot", [0.5, 0.5])
                w, h = size[0] * s[0], size[1] * s[1]
                cx_, cy_ = x + (0.5 - pv[0]) * w, y + (0.5 - pv[1]) * h
                out.append((obj.get("order", 0), obj.get("layer", "world"), c["sprite"], cx_, cy_, w, h))
        for ch in obj.get("children", []):
            walk(ch, (x, y), s, layer_default, out, by_path, p, active)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--screen", type=int, default=3)
    ap.add_argument("--scene", default=os.path.join(ROOT, "assets", "scene", "main.json"))
    ap.add_argument("--layer", default="world")
    ap.add_argument("--extra", nargs="*", default=[])
    ap.add_argument("--aspect", type=float, default=844 / 390)
    ap.add_argument("--top", type=float, default=None)
    args = ap.parse_args()
    draws, by_path = [], {}
    for frag in load(args.scene):
        for obj in frag.get("objects", []):
            if "parent" in obj and obj["parent"] in by_path:
                (px, py), s, act = by_path[obj["parent"]]
                walk(obj, (px, py), s, "world", draws, by_path, obj["parent"], act)
            else:
                walk(obj, (0, 0), (1, 1), "world", draws, by_path)
    for e in args.extra:
        name, rest = e.split(":")
        x, y, w, h = map(float, rest.split(","))
        draws.append((10, "world", name, x, y, w, h))
    if args.layer == "menu":
        cx, cy, half_h = 0.0, -100.0, 2.0
        view_w = 2 * half_h * (1 / args.aspect) / 0.4 if False else 5.6
        view_h = 4.0
        cx = {1: 5.5, 2: 0, 3: -5.5}.get(args.screen, 0)
    else:
        cx = [-12, -6, 0, 6, 12][args.screen - 1]
        view_w = 6.0
        view_h = view_w * args.aspect
        cy = 0.0 if args.top is None else args.top - view_h / 2
    ppu = 390 / 6 * 2
    W, H = round(view_w * ppu), round(view_h * ppu)
    tmp = tempfile.mkdtemp()
    os.makedirs(os.path.join(tmp, "s"))
    parts = []
    for order, layer, sprite, x, y, w, h in sorted(draws, key=lambda d: d[0]):
        if layer != args.layer:
            continue
        src = os.path.join(ROOT, "assets", "sprites", sprite + ".svg")
        if not os.path.exists(src):
            parts.append(f'<rect x="{(x - abs(w) / 2 - cx + view_w / 2) * ppu}" y="{(cy + view_h / 2 - y - abs(h) / 2) * ppu}" '
                         f'width="{abs(w) * ppu}" height="{abs(h) * ppu}" fill="magenta"/>')
            continue
        shutil.copy(src, os.path.join(tmp, "s", sprite + ".svg"))
        px = (x - cx + view_w / 2) * ppu
        py = (cy + view_h / 2 - y) * ppu
        tr = f"translate({px:.1f} {py:.1f}) scale({1 if w >= 0 else -1} {1 if h >= 0 else -1})"
        parts.append(f'<image href="s/{sprite}.svg" x="{-abs(w) * ppu / 2:.1f}" y="{-abs(h) * ppu / 2:.1f}" '
                     f'width="{abs(w) * ppu:.1f}" height="{abs(h) * ppu:.1f}" preserveAspectRatio="none" transform="{tr}"/>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
           f'<rect width="{W}" height="{H}" fill="#8cc7f2"/>{"".join(parts)}</svg>')
    path = os.path.join(tmp, "preview.svg")
    open(path, "w").write(svg)
    subprocess.run(["rsvg-convert", "-o", args.out, path], check=True)
    shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
