"""Sky, backdrops, road, pavement and ground of the five screens; menu panels."""

import random

from svg import Doc, circle, ellipse, group, path, poly, rect, shade, mix
import palette as P

# Per screen: sky colours and the backdrop's theme.
SCREENS = {
    1: ("#62b6ef", "#d3efff", "city"),
    2: ("#5ab8f0", "#cdeffc", "farm"),
    3: ("#52b4f2", "#c9ecfb", "hills"),
    4: ("#5fb0e8", "#d8f1fb", "mountains"),
    5: ("#7a8ee8", "#ffd3a8", "sunset"),
}


def cloud(cx, cy, s, color=P.CLOUD, opacity=0.95):
    return group([
        ellipse(cx, cy, 46 * s, 18 * s, color),
        circle(cx - 18 * s, cy - 10 * s, 18 * s, color),
        circle(cx + 10 * s, cy - 16 * s, 22 * s, color),
        circle(cx + 30 * s, cy - 4 * s, 14 * s, color),
    ], opacity=opacity)


def balloon(cx, cy, s, c1, c2):
    parts = [path(f"M{cx - 30 * s},{cy} A{30 * s},{32 * s} 0 1 1 {cx + 30 * s},{cy} Q{cx + 26 * s},{cy + 22 * s} {cx + 9 * s},{cy + 38 * s} "
                  f"L{cx - 9 * s},{cy + 38 * s} Q{cx - 26 * s},{cy + 22 * s} {cx - 30 * s},{cy} Z", c1, stroke=P.OUTLINE, sw=2.5 * s),
             path(f"M{cx - 11 * s},{cy - 30 * s} Q{cx - 16 * s},{cy + 10 * s} {cx - 5 * s},{cy + 38 * s} L{cx + 5 * s},{cy + 38 * s} "
                  f"Q{cx + 16 * s},{cy + 10 * s} {cx + 11 * s},{cy - 30 * s} Q{cx},{cy - 33 * s} {cx - 11 * s},{cy - 30 * s} Z", c2),
             path(f"M{cx - 8 * s},{cy + 38 * s} L{cx - 7 * s},{cy + 48 * s} M{cx + 8 * s},{cy + 38 * s} L{cx + 7 * s},{cy + 48 * s}",
                  "none", stroke=P.OUTLINE, sw=1.5 * s),
             rect(cx - 8 * s, cy + 47 * s, 16 * s, 11 * s, P.BROWN, rx=2 * s, stroke=P.OUTLINE, sw=2 * s),
             ellipse(cx - 14 * s, cy - 14 * s, 6 * s, 10 * s, P.WHITE, opacity=0.35)]
    return group(parts)


def bird(cx, cy, s, color="#3d405b"):
    return path(f"M{cx - 10 * s},{cy - 2 * s} Q{cx - 5 * s},{cy - 7 * s} {cx},{cy} Q{cx + 5 * s},{cy - 7 * s} {cx + 10 * s},{cy - 2 * s}",
                "none", stroke=color, sw=2.2 * s)


def plane(cx, cy, s):
    return group([
        path(f"M{cx - 30 * s},{cy} Q{cx - 30 * s},{cy - 8 * s} {cx - 20 * s},{cy - 8 * s} L{cx + 22 * s},{cy - 8 * s} "
             f"Q{cx + 34 * s},{cy - 6 * s} {cx + 34 * s},{cy} Q{cx + 34 * s},{cy + 5 * s} {cx + 22 * s},{cy + 5 * s} L{cx - 20 * s},{cy + 5 * s} "
             f"Q{cx - 30 * s},{cy + 5 * s} {cx - 30 * s},{cy} Z", P.WHITE, stroke=P.OUTLINE, sw=2 * s),
        poly([(cx - 26 * s, cy - 6 * s), (cx - 34 * s, cy - 20 * s), (cx - 22 * s, cy - 20 * s), (cx - 12 * s, cy - 7 * s)], P.RED,
             stroke=P.OUTLINE, sw=2 * s),
        poly([(cx - 4 * s, cy), (cx + 8 * s, cy), (cx - 6 * s, cy + 16 * s), (cx - 14 * s, cy + 16 * s)], P.RED, stroke=P.OUTLINE, sw=2 * s),
        circle(cx + 20 * s, cy - 2 * s, 3 * s, P.GLASS), circle(cx + 10 * s, cy - 2 * s, 3 * s, P.GLASS), circle(cx, cy - 2 * s, 3 * s, P.GLASS),
        path(f"M{cx - 34 * s},{cy} L{cx - 120 * s},{cy + 4 * s}", "none", stroke=P.WHITE, sw=4 * s, opacity=0.6),
    ])


