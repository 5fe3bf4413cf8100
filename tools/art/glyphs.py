"""Icon glyphs drawn around a centre (cx, cy) in a box of about s x s."""

import math

from svg import circle, ellipse, group, line, path, poly, rect, shade, text
import palette as P

O = P.OUTLINE


def star(cx, cy, r, fill, stroke=None, sw=0, inner=0.45, points=5):
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, fill, stroke=stroke, sw=sw)


def drop(cx, cy, s, fill, stroke=None, sw=2):
    d = (f"M{cx},{cy - 14 * s} C{cx + 4 * s},{cy - 6 * s} {cx + 10 * s},{cy} {cx + 10 * s},{cy + 5 * s} "
         f"A{10 * s},{10 * s} 0 0 1 {cx - 10 * s},{cy + 5 * s} C{cx - 10 * s},{cy} {cx - 4 * s},{cy - 6 * s} {cx},{cy - 14 * s} Z")
    return path(d, fill, stroke=stroke, sw=sw if stroke else 0)


def cart(cx, cy, s, c=P.WHITE):
    k = s / 40
    return group([
        path(f"M{cx - 18 * k},{cy - 12 * k} L{cx - 12 * k},{cy - 12 * k} L{cx - 6 * k},{cy + 8 * k} L{cx + 14 * k},{cy + 8 * k} "
             f"L{cx + 18 * k},{cy - 6 * k} L{cx - 9 * k},{cy - 6 * k}", "none", stroke=c, sw=4.5 * k),
        circle(cx - 3 * k, cy + 15 * k, 3.6 * k, c), circle(cx + 11 * k, cy + 15 * k, 3.6 * k, c),
    ])


def house(cx, cy, s, c=P.WHITE):
    k = s / 40
    return group([
        path(f"M{cx - 18 * k},{cy - 1 * k} L{cx},{cy - 17 * k} L{cx + 18 * k},{cy - 1 * k}", "none", stroke=c, sw=5 * k),
        path(f"M{cx - 12 * k},{cy - 4 * k} L{cx - 12 * k},{cy + 16 * k} L{cx - 3 * k},{cy + 16 * k} L{cx - 3 * k},{cy + 6 * k} "
             f"L{cx + 3 * k},{cy + 6 * k} L{cx + 3 * k},{cy + 16 * k} L{cx + 12 * k},{cy + 16 * k} L{cx + 12 * k},{cy - 4 * k} "
             f"L{cx},{cy - 13 * k} Z", c),
    ])


def gear(cx, cy, s, c=P.WHITE, hole=None):
    k = s / 40
    parts = []
    for i in range(8):
        a = i * 45
        parts.append(rect(cx - 4 * k, cy - 19 * k, 8 * k, 10 * k, c, rx=2 * k, transform=f"rotate({a} {cx} {cy})"))
    parts.append(circle(cx, cy, 13 * k, c))
    parts.append(circle(cx, cy, 5.5 * k, hole or P.BLUE))
    return group(parts)


def arrow_up(cx, cy, s, c=P.WHITE, stroke=None):
    k = s / 40
    return poly([(cx, cy - 18 * k), (cx + 16 * k, cy), (cx + 7 * k, cy), (cx + 7 * k, cy + 17 * k),
                 (cx - 7 * k, cy + 17 * k), (cx - 7 * k, cy), (cx - 16 * k, cy)], c, stroke=stroke, sw=2.5 * k if stroke else 0)


def crown(cx, cy, s, c=P.GOLD, stroke=O):
    k = s / 40
    return group([
        poly([(cx - 18 * k, cy + 12 * k), (cx - 20 * k, cy - 10 * k), (cx - 9 * k, cy), (cx, cy - 16 * k), (cx + 9 * k, cy),
              (cx + 20 * k, cy - 10 * k), (cx + 18 * k, cy + 12 * k)], c, stroke=stroke, sw=2.5 * k),
        rect(cx - 18 * k, cy + 8 * k, 36 * k, 7 * k, shade(c, -0.15), rx=2 * k, stroke=stroke, sw=2.5 * k),
        circle(cx, cy + 2 * k, 3 * k, P.RED),
    ])


