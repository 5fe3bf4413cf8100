"""Cars seen from the side, driving toward +x (front on the right).

Names are car_<shape>_<colour>; each shape's viewBox is its size in the
scene (hatch 1.5 x 0.75, sedan 1.7 x 0.75, pickup 1.7 x 0.8, van 1.8 x 0.95,
suv 1.7 x 0.9).
"""

from svg import Doc, circle, ellipse, group, line, path, poly, rect, shade
import palette as P

O = P.OUTLINE
COLOURS = {
    "red": P.RED, "blue": P.BLUE, "yellow": P.YELLOW, "green": P.GREEN, "white": "#f4f6fa",
    "orange": P.ORANGE, "grey": "#a7b0be", "purple": P.PURPLE, "teal": P.TEAL, "pink": P.PINK,
}

# shape: (w, h, body path builder, window polygons, wheel xs)
def _hatch(w, h):
    g = h - 16  # sill line
    body = (f"M8,{g} L8,{h * 0.46} Q10,{h * 0.36} 22,{h * 0.34} L40,{h * 0.33} L58,{h * 0.08} Q62,{h * 0.04} 70,{h * 0.04} "
            f"L104,{h * 0.04} Q112,{h * 0.04} 118,{h * 0.14} L132,{h * 0.36} Q146,{h * 0.4} 146,{h * 0.56} L146,{g} Q146,{g + 6} 138,{g + 6} L14,{g + 6} Q8,{g + 6} 8,{g} Z")
    windows = [[(46, h * 0.36), (62, h * 0.12), (84, h * 0.12), (84, h * 0.36)],
               [(90, h * 0.36), (90, h * 0.12), (106, h * 0.12), (124, h * 0.36)]]
    return body, windows, [36, 118], 14


def _sedan(w, h):
    g = h - 16
    body = (f"M6,{g} L6,{h * 0.44} Q8,{h * 0.36} 24,{h * 0.35} L50,{h * 0.33} L68,{h * 0.08} Q72,{h * 0.04} 80,{h * 0.04} "
            f"L112,{h * 0.04} Q120,{h * 0.04} 126,{h * 0.12} L140,{h * 0.34} L156,{h * 0.37} Q166,{h * 0.42} 166,{h * 0.56} "
            f"L166,{g} Q166,{g + 6} 158,{g + 6} L12,{g + 6} Q6,{g + 6} 6,{g} Z")
    windows = [[(56, h * 0.35), (72, h * 0.12), (94, h * 0.12), (94, h * 0.35)],
               [(100, h * 0.35), (100, h * 0.12), (118, h * 0.12), (132, h * 0.35)]]
    return body, windows, [38, 134], 14


def _pickup(w, h):
    g = h - 17
    body = (f"M6,{g} L6,{h * 0.36} L86,{h * 0.36} L92,{h * 0.06} Q94,{h * 0.02} 102,{h * 0.02} L126,{h * 0.02} "
            f"Q134,{h * 0.02} 138,{h * 0.1} L148,{h * 0.36} Q166,{h * 0.38} 166,{h * 0.54} L166,{g} Q166,{g + 6} 158,{g + 6} "
            f"L12,{g + 6} Q6,{g + 6} 6,{g} Z")
    windows = [[(98, h * 0.36), (100, h * 0.1), (126, h * 0.1), (140, h * 0.36)]]
    return body, windows, [36, 134], 15


def _van(w, h):
    g = h - 18
    body = (f"M6,{g} L6,{h * 0.1} Q6,{h * 0.03} 16,{h * 0.03} L124,{h * 0.03} Q134,{h * 0.03} 140,{h * 0.12} L160,{h * 0.4} "
            f"Q176,{h * 0.44} 176,{h * 0.58} L176,{g} Q176,{g + 6} 168,{g + 6} L12,{g + 6} Q6,{g + 6} 6,{g} Z")
    windows = [[(16, h * 0.14), (16, h * 0.38), (50, h * 0.38), (50, h * 0.14)],
               [(58, h * 0.14), (58, h * 0.38), (96, h * 0.38), (96, h * 0.14)],
               [(104, h * 0.14), (104, h * 0.4), (150, h * 0.4), (132, h * 0.14)]]
    return body, windows, [38, 144], 16