def sky(n):
    top, bottom, theme = SCREENS[n]
    d = Doc(600, 600, density=0.7)
    g = d.linear([(0, top), (1, bottom)])
    d.add(rect(0, 0, 600, 600, g))
    rng = random.Random(n * 17)
    if theme == "sunset":
        d.add(circle(420, 470, 70, "#ffe08a", opacity=0.9), circle(420, 470, 100, "#ffe08a", opacity=0.25))
    else:
        d.add(circle(470 if n % 2 else 130, 150, 46, P.SUN), circle(470 if n % 2 else 130, 150, 64, P.SUN, opacity=0.25))
    for i in range(4):
        x = rng.uniform(40, 560)
        y = rng.uniform(80, 380)
        d.add(cloud(x, y, rng.uniform(0.8, 1.4), "#fff3e6" if theme == "sunset" else P.CLOUD))
    if theme == "city":
        d.add(plane(380, 110, 1.0))
    elif theme == "farm":
        d.add(balloon(150, 170, 1.2, P.RED, P.YELLOW), balloon(460, 230, 0.7, P.TEAL, P.WHITE))
    elif theme == "hills":
        d.add(bird(90, 200, 1.0), bird(118, 188, 0.8), bird(520, 420, 0.9))
    elif theme == "mountains":
        d.add(bird(200, 250, 1.2), bird(232, 236, 0.9), bird(260, 258, 0.7), balloon(470, 210, 0.9, P.PURPLE, P.ORANGE))
    elif theme == "sunset":
        d.add(path("M126,64 A26,26 0 1 0 126,116 A14,26 0 0 1 126,64 Z", "#fff6d8"))
        for x, y in ((60, 40), (220, 70), (300, 30), (520, 60), (400, 110), (180, 150)):
            d.add(circle(x, y, 2.2, P.WHITE, opacity=0.8))
        d.add(bird(300, 300, 1.0, "#5b4a8a"), bird(330, 290, 0.8, "#5b4a8a"))
    return d


def _hills(d, base, colors, rng, count=5, amp=40):
    for k, c in enumerate(colors):
        y0 = base - amp * (len(colors) - k) * 0.6
        pts = [(0, 200)]
        x = -60
        while x <= 600 + 600 / count:
            pts.append((x, y0 + rng.uniform(-amp, amp) * 0.5))
            x += 600 / count
        pts.append((600, 200))
        d.add(_smooth(pts, c))


def _smooth_path(d, rng, base, amp, count=3):
    """The outline of a one-colour _hills layer drawn with a copy of rng's state."""
    pts = [(0, 200)]
    y0 = base - amp * 0.6
    x = -60
    while x <= 600 + 600 / count:
        pts.append((x, y0 + rng.uniform(-amp, amp) * 0.5))
        x += 600 / count
    pts.append((600, 200))
    return _smooth(pts, "#000")


def _smooth(pts, fill):
    """A filled silhouette through the given points (first and last close the bottom)."""
    dd = f"M0,200 L{pts[1][0]:.1f},{pts[1][1]:.1f} "
    for (x0, y0), (x1, y1) in zip(pts[1:-2], pts[2:-1]):
        mx = (x0 + x1) / 2
        dd += f"C{mx:.1f},{y0:.1f} {mx:.1f},{y1:.1f} {x1:.1f},{y1:.1f} "
    dd += "L600,200 Z"
    return path(dd, fill)


def tree_round(x, y, s, leaf=P.LEAF_SUMMER, trunk=P.BROWN):
    return group([
        rect(x - 4 * s, y - 26 * s, 8 * s, 26 * s, trunk, rx=3 * s),
        circle(x, y - 38 * s, 20 * s, leaf),
        circle(x - 12 * s, y - 30 * s, 13 * s, shade(leaf, -0.12)),
        circle(x + 10 * s, y - 46 * s, 9 * s, shade(leaf, 0.25)),
    ])