def thumbs_up(cx, cy, s, c=P.WHITE):
    k = s / 40
    return group([
        rect(cx - 18 * k, cy - 4 * k, 8 * k, 20 * k, c, rx=2 * k),
        path(f"M{cx - 7 * k},{cy - 3 * k} L{cx - 1 * k},{cy - 16 * k} Q{cx + 5 * k},{cy - 19 * k} {cx + 5 * k},{cy - 11 * k} "
             f"L{cx + 3 * k},{cy - 4 * k} L{cx + 15 * k},{cy - 4 * k} Q{cx + 20 * k},{cy - 2 * k} {cx + 18 * k},{cy + 4 * k} "
             f"L{cx + 14 * k},{cy + 14 * k} Q{cx + 12 * k},{cy + 17 * k} {cx + 7 * k},{cy + 17 * k} L{cx - 7 * k},{cy + 17 * k} Z", c),
    ])


def heart(cx, cy, s, c=P.RED, stroke=None):
    k = s / 40
    return path(f"M{cx},{cy + 16 * k} C{cx - 26 * k},{cy} {cx - 18 * k},{cy - 20 * k} {cx},{cy - 8 * k} "
                f"C{cx + 18 * k},{cy - 20 * k} {cx + 26 * k},{cy} {cx},{cy + 16 * k} Z", c, stroke=stroke, sw=2.5 * k if stroke else 0)


def play(cx, cy, s, c=P.WHITE):
    k = s / 40
    return poly([(cx - 10 * k, cy - 15 * k), (cx + 15 * k, cy), (cx - 10 * k, cy + 15 * k)], c, stroke=c, sw=4 * k)


def shop_front(cx, cy, s, c=P.WHITE, accent=P.RED):
    k = s / 40
    parts = [rect(cx - 15 * k, cy - 4 * k, 30 * k, 20 * k, c, rx=2 * k)]
    for i in range(4):
        parts.append(rect(cx - 18 * k + i * 9 * k, cy - 14 * k, 9 * k, 10 * k, c if i % 2 else accent))
    parts.append(rect(cx - 4 * k, cy + 4 * k, 8 * k, 12 * k, shade(accent, -0.2)))
    return group(parts)


def coin(cx, cy, r, fill=P.GOLD, stroke=O, sw=3, symbol=True):
    parts = [circle(cx, cy, r, shade(fill, -0.2), stroke=stroke, sw=sw), circle(cx, cy - r * 0.08, r * 0.86, fill),
             circle(cx, cy - r * 0.08, r * 0.62, "none", stroke=shade(fill, -0.15), sw=max(1, r * 0.1))]
    if symbol:
        parts.append(text(cx, cy - r * 0.02, "$", r * 1.0, shade(fill, -0.4)))
    return group(parts)


def banknote(cx, cy, w, h, fill=P.GREEN):
    return group([
        rect(cx - w / 2, cy - h / 2, w, h, fill, rx=h * 0.15, stroke=O, sw=2.5),
        rect(cx - w / 2 + 5, cy - h / 2 + 5, w - 10, h - 10, "none", rx=h * 0.1, stroke=shade(fill, 0.35), sw=2),
        circle(cx, cy, h * 0.28, shade(fill, 0.35)),
        text(cx, cy + 1, "$", h * 0.42, shade(fill, -0.35)),
    ])


