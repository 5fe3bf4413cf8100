"""The station: building (4 seasons x 7 levels, one base per level with a
seasonal overlay), the two door leaves per level, the pump, the dispenser's
five upgrade looks and the price board.

Building canvas: 480 x 220 (4.8 x 2.2 units). The entrance is fixed for every
level: left leaf x 210..240, right leaf 240..270, y 150..210, so the door
sprites (30 x 60) sit at (-0.15, -0.70) and (+0.15, -0.70) from the
building's centre.
"""

import random

from svg import Doc, circle, ellipse, group, line, path, poly, rect, shade, text, mix
import palette as P

W, H = 480, 220
CX = 240
GROUND = 212
O = P.OUTLINE
SW = 3

SEASONS = ["winter", "spring", "summer", "autumn"]
LEVELS = range(0, 7)
HALF = {1: 88, 2: 104, 3: 122, 4: 140, 5: 160, 6: 180}


def drop(cx, cy, s, fill, stroke=None):
    d = (f"M{cx},{cy - 14 * s} C{cx + 4 * s},{cy - 6 * s} {cx + 10 * s},{cy} {cx + 10 * s},{cy + 5 * s} "
         f"A{10 * s},{10 * s} 0 0 1 {cx - 10 * s},{cy + 5 * s} C{cx - 10 * s},{cy} {cx - 4 * s},{cy - 6 * s} {cx},{cy - 14 * s} Z")
    return path(d, fill, stroke=stroke, sw=2 if stroke else 0)


def star(cx, cy, r, fill, stroke=None, sw=0, inner=0.45):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, fill, stroke=stroke, sw=sw)


def window(x, y, w, h, frame=P.WHITE, panes=2):
    parts = [rect(x, y, w, h, P.GLASS, rx=4, stroke=O, sw=SW)]
    parts.append(path(f"M{x + 4},{y + h - 6} L{x + w * 0.45},{y + 4}", "none", stroke=P.WHITE, sw=4, opacity=0.6))
    for i in range(1, panes):
        parts.append(line(x + w * i / panes, y, x + w * i / panes, y + h, frame, 3))
    return parts