def tree_pine(x, y, s, leaf="#3f9e5a"):
    return group([
        rect(x - 3 * s, y - 12 * s, 6 * s, 12 * s, P.BROWN),
        poly([(x, y - 62 * s), (x - 18 * s, y - 10 * s), (x + 18 * s, y - 10 * s)], leaf),
        poly([(x, y - 62 * s), (x + 18 * s, y - 10 * s), (x + 2 * s, y - 10 * s)], shade(leaf, -0.15)),
    ])


def far_layer(d, theme, rng):
    """Pale distant scenery in the top part of a backdrop (before the near one)."""
    if theme == "farm":
        state = rng.getstate()
        _hills(d, 70, ["#d4eec4"], rng, count=3, amp=50)
        # patchwork fields on the far hill, clipped to its outline
        same = random.Random()
        same.setstate(state)
        clip = d.clip(_smooth_path(d, same, 70, 50))
        fields = []
        for i, x in enumerate(range(-40, 640, 90)):
            c = ["#c8e6a8", "#e6e9b0", "#bfe0a0", "#e9dca8"][i % 4]
            fields.append(poly([(x, 200), (x + 50, 0), (x + 130, 0), (x + 90, 200)], c, opacity=0.8))
        d.clipped(clip, fields)
        for x, s in ((200, 0.7), (420, 0.6)):
            d.add(tree_round(x, 130, s, leaf="#b5dd9e", trunk="#c8a78f"))
    elif theme == "mountains":
        x = -120
        while x < 700:
            w = rng.uniform(260, 340)
            peak = (x + w / 2, rng.uniform(10, 40))
            d.add(poly([(x, 200), peak, (x + w, 200)], "#d3def0"))
            d.add(poly([peak, (peak[0] - w * 0.1, peak[1] + 34), (peak[0] + 4, peak[1] + 26), (peak[0] + w * 0.1, peak[1] + 34)],
                       "#ffffff", opacity=0.9))
            x += w * 0.7
    elif theme == "city":
        x = -10
        while x < 610:
            w = rng.uniform(30, 60)
            h = rng.uniform(60, 160)
            d.add(rect(x, 200 - h, w - 4, h, "#c9daf0", rx=3))
            x += w
    elif theme == "sunset":
        _hills(d, 110, ["#d9c2e4"], rng, count=2, amp=40)
    elif theme == "hills":
        _hills(d, 150, ["#d2efc4"], rng, count=2, amp=30)