def finger(cx, cy, s, c=P.CREAM):
    """A hand pointing up with its index finger, tap rays above the tip."""
    k = s / 40
    hand = (f"M{cx - 4 * k},{cy + 18 * k} L{cx - 4 * k},{cy - 16 * k} Q{cx - 4 * k},{cy - 21 * k} {cx + 1 * k},{cy - 21 * k} "
            f"Q{cx + 6 * k},{cy - 21 * k} {cx + 6 * k},{cy - 16 * k} L{cx + 6 * k},{cy - 3 * k} "
            f"Q{cx + 16 * k},{cy - 5 * k} {cx + 16 * k},{cy + 2 * k} L{cx + 16 * k},{cy + 10 * k} "
            f"Q{cx + 16 * k},{cy + 20 * k} {cx + 6 * k},{cy + 20 * k} L{cx - 4 * k},{cy + 20 * k} "
            f"Q{cx - 13 * k},{cy + 20 * k} {cx - 14 * k},{cy + 10 * k} L{cx - 16 * k},{cy + 1 * k} "
            f"Q{cx - 16 * k},{cy - 4 * k} {cx - 11 * k},{cy - 3 * k} L{cx - 4 * k},{cy + 3 * k} Z")
    return group([
        path(hand, c, stroke=O, sw=2.5 * k),
        path(f"M{cx + 6 * k},{cy + 3 * k} L{cx + 6 * k},{cy + 8 * k} M{cx + 11 * k},{cy + 2 * k} L{cx + 11 * k},{cy + 8 * k}",
             "none", stroke=O, sw=1.8 * k),
        path(f"M{cx - 9 * k},{cy - 24 * k} l-4,-4 M{cx + 1 * k},{cy - 27 * k} l0,-5 M{cx + 11 * k},{cy - 24 * k} l4,-4",
             "none", stroke=P.YELLOW, sw=3 * k),
    ])


def trophy(cx, cy, s, c=P.GOLD):
    k = s / 40
    return group([
        path(f"M{cx - 14 * k},{cy - 16 * k} L{cx + 14 * k},{cy - 16 * k} L{cx + 12 * k},{cy} Q{cx},{cy + 10 * k} {cx - 12 * k},{cy} Z",
             c, stroke=O, sw=2.5 * k),
        path(f"M{cx - 14 * k},{cy - 12 * k} q-9,0 -7,8 q2,6 9,6 M{cx + 14 * k},{cy - 12 * k} q9,0 7,8 q-2,6 -9,6",
             "none", stroke=O, sw=2.5 * k),
        rect(cx - 3 * k, cy + 4 * k, 6 * k, 8 * k, shade(c, -0.2), stroke=O, sw=2 * k),
        rect(cx - 11 * k, cy + 12 * k, 22 * k, 6 * k, shade(c, -0.2), rx=2 * k, stroke=O, sw=2.5 * k),
    ])


def bars(cx, cy, s, c=P.WHITE):
    k = s / 40
    return group([rect(cx - 16 * k, cy + 2 * k, 8 * k, 14 * k, c, rx=2 * k),
                  rect(cx - 4 * k, cy - 6 * k, 8 * k, 22 * k, c, rx=2 * k),
                  rect(cx + 8 * k, cy - 16 * k, 8 * k, 32 * k, c, rx=2 * k)])


def leaderboard(cx, cy, s, c=P.WHITE):
    k = s / 40
    return group([rect(cx - 18 * k, cy - 2 * k, 12 * k, 18 * k, c, rx=2 * k),
                  rect(cx - 6 * k, cy - 12 * k, 12 * k, 28 * k, c, rx=2 * k),
                  rect(cx + 6 * k, cy + 4 * k, 12 * k, 12 * k, c, rx=2 * k),
                  star(cx, cy - 20 * k, 6 * k, P.YELLOW)])


def person(cx, cy, s, c=P.WHITE):
    k = s / 40
    return group([circle(cx, cy - 8 * k, 8 * k, c),
                  path(f"M{cx - 15 * k},{cy + 16 * k} Q{cx - 15 * k},{cy + 2 * k} {cx},{cy + 2 * k} Q{cx + 15 * k},{cy + 2 * k} {cx + 15 * k},{cy + 16 * k} Z", c)])