def _suv(w, h):
    g = h - 18
    body = (f"M6,{g} L6,{h * 0.36} Q6,{h * 0.3} 16,{h * 0.28} L30,{h * 0.27} L44,{h * 0.06} Q48,{h * 0.02} 56,{h * 0.02} "
            f"L120,{h * 0.02} Q128,{h * 0.02} 134,{h * 0.1} L148,{h * 0.32} Q166,{h * 0.36} 166,{h * 0.52} L166,{g} "
            f"Q166,{g + 6} 158,{g + 6} L12,{g + 6} Q6,{g + 6} 6,{g} Z")
    windows = [[(36, h * 0.3), (50, h * 0.09), (76, h * 0.09), (76, h * 0.3)],
               [(82, h * 0.3), (82, h * 0.09), (108, h * 0.09), (108, h * 0.3)],
               [(114, h * 0.3), (114, h * 0.09), (126, h * 0.09), (140, h * 0.3)]]
    return body, windows, [38, 134], 16


SHAPES = {
    "hatch": (150, 75, _hatch),
    "sedan": (170, 75, _sedan),
    "pickup": (170, 80, _pickup),
    "van": (180, 95, _van),
    "suv": (170, 90, _suv),
}


def wheel(x, y, r):
    return group([circle(x, y, r, "#30333f", stroke=O, sw=2.5), circle(x, y, r * 0.55, P.SILVER),
                  circle(x, y, r * 0.2, P.GREY)])


def car(shape, colour):
    w, h, build = SHAPES[shape]
    c = COLOURS[colour]
    d = Doc(w, h, density=1.4)
    body, windows, wheels, r = build(w, h)
    d.add(ellipse(w / 2, h - 4, w * 0.46, 4, P.SHADOW, opacity=0.22))
    clip = d.clip(path(body, "#000"))
    d.add(path(body, c))
    # darker lower band and a light top sheen, kept inside the body
    d.clipped(clip, [rect(0, h * 0.62, w, h, shade(c, -0.18)), rect(0, 0, w, h * 0.2, shade(c, 0.35), opacity=0.5)])
    if shape == "pickup":
        d.add(rect(10, h * 0.3, 74, 5, shade(c, -0.3), rx=2))
    d.add(path(body, "none", stroke=O, sw=3))
    for win in windows:
        d.add(poly(win, P.GLASS, stroke=O, sw=2.5))
        x0 = min(p[0] for p in win)
        y0 = min(p[1] for p in win)
        y1 = max(p[1] for p in win)
        d.add(line(x0 + 5, y1 - 3, x0 + 13, y0 + 4, P.WHITE, 3, opacity=0.65))
    # door line and handle
    mid = (windows[0][2][0] + windows[-1][0][0]) / 2 if len(windows) > 1 else windows[0][0][0]
    d.add(line(mid, h * 0.38, mid, h - 20, shade(c, -0.35), 2))
    d.add(rect(mid + 6, h * 0.46, 10, 3.5, shade(c, -0.4), rx=1.75))
    # lights and bumpers
    d.add(rect(w - 14, h * 0.48, 9, 7, P.YELLOW, rx=3, stroke=O, sw=1.5))
    d.add(rect(6, h * 0.46, 6, 8, P.RED, rx=2, stroke=O, sw=1.5))
    d.add(rect(w - 20, h - 24, 18, 6, P.SILVER, rx=3, stroke=O, sw=1.5), rect(2, h - 24, 16, 6, P.SILVER, rx=3, stroke=O, sw=1.5))
    for x in wheels:
        d.add(circle(x, h - r - 5, r + 4, shade(c, -0.45)))
        d.add(wheel(x, h - r - 5, r))
    return d


def sprites():
    out = {}
    for shape in SHAPES:
        for colour in COLOURS:
            out[f"car_{shape}_{colour}"] = car(shape, colour)
    return out