def backdrop(n):
    """Scenery behind the road: scene y 1.2 .. 4.2 (bottom is the verge); a
    pale far layer above the near one."""
    _, _, theme = SCREENS[n]
    d = Doc(600, 300, density=1.1)
    rng = random.Random(100 + n)
    far_layer(d, theme, rng)
    near = Doc(600, 200)
    real, d = d, near
    if theme == "city":
        cols = ["#a9c4e6", "#8fb0dc"]
        for k, c in enumerate(cols):
            x = -10 + k * 25
            while x < 610:
                w = rng.uniform(40, 70)
                h = rng.uniform(60, 140) - k * 25
                top = 160 - h
                d.add(rect(x, top, w - 6, h + 40, c, rx=4))
                if k == 1:
                    for wy in range(int(top) + 10, 150, 18):
                        for wx in range(int(x) + 8, int(x + w - 14), 14):
                            d.add(rect(wx, wy, 7, 9, "#d8e8fa", rx=1.5))
                x += w
        d.add(rect(0, 150, 600, 50, P.GRASS))
        for x in range(20, 600, 70):
            d.add(tree_round(x, 165, 0.9))
    elif theme == "farm":
        _hills(d, 130, ["#b5e39a", "#95d275"], rng, count=4, amp=30)
        # barn and windmill
        d.add(rect(400, 95, 80, 60, P.RED, rx=4), poly([(392, 98), (440, 62), (488, 98)], "#c43d45"),
              rect(428, 120, 24, 35, "#fff4dc", rx=3))
        d.add(rect(128, 70, 14, 90, "#eeeeee", rx=4))
        for a in (0, 90, 180, 270):
            d.add(group([rect(132, 30, 6, 44, "#fff4dc", rx=3)], transform=f"rotate({a + 20} 135 72)"))
        d.add(circle(135, 72, 6, P.GREY))
        d.add(rect(0, 150, 600, 50, P.GRASS))
        for x in (40, 250, 330, 560):
            d.add(tree_round(x, 160, 1.0))
        # fence
        for x in range(0, 600, 24):
            d.add(rect(x + 8, 142, 5, 22, "#f3e2c4", rx=2))
        d.add(rect(0, 148, 600, 4, "#f3e2c4"), rect(0, 156, 600, 4, "#f3e2c4"))
    elif theme == "hills":
        _hills(d, 120, ["#b8e6a0", "#96d67a"], rng, count=3, amp=36)
        d.add(rect(0, 150, 600, 50, P.GRASS))
        for x in (30, 90, 520, 575):
            d.add(tree_round(x, 160, 1.15))
    elif theme == "mountains":
        for k, (c, cap) in enumerate([("#b7c7e6", "#ffffff"), ("#9cb3d9", "#f0f6ff")]):
            x = -80 + k * 90
            while x < 680:
                w = rng.uniform(160, 240)
                h = rng.uniform(90, 130) - k * 20
                peak = (x + w / 2, 150 - h)
                d.add(poly([(x, 160), peak, (x + w, 160)], c))
                d.add(poly([peak, (peak[0] - w * 0.12, peak[1] + h * 0.24), (peak[0], peak[1] + h * 0.18),
                            (peak[0] + w * 0.12, peak[1] + h * 0.24)], cap))
                x += w * 0.8
        d.add(rect(0, 150, 600, 50, P.GRASS))
        for x in range(10, 610, 38):
            d.add(tree_pine(x + rng.uniform(-8, 8), 162, rng.uniform(0.8, 1.15)))
    elif theme == "sunset":
        _hills(d, 125, ["#c7a7d8", "#a88ccc"], rng, count=3, amp=30)
        # radio mast with a blinking tip
        d.add(poly([(440, 150), (462, 20), (484, 150)], "none", stroke="#7d6aa8", sw=4))
        for y in range(40, 150, 22):
            t = (y - 20) / 130
            d.add(path(f"M{462 - 22 * t:.1f},{y} L{462 + 22 * t:.1f},{y}", "none", stroke="#7d6aa8", sw=3))
        d.add(circle(462, 18, 6, P.RED), circle(462, 18, 12, P.RED, opacity=0.3))
        d.add(rect(0, 150, 600, 50, "#8bc76a"))
        for x in (60, 150, 300, 560):
            d.add(tree_round(x, 162, 1.0, leaf="#6bb85a"))
    real.defs += near.defs
    real.add(group(near.parts, transform="translate(0 100)"))
    return real


def road():
    """Road strip: scene y 0.45 .. 1.35; tiles along x every 6 units."""
    d = Doc(600, 90, density=1.4)
    d.add(rect(0, 0, 600, 90, P.ROAD))
    d.add(rect(0, 8, 600, 4, P.ROAD_DARK, opacity=0.6), rect(0, 78, 600, 4, P.ROAD_DARK, opacity=0.6))
    for x in range(0, 600, 60):
        d.add(rect(x + 12, 42, 36, 6, P.ROAD_LINE, rx=3))
    # kerbs
    d.add(rect(0, 0, 600, 8, P.KERB), rect(0, 82, 600, 8, P.KERB))
    for x in range(0, 600, 40):
        d.add(rect(x, 0, 20, 8, P.KERB_DARK), rect(x + 20, 82, 20, 8, P.KERB_DARK))
    return d


def pavement():
    """Pavement strip in front of the road: scene y 0 .. 0.45."""
    d = Doc(600, 45, density=1.4)
    d.add(rect(0, 0, 600, 45, P.PAVEMENT))
    for x in range(0, 600, 50):
        d.add(rect(x, 0, 2, 45, P.PAVEMENT_DARK))
    d.add(rect(0, 21, 600, 2, P.PAVEMENT_DARK), rect(0, 41, 600, 4, shade(P.PAVEMENT_DARK, -0.1)))
    return d