def chevron(cx, cy, s, c=P.WHITE, left=True):
    k = s / 40
    dx = -1 if left else 1
    return path(f"M{cx - dx * 6 * k},{cy - 14 * k} L{cx + dx * 8 * k},{cy} L{cx - dx * 6 * k},{cy + 14 * k}", "none",
                stroke=c, sw=6 * k)


def trash(cx, cy, s, c=P.WHITE):
    k = s / 40
    return group([rect(cx - 14 * k, cy - 13 * k, 28 * k, 5 * k, c, rx=2 * k),
                  rect(cx - 5 * k, cy - 17 * k, 10 * k, 5 * k, c, rx=2 * k),
                  path(f"M{cx - 11 * k},{cy - 6 * k} L{cx + 11 * k},{cy - 6 * k} L{cx + 9 * k},{cy + 17 * k} L{cx - 9 * k},{cy + 17 * k} Z", c)])


def warning(cx, cy, s, c=P.YELLOW):
    k = s / 40
    return group([poly([(cx, cy - 18 * k), (cx + 19 * k, cy + 15 * k), (cx - 19 * k, cy + 15 * k)], c, stroke=O, sw=3 * k),
                  rect(cx - 2.5 * k, cy - 6 * k, 5 * k, 12 * k, O, rx=2 * k), circle(cx, cy + 10 * k, 2.8 * k, O)])


def note(cx, cy, s, c=P.WHITE):
    k = s / 40
    return group([ellipse(cx - 8 * k, cy + 11 * k, 7 * k, 5.5 * k, c), ellipse(cx + 12 * k, cy + 7 * k, 7 * k, 5.5 * k, c),
                  path(f"M{cx - 2 * k},{cy + 11 * k} L{cx - 2 * k},{cy - 14 * k} L{cx + 18 * k},{cy - 18 * k} L{cx + 18 * k},{cy + 7 * k}",
                       "none", stroke=c, sw=4 * k)])


def speaker(cx, cy, s, c=P.WHITE):
    k = s / 40
    return group([poly([(cx - 16 * k, cy - 6 * k), (cx - 8 * k, cy - 6 * k), (cx + 2 * k, cy - 15 * k), (cx + 2 * k, cy + 15 * k),
                        (cx - 8 * k, cy + 6 * k), (cx - 16 * k, cy + 6 * k)], c),
                  path(f"M{cx + 8 * k},{cy - 7 * k} q6,7 0,14 M{cx + 13 * k},{cy - 13 * k} q11,13 0,26", "none", stroke=c, sw=3.5 * k)])


def bell(cx, cy, s, c=P.WHITE):
    k = s / 40
    return group([path(f"M{cx - 13 * k},{cy + 9 * k} L{cx - 11 * k},{cy - 4 * k} Q{cx - 10 * k},{cy - 15 * k} {cx},{cy - 15 * k} "
                        f"Q{cx + 10 * k},{cy - 15 * k} {cx + 11 * k},{cy - 4 * k} L{cx + 13 * k},{cy + 9 * k} Z", c),
                   rect(cx - 16 * k, cy + 8 * k, 32 * k, 5 * k, c, rx=2.5 * k), circle(cx, cy + 16 * k, 4 * k, c)])


def clock(cx, cy, s, c=P.WHITE, hand=P.INK):
    k = s / 40
    return group([circle(cx, cy, 17 * k, c, stroke=O, sw=3 * k), line(cx, cy, cx, cy - 11 * k, hand, 3.5 * k),
                  line(cx, cy, cx + 8 * k, cy + 3 * k, hand, 3.5 * k), circle(cx, cy, 2.5 * k, hand)])


def lightning(cx, cy, s, c=P.YELLOW, stroke=O):
    k = s / 40
    return poly([(cx + 4 * k, cy - 19 * k), (cx - 12 * k, cy + 3 * k), (cx - 1 * k, cy + 3 * k), (cx - 5 * k, cy + 19 * k),
                 (cx + 12 * k, cy - 4 * k), (cx + 1 * k, cy - 4 * k)], c, stroke=stroke, sw=2.5 * k)