def awning(x, y, w, h, c1=P.RED, c2=P.WHITE, n=None):
    n = n or max(3, int(w // 18))
    sw_ = w / n
    parts = []
    for i in range(n):
        c = c1 if i % 2 == 0 else c2
        parts.append(rect(x + i * sw_, y, sw_ + 0.5, h, c))
        parts.append(path(f"M{x + i * sw_},{y + h} a{sw_ / 2},{sw_ / 2.4} 0 0 0 {sw_},0 Z", c))
    parts.append(rect(x, y, w, h, "none", stroke=O, sw=SW))
    return parts


def sign_box(cx, y, w, h, fill, accent, logo="drop"):
    parts = [rect(cx - w / 2, y, w, h, fill, rx=10, stroke=O, sw=SW)]
    parts.append(rect(cx - w / 2 + 6, y + 5, w - 12, h * 0.3, P.WHITE, rx=6, opacity=0.25))
    if logo == "drop":
        parts.append(drop(cx, y + h / 2 + 1, h / 40, accent, stroke=O))
    else:
        parts.append(star(cx, y + h / 2, h * 0.36, accent, stroke=O, sw=2))
    return parts


def slab(parts, roofs, xa, xb, y, h, color, stripe=None, rx=4):
    """A roof slab from xa to xb with its top at y; snow can sit on it."""
    parts.append(rect(xa, y, xb - xa, h, color, rx=rx, stroke=O, sw=SW))
    if stripe:
        parts.append(rect(xa, y + h - 8, xb - xa, 4 + h // 6, stripe))
    roofs.append((xa, xb, y))


def roof_sign(parts, roofs, cx, y, w, h, fill, accent, posts=None, logo="drop"):
    """A sign box on the roof, on two posts reaching down to posts[1]."""
    parts += sign_box(cx, y, w, h, fill, accent, logo)
    if posts:
        dx, bottom = posts
        parts += [rect(cx - dx - 4, y + h, 8, bottom - y - h, O), rect(cx + dx - 4, y + h, 8, bottom - y - h, O)]
    roofs.append((cx - w / 2, cx + w / 2, y))


# Levels 1-3: (wall top, roof overhang, slab height, roof colour, stripe,
# windows (y, w, h, panes), awning (x, y, w, h, colours), sign (y, w, h, colour, posts)).
SHOPS = {
    1: (128, 8, 16, P.RED, None, (150, 44, 36, 2), (200, 132, 80, 12, P.RED, P.WHITE), (84, 70, 28, P.BLUE, (20, 114))),
    2: (116, 10, 18, P.RED, P.WHITE, (138, 56, 44, 2), (196, 128, 88, 14, P.ORANGE, P.WHITE),
        (64, 110, 34, P.BLUE, (37, 100))),
    3: (104, 12, 22, P.BLUE, P.YELLOW, (126, 70, 58, 3), (194, 120, 92, 16, P.RED, P.WHITE),
        (36, 140, 44, P.RED, (46, 84))),
}


def base(level):
    """The building of one level: its shapes and the roof edges snow can sit on."""
    L = max(1, level)
    hw = HALF[L]
    x0, x1 = CX - hw, CX + hw
    parts = [ellipse(CX, GROUND + 2, hw + 24, 8, P.SHADOW, opacity=0.18)]
    roofs = []
    wall = P.CREAM
    if L in SHOPS:
        # one-storey shops: wall, roof slab, two windows, awning, roof sign
        top, over, slab_h, roof, stripe, win, awn, sign = SHOPS[L]
        parts += [rect(x0, top, 2 * hw, GROUND - top, wall, stroke=O, sw=SW)]
        if L == 2:
            parts += [rect(x0, GROUND - 18, 2 * hw, 18, "#f3d9b0", stroke=O, sw=SW)]
        if L == 3:
            for x in range(int(x0) + 20, int(x1), 40):
                parts.append(rect(x, top + 2, 6, GROUND - top - 4, "#f6e7c8"))
        slab(parts, roofs, x0 - over, x1 + over, top - slab_h + 2, slab_h, roof, stripe=stripe)
        wy, ww, wh, panes = win
        parts += window(x0 + 14, wy, ww, wh, panes=panes) + window(x1 - 14 - ww, wy, ww, wh, panes=panes)
        parts += awning(*awn)
        sy, sw_, sh, fill, posts = sign
        roof_sign(parts, roofs, CX, sy, sw_, sh, fill, P.YELLOW, posts=posts)
    elif L == 4:
        top = 110
        parts += [rect(x0, top, 2 * hw, GROUND - top, wall, stroke=O, sw=SW)]
        # two-storey middle
        parts += [rect(CX - 70, 52, 140, top - 52 + 4, "#ffe9c2", stroke=O, sw=SW)]
        parts += window(CX - 58, 66, 40, 32) + window(CX + 18, 66, 40, 32)
        slab(parts, roofs, CX - 80, CX + 80, 38, 18, P.RED, rx=5)
        slab(parts, roofs, x0 - 10, CX - 70, top - 14, 16, P.BLUE)
        slab(parts, roofs, CX + 70, x1 + 10, top - 14, 16, P.BLUE)
        parts += window(x0 + 14, 128, 74, 56, panes=3) + window(x1 - 88, 128, 74, 56, panes=3)
        parts += awning(192, 122, 96, 16, P.BLUE, P.WHITE)
        roof_sign(parts, roofs, CX, 10, 120, 28, P.BLUE, P.YELLOW)
    elif L == 5:
        top = 100
        shop_x1 = x1 - 96
        parts += [rect(x0, top, shop_x1 - x0, GROUND - top, wall, stroke=O, sw=SW)]
        # car wash bay on the right
        parts += [rect(shop_x1, 92, 96, GROUND - 92, "#d8f1fb", stroke=O, sw=SW),
                  path(f"M{shop_x1 + 14},{GROUND} L{shop_x1 + 14},140 A34,34 0 0 1 {shop_x1 + 82},140 L{shop_x1 + 82},{GROUND} Z",
                       "#35405a", stroke=O, sw=SW)]
        for i, c in enumerate([P.BLUE, P.PINK, P.BLUE]):
            parts.append(rect(shop_x1 + 24 + i * 18, 142, 12, 60, c, rx=6, opacity=0.9))
        for bx, by, r in [(shop_x1 + 20, 96, 7), (shop_x1 + 36, 86, 5), (shop_x1 + 52, 92, 6)]:
            parts.append(circle(bx, by, r, P.WHITE, stroke=P.GLASS_DARK, sw=2))
        slab(parts, roofs, shop_x1 - 4, shop_x1 + 100, 78, 16, P.TEAL)
        slab(parts, roofs, x0 - 12, shop_x1 + 4, top - 20, 22, P.RED, stripe=P.WHITE, rx=5)
        parts += window(x0 + 12, 122, 62, 60, panes=2)
        parts += awning(192, 116, 96, 16, P.RED, P.WHITE)
        roof_sign(parts, roofs, CX - 40, 26, 150, 48, P.BLUE, P.YELLOW, posts=(46, 80))
        for i in range(7):
            parts.append(circle(CX - 40 - 60 + i * 20, 30, 3, P.YELLOW))
    else:  # 6: the flagship
        top = 92
        parts += [rect(x0, top, 2 * hw, GROUND - top, "#f8fbff", stroke=O, sw=SW)]
        parts += [rect(x0 + 10, 112, 2 * hw - 20, 72, P.GLASS, rx=6, stroke=O, sw=SW)]
        for x in range(int(x0) + 10, int(x1) - 10, 34):
            parts.append(line(x, 112, x, 184, P.WHITE, 3))
        parts.append(path(f"M{x0 + 16},{176} L{x0 + 60},{118}", "none", stroke=P.WHITE, sw=6, opacity=0.5))
        slab(parts, roofs, x0 - 14, x1 + 14, top - 22, 24, P.NAVY, stripe=P.GOLD, rx=6)
        parts += awning(190, 106, 100, 14, P.GOLD, P.WHITE)
        parts += [rect(x0 + 8, GROUND - 26, 2 * hw - 16, 26, "#e8eef6", stroke=O, sw=SW)]
        # pylon with a star on the left, big sign on the roof
        px = x0 + 26
        parts += [rect(px - 12, 10, 24, top - 30, P.NAVY, rx=6, stroke=O, sw=SW),
                  star(px, 30, 13, P.GOLD, stroke=O, sw=2)]
        roof_sign(parts, roofs, CX + 20, 14, 170, 50, P.NAVY, P.GOLD, posts=(56, 70), logo="star")
        for i in range(9):
            parts.append(circle(CX + 20 - 76 + i * 19, 18, 3, P.GOLD_LIGHT))
    # door frame (the two leaves are drawn by the door sprites)
    parts.append(rect(206, 146, 68, GROUND - 146 + 1, shade(P.INK, 0.2), rx=3, stroke=O, sw=SW))
    parts.append(rect(200, GROUND - 4, 80, 6, P.KERB, rx=2, stroke=O, sw=2))
    return parts, roofs, hw


def _trees(hw):
    """Positions of the two trees beside the building."""
    return [max(44, CX - hw - 34), min(W - 44, CX + hw + 34)]


def tree(x, season, s=1.0, rng=None):
    rng = rng or random.Random(int(x))
    trunk = [rect(x - 5 * s, GROUND - 46 * s, 10 * s, 46 * s, P.BROWN, rx=3, stroke=O, sw=2)]
    if season == "winter":
        body = [poly([(x, GROUND - 110 * s), (x - 32 * s, GROUND - 30 * s), (x + 32 * s, GROUND - 30 * s)],
                     "#3f9e5a", stroke=O, sw=2),
                poly([(x, GROUND - 110 * s), (x - 18 * s, GROUND - 74 * s), (x - 6 * s, GROUND - 80 * s),
                      (x + 6 * s, GROUND - 72 * s), (x + 18 * s, GROUND - 76 * s)], P.SNOW),
                path(f"M{x - 30 * s},{GROUND - 32 * s} q{15 * s},{-10 * s} {30 * s},{-4 * s} q{15 * s},{-6 * s} {30 * s},{4 * s}",
                     "none", stroke=P.SNOW, sw=6)]
        for k in range(5):
            body.append(circle(x + rng.uniform(-20, 20) * s, GROUND - rng.uniform(36, 90) * s, 3.5 * s,
                               rng.choice([P.RED, P.YELLOW, P.BLUE])))
        return trunk[:1] + body
    leaf = {"spring": P.BLOSSOM, "summer": P.LEAF_SUMMER, "autumn": P.LEAF_AUTUMN[0]}[season]
    dark = {"spring": P.BLOSSOM_DARK, "summer": shade(P.LEAF_SUMMER, -0.2), "autumn": P.LEAF_AUTUMN[1]}[season]
    body = [circle(x, GROUND - 80 * s, 34 * s, leaf, stroke=O, sw=2),
            circle(x - 22 * s, GROUND - 62 * s, 22 * s, dark, stroke=O, sw=2),
            circle(x + 20 * s, GROUND - 66 * s, 24 * s, leaf, stroke=O, sw=2),
            circle(x + 8 * s, GROUND - 96 * s, 12 * s, shade(leaf, 0.35))]
    if season == "spring":
        for k in range(8):
            body.append(circle(x + rng.uniform(-34, 34) * s, GROUND - rng.uniform(50, 108) * s, 3.5 * s, P.WHITE))
    if season == "summer":
        for k in range(4):
            body.append(circle(x + rng.uniform(-28, 28) * s, GROUND - rng.uniform(54, 100) * s, 4 * s, P.RED, stroke=O, sw=1))
    if season == "autumn":
        for k in range(6):
            body.append(ellipse(x + rng.uniform(-40, 40) * s, GROUND - rng.uniform(4, 40) * s, 4 * s, 2.4 * s,
                                rng.choice(P.LEAF_AUTUMN), transform=f"rotate({rng.randint(0, 180)} {x} {GROUND})"))
    return trunk + body


def overlay(level, season, roofs, hw):
    """What a season adds: trees, snow, blossom, flowers, leaves."""
    rng = random.Random(level * 31 + SEASONS.index(season))
    parts = []
    for tx in _trees(hw):
        parts += tree(tx, season, s=0.9 + 0.05 * max(1, level) / 2, rng=rng)
    if season == "winter":
        for x0, x1, y in roofs:
            w = x1 - x0
            d = f"M{x0 - 2},{y + 2} Q{x0 - 2},{y - 10} {x0 + 10},{y - 9} "
            n = max(2, int(w // 30))
            for i in range(n):
                xa = x0 + 10 + (w - 20) * (i + 1) / n
                d += f"Q{xa - (w - 20) / n / 2},{y - 14 - rng.uniform(0, 4)} {xa},{y - 9} "
            d += f"Q{x1 + 2},{y - 10} {x1 + 2},{y + 2} Z"
            parts.append(path(d, P.SNOW, stroke=P.SNOW_SHADE, sw=2))
            for k in range(int(w // 26)):
                ix = x0 + 10 + k * 26 + rng.uniform(-4, 4)
                parts.append(poly([(ix - 3, y + 2), (ix + 3, y + 2), (ix, y + 10 + rng.uniform(0, 8))], "#e6f4ff"))
        x0, x1 = max(6, CX - hw - 70), min(W - 6, CX + hw + 70)
        parts.append(path(f"M{x0},{GROUND + 6} Q{x0 + 6},{GROUND - 8} {x0 + 40},{GROUND - 6} Q{(x0 + CX) / 2},{GROUND - 12} {CX},{GROUND - 5} "
                          f"Q{(x1 + CX) / 2},{GROUND - 12} {x1 - 40},{GROUND - 6} Q{x1 - 6},{GROUND - 8} {x1},{GROUND + 6} Z",
                          P.SNOW, stroke=P.SNOW_SHADE, sw=2))
        # string of lights along the main roof
        x0, x1, y = roofs[0]
        pts = []
        for i in range(13):
            t = i / 12
            pts.append((x0 + (x1 - x0) * t, y + 22 + 6 * (1 - (2 * t - 1) ** 2)))
        parts.append(path("M" + " L".join(f"{x:.1f},{yy:.1f}" for x, yy in pts), "none", stroke=O, sw=1.5))
        for i, (x, yy) in enumerate(pts[1:-1]):
            parts.append(circle(x, yy + 3, 3.5, [P.RED, P.YELLOW, P.GREEN, P.BLUE][i % 4]))
        # snowman on the free side
        sx = _trees(hw)[1] + 38 if _trees(hw)[1] + 50 < W else _trees(hw)[0] - 38
        if 18 < sx < W - 18:
            parts += [circle(sx, GROUND - 14, 14, P.SNOW, stroke=P.SNOW_SHADE, sw=2),
                      circle(sx, GROUND - 34, 10, P.SNOW, stroke=P.SNOW_SHADE, sw=2),
                      poly([(sx, GROUND - 35), (sx + 10, GROUND - 33), (sx, GROUND - 31)], P.ORANGE),
                      circle(sx - 3, GROUND - 38, 1.6, O), circle(sx + 3, GROUND - 38, 1.6, O),
                      rect(sx - 8, GROUND - 48, 16, 6, P.RED, rx=2)]
    elif season == "spring":
        for x in list(range(int(CX - hw + 8), 200, 16)) + list(range(284, int(CX + hw - 4), 16)):
            c = rng.choice([P.PINK, P.YELLOW, P.RED, P.PURPLE])
            parts += [line(x, GROUND, x, GROUND - 12, P.GREEN, 2.5),
                      path(f"M{x - 5},{GROUND - 12} l2,-8 l3,5 l3,-5 l2,8 z", c, stroke=O, sw=1.2)]
        for k in range(10):
            x = rng.uniform(10, W - 10)
            y = rng.uniform(30, GROUND - 40)
            parts.append(ellipse(x, y, 3.5, 2.2, P.BLOSSOM, opacity=0.9, transform=f"rotate({rng.randint(0, 90)} {x:.0f} {y:.0f})"))
    elif season == "summer":
        # parasol and table on the free side, flower boxes under windows
        px = _trees(hw)[1] + 40 if _trees(hw)[1] + 56 < W else _trees(hw)[0] - 40
        if 30 < px < W - 30:
            parts += [line(px, GROUND - 4, px, GROUND - 52, O, 3),
                      path(f"M{px - 30},{GROUND - 48} Q{px},{GROUND - 78} {px + 30},{GROUND - 48} Z", P.RED, stroke=O, sw=2),
                      path(f"M{px - 10},{GROUND - 50} Q{px},{GROUND - 76} {px + 10},{GROUND - 50} Z", P.WHITE),
                      rect(px - 16, GROUND - 22, 32, 5, P.WHITE, rx=2, stroke=O, sw=2),
                      line(px - 12, GROUND - 18, px - 14, GROUND - 2, O, 2), line(px + 12, GROUND - 18, px + 14, GROUND - 2, O, 2)]
        for x in (CX - hw + 20, CX + hw - 70):
            parts.append(rect(x, GROUND - 12, 50, 10, P.BROWN, rx=3, stroke=O, sw=2))
            for k in range(5):
                parts.append(circle(x + 6 + k * 9.5, GROUND - 15, 4.5, rng.choice([P.RED, P.YELLOW, P.PINK, P.WHITE]),
                                    stroke=O, sw=1))
    elif season == "autumn":
        for k in range(22):
            x = rng.uniform(6, W - 6)
            y = rng.uniform(20, GROUND - 10)
            parts.append(ellipse(x, y, 4.5, 2.6, rng.choice(P.LEAF_AUTUMN),
                                 transform=f"rotate({rng.randint(0, 180)} {x:.0f} {y:.0f})"))
        for x in _trees(hw):
            parts.append(ellipse(x, GROUND + 1, 30, 7, P.LEAF_AUTUMN[0], stroke=O, sw=1.5))
        # pumpkins by the entrance
        for x in (192, 288):
            parts += [ellipse(x, GROUND - 9, 11, 9, P.ORANGE, stroke=O, sw=2), rect(x - 1.5, GROUND - 22, 3, 6, P.GREEN)]
    return parts


def building(level, season):
    d = Doc(W, H, density=1.1)
    parts, roofs, hw = base(level)
    d.add(parts)
    d.add(overlay(max(1, level), season, roofs, hw))
    return d


DOOR_STYLE = {  # frame colour, leaf fill, glass?
    1: ("#8a5a3c", "#b97a4f", False),
    2: (P.GREEN, shade(P.GREEN, 0.2), False),
    3: (P.WHITE, P.GLASS, True),
    4: (P.BLUE, P.GLASS, True),
    5: (P.TEAL, P.GLASS, True),
    6: (P.GOLD, P.GLASS, True),
}


def door(level, side, winter):
    """One leaf, 30 x 60; the handle sits at the middle of the pair."""
    frame, leaf, glass = DOOR_STYLE[max(1, level)]
    d = Doc(30, 60, density=2.0)
    d.add(rect(1.5, 1.5, 27, 58, frame, rx=2, stroke=O, sw=2))
    if glass:
        d.add(rect(5, 5, 20, 46, P.GLASS, rx=2, stroke=shade(frame, -0.3), sw=1.5))
        d.add(path("M8,44 L20,10", "none", stroke=P.WHITE, sw=3, opacity=0.6))
    else:
        d.add(rect(6, 6, 18, 18, P.GLASS, rx=2, stroke=O, sw=1.5))
        d.add(rect(6, 30, 18, 22, shade(leaf, -0.1), rx=2, stroke=shade(frame, -0.3), sw=1.5))
    hx = 25 if side == "left" else 5
    d.add(rect(hx - 1.5, 28, 3, 12, P.SILVER if level < 6 else P.GOLD_LIGHT, rx=1.5, stroke=O, sw=1))
    if winter:
        d.add(path("M0,6 Q0,-2 8,0 Q15,-3 22,0 Q30,-2 30,6 Z", P.SNOW, stroke=P.SNOW_SHADE, sw=1.5))
        d.add(path("M5,51 q4,-6 8,0 q4,-5 8,0 l0,3 l-16,0 Z", "#e6f4ff", opacity=0.9))
        if side == "left":
            d.add(circle(15, 17, 8, "none", stroke="#3f9e5a", sw=4.5), circle(15, 25, 2.6, P.RED),
                  circle(12, 11, 1.6, P.RED), circle(19, 13, 1.6, P.YELLOW))
        else:
            d.add(path("M9,14 L15,18 L21,14 L21,22 L15,18 L9,22 Z", P.RED, stroke=O, sw=1),
                  rect(14, 10, 2, 30, P.RED))
    return d


def pump():
    """The pump where cars stop (70 x 130): stands on the verge behind the road."""
    d = Doc(70, 130, density=2.0)
    d.add(ellipse(35, 126, 30, 4, P.SHADOW, opacity=0.2))
    d.add(rect(8, 112, 54, 14, P.CONCRETE, rx=4, stroke=O, sw=2.5))
    d.add(rect(14, 20, 42, 94, P.RED, rx=8, stroke=O, sw=2.5))
    d.add(rect(14, 20, 42, 16, shade(P.RED, -0.15), rx=8))
    d.add(rect(20, 40, 30, 20, "#263238", rx=3, stroke=O, sw=2))
    d.add(rect(23, 44, 24, 5, "#7cf29a"), rect(23, 52, 16, 4, "#7cf29a", opacity=0.7))
    d.add(drop(35, 84, 0.8, P.YELLOW, stroke=O))
    d.add(rect(10, 12, 50, 12, P.WHITE, rx=5, stroke=O, sw=2.5))
    d.add(path("M56,70 Q68,72 66,92 L64,104", "none", stroke=O, sw=3.5))
    d.add(rect(60, 100, 8, 12, P.INK, rx=2))
    return d


DISP = {
    0: dict(body=P.RED, trim=P.WHITE, screen=False, nozzles=1),
    1: dict(body=P.ORANGE, trim=P.WHITE, screen=True, nozzles=1),
    2: dict(body=P.BLUE, trim=P.WHITE, screen=True, nozzles=2),
    3: dict(body=P.TEAL, trim=P.SILVER, screen=True, nozzles=2, led=True),
    4: dict(body=P.GOLD, trim=P.GOLD_LIGHT, screen=True, nozzles=3, led=True, star=True),
}


def dispenser(level):
    """A dispenser on its island (120 x 170, as the scene shows it); its look grows with the upgrade level."""
    s = DISP[level]
    d = Doc(120, 170, density=1.6)
    body, trim = s["body"], s["trim"]
    d.add(ellipse(65, 164, 58, 6, P.SHADOW, opacity=0.2))
    d.add(rect(6, 146, 118, 20, P.CONCRETE, rx=8, stroke=O, sw=3))
    d.add(rect(6, 146, 118, 6, "#f2c94c", rx=3), rect(20, 146, 12, 6, O), rect(60, 146, 12, 6, O), rect(100, 146, 12, 6, O))
    if level == 0:
        # old round-top pump with a dial
        d.add(rect(30, 40, 70, 108, body, rx=10, stroke=O, sw=3))
        d.add(path("M30,56 A35,35 0 0 1 100,56 Z", shade(body, -0.12), stroke=O, sw=3))
        d.add(circle(65, 78, 17, P.WHITE, stroke=O, sw=3), line(65, 78, 74, 70, O, 3), circle(65, 78, 3, O))
        d.add(rect(40, 104, 50, 30, shade(body, -0.15), rx=5, stroke=O, sw=2.5))
        d.add(drop(65, 120, 0.7, P.YELLOW, stroke=O))
    else:
        d.add(rect(26, 30, 78, 118, body, rx=12, stroke=O, sw=3))
        d.add(rect(26, 30, 78, 20, trim, rx=12, stroke=O, sw=3))
        d.add(rect(30, 50, 70, 4, shade(body, -0.2)))
        d.add(rect(36, 60, 58, 30, "#263238", rx=5, stroke=O, sw=2.5))
        d.add(rect(41, 66, 40, 7, "#7cf29a"), rect(41, 77, 26, 6, "#7cf29a", opacity=0.6))
        if s.get("led"):
            d.add(rect(30, 96, 70, 5, "#8ff7ff" if level == 3 else P.WHITE, rx=2.5, opacity=0.95))
        if s.get("star"):
            from station import star as _star
            d.add(_star(65, 124, 14, P.WHITE, stroke=O, sw=2))
            d.add(circle(65, 18, 12, P.GOLD_LIGHT, opacity=0.6), _star(65, 18, 10, P.GOLD, stroke=O, sw=2))
        else:
            d.add(drop(65, 124, 0.8, P.YELLOW if body != P.ORANGE else P.WHITE, stroke=O))
        d.add(path("M34,40 L60,40", "none", stroke=P.WHITE, sw=3, opacity=0.7))
    # hoses and nozzles
    for i in range(s["nozzles"]):
        x = 104 if i == 0 else (18 if i == 1 else 110)
        side = 1 if x > 65 else -1
        y = 70 + i * 14
        d.add(path(f"M{x - 2 * side},{y} q{16 * side},4 {12 * side},40", "none", stroke=O, sw=3.5))
        d.add(rect(x + 6 * side - 4, y + 38, 9, 14, P.INK if level < 4 else P.GOLD_DARK, rx=2, stroke=O, sw=1.5))
    # drawn on a 130-wide grid whose shapes span x 6..124: centred in 120
    d.parts = [group(d.parts, transform="translate(-5 0)")]
    return d


def price_board(pulse=False):
    """The price board (320 x 110, 3.2 x 1.1 units): the price text goes on
    the dark panel, centred on the sprite, about 2.6 x 0.6 units."""
    d = Doc(320, 110, density=1.8)
    if pulse:
        d.add(rect(1, 1, 318, 108, P.YELLOW, rx=26, opacity=0.5))
    d.add(rect(5, 9, 310, 96, shade(P.RED, -0.3), rx=22, stroke=O, sw=4))
    d.add(rect(5, 5, 310, 94, P.RED, rx=22, stroke=O, sw=4))
    d.add(rect(16, 10, 288, 10, shade(P.RED, 0.35), rx=5, opacity=0.6))
    d.add(rect(22, 24, 276, 64, "#1f2a38", rx=12, stroke=O, sw=3))
    d.add(rect(28, 28, 264, 10, P.WHITE, rx=5, opacity=0.08))
    for x in (13, 307):
        d.add(circle(x, 55, 4, P.YELLOW if pulse else P.WHITE, opacity=0.9))
    d.add(circle(42, 56, 13, P.YELLOW, stroke=O, sw=2.5), drop(42, 57, 0.62, P.RED, stroke=O))
    return d


def sprites():
    out = {}
    for season in SEASONS:
        for level in LEVELS:
            out[f"building_{season}_{level}"] = building(level, season)
    for level in LEVELS:
        for side in ("left", "right"):
            out[f"door_{side}_{level}"] = door(level, side, False)
            out[f"door_winter_{side}_{level}"] = door(level, side, True)
    out["pump"] = pump()
    for level in range(5):
        out[f"dispenser_{level}"] = dispenser(level)
    out["price_board"] = price_board()
    out["price_board_pulse"] = price_board(pulse=True)
    return out