def plaza():
    """Paved square of screen 1 (no traffic there): scene y 0 .. 1.35."""
    d = Doc(600, 135, density=1.4)
    d.add(rect(0, 0, 600, 135, "#e8dcc8"))
    for y in range(0, 135, 27):
        off = 0 if (y // 27) % 2 == 0 else 27
        for x in range(-27 + off, 600, 54):
            d.add(rect(x + 1, y + 1, 52, 25, "#efe4d2", rx=3))
    d.add(rect(0, 0, 600, 8, P.KERB), rect(0, 127, 600, 8, shade(P.PAVEMENT_DARK, -0.1)))
    for x in range(0, 600, 40):
        d.add(rect(x, 0, 20, 8, P.KERB_DARK))
    # flower beds at both ends
    for x0 in (8, 512):
        d.add(rect(x0, 14, 80, 30, P.BROWN, rx=8, stroke=P.OUTLINE, sw=2.5), rect(x0 + 4, 16, 72, 14, P.GRASS_DARK, rx=6))
        for k in range(6):
            d.add(circle(x0 + 10 + k * 12, 20, 5, [P.RED, P.YELLOW, P.PINK][k % 3], stroke=P.OUTLINE, sw=1))
    return d


def ground_top():
    """Grass edge under the pavement: scene y -0.6 .. 0."""
    d = Doc(600, 60, density=1.4)
    rng = random.Random(7)
    d.add(rect(0, 0, 600, 60, P.GRASS))
    d.add(rect(0, 40, 600, 20, P.GRASS_DARK))
    for _ in range(40):
        x = rng.uniform(0, 600)
        y = rng.uniform(8, 36)
        d.add(path(f"M{x:.1f},{y + 6:.1f} l3,-9 l3,9 z", P.GRASS_DARK))
    for _ in range(10):
        x = rng.uniform(10, 590)
        y = rng.uniform(10, 30)
        c = rng.choice([P.YELLOW, P.WHITE, P.PINK])
        d.add(circle(x, y, 3.2, c), circle(x, y, 1.3, P.ORANGE))
    return d


def fill(name, color):
    d = Doc(16, 16, density=1.0)
    d.add(rect(0, 0, 16, 16, color))
    return d


def forecourt_fill():
    """Concrete under the dispenser column (stretched), a soft vertical sheen."""
    d = Doc(16, 64, density=1.0)
    d.add(rect(0, 0, 16, 64, d.linear([(0, "#cfd6df"), (1, "#bcc5d1")])))
    return d


def forecourt_tile():
    """One slot of the dispenser column (6 x 1.9 units): concrete slabs, a
    painted bay and a drive arrow beside the dispenser at x -1.2."""
    d = Doc(600, 190, density=0.8)
    d.add(rect(0, 0, 600, 190, "#d3d9e1"))
    for x in (0, 150, 300, 450):
        d.add(rect(x, 0, 3, 190, "#c3cad4"))
    d.add(rect(0, 0, 600, 3, "#c3cad4"))
    # bay to the right of the island
    d.add(path("M300,30 L560,30 L560,160 L300,160", "none", stroke=P.WHITE, sw=6, opacity=0.85))
    d.add(poly([(380, 86), (450, 86), (450, 70), (490, 95), (450, 120), (450, 104), (380, 104)], P.WHITE, opacity=0.6))
    # a worn oil spot and a drain
    d.add(ellipse(520, 140, 22, 7, "#b8c0cb", opacity=0.7), rect(36, 150, 40, 12, "#9aa3b2", rx=3),
          rect(40, 153, 32, 2, "#7c8594"), rect(40, 158, 32, 2, "#7c8594"))
    return d


def menu_panel():
    """Background of the shop and settings panels (layer menu)."""
    d = Doc(560, 400, density=1.6)
    d.add(rect(4, 10, 552, 388, P.SHADOW, rx=34, opacity=0.18))
    d.add(rect(4, 4, 552, 386, P.PANEL_EDGE, rx=34))
    d.add(rect(14, 14, 532, 366, P.PANEL, rx=26))
    d.add(rect(14, 14, 532, 60, shade(P.PANEL, 0.4), rx=26, opacity=0.7))
    return d


def menu_bar():
    """Strip behind the three menu buttons."""
    d = Doc(600, 90, density=1.6)
    d.add(rect(0, 6, 600, 84, P.SHADOW, rx=0, opacity=0.15))
    d.add(rect(0, 0, 600, 84, P.NAVY))
    d.add(rect(0, 0, 600, 8, shade(P.NAVY, 0.3)))
    return d


def sprites():
    out = {}
    for n in SCREENS:
        out[f"sky_{n}"] = sky(n)
        out[f"backdrop_{n}"] = backdrop(n)
    out["road"] = road()
    out["pavement"] = pavement()
    out["plaza"] = plaza()
    out["ground_top"] = ground_top()
    out["ground_fill"] = fill("ground_fill", P.GRASS_DARK)
    out["forecourt_fill"] = forecourt_fill()
    out["forecourt_tile"] = forecourt_tile()
    out["white"] = fill("white", P.WHITE)
    out["menu_bar"] = menu_bar()
    return out
