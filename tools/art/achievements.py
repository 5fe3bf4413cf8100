"""The 27 achievement medals, the achievements panel pieces, the
game-services buttons and the statistics board of screen 1.

Medals achievement_0 .. achievement_26 follow the ladders: cars served
(0-5), fuel price taps (6-9), dispensers (10-14), earnings (15-20),
bartender (21-23), builder (24-26); the ring colour climbs with the tier.
They are drawn in full colour: the scene dims the unearned ones by tint.
"""

from svg import Doc, circle, ellipse, group, line, path, poly, rect, shade, text
import glyphs as G
import palette as P
import ui

O = P.OUTLINE
TIERS = ["#d08b4f", "#c0c8d4", "#ffc83d", "#4cc26e", "#3a86ff", "#b05ce6"]
LADDERS = [("cars", 6), ("finger", 4), ("dispenser", 5), ("money", 6), ("beer", 3), ("builder", 3)]


def symbol(kind, cx, cy):
    if kind == "cars":
        return [path(f"M{cx - 24},{cy + 8} L{cx - 24},{cy - 2} Q{cx - 22},{cy - 8} {cx - 14},{cy - 8} L{cx - 8},{cy - 18} "
                     f"L{cx + 10},{cy - 18} L{cx + 18},{cy - 8} Q{cx + 26},{cy - 6} {cx + 26},{cy} L{cx + 26},{cy + 8} Z",
                     P.RED, stroke=O, sw=2.5),
                poly([(cx - 5, cy - 9), (cx - 3, cy - 15), (cx + 8, cy - 15), (cx + 12, cy - 9)], P.GLASS, stroke=O, sw=1.5),
                circle(cx - 13, cy + 9, 6, "#30333f", stroke=O, sw=2), circle(cx + 15, cy + 9, 6, "#30333f", stroke=O, sw=2)]
    if kind == "finger":
        return [G.finger(cx, cy + 4, 44)]
    if kind == "dispenser":
        return [rect(cx - 12, cy - 20, 24, 40, P.RED, rx=5, stroke=O, sw=2.5), rect(cx - 8, cy - 15, 16, 9, "#263238", rx=2),
                G.drop(cx, cy + 8, 0.5, P.YELLOW, stroke=O, sw=1.2), path(f"M{cx + 12},{cy - 8} q9,2 7,14 l-2,8", "none", stroke=O, sw=2.5)]
    if kind == "money":
        return [G.banknote(cx - 4, cy - 6, 40, 24), G.coin(cx + 12, cy + 10, 11, sw=2)]
    if kind == "beer":
        return [rect(cx - 13, cy - 10, 22, 30, P.YELLOW, rx=3, stroke=O, sw=2.5),
                path(f"M{cx + 9},{cy - 4} q12,0 12,10 q0,10 -12,10", "none", stroke=O, sw=4),
                circle(cx - 9, cy - 12, 6, P.WHITE, stroke=O, sw=2), circle(cx, cy - 15, 7, P.WHITE, stroke=O, sw=2),
                circle(cx + 7, cy - 11, 5, P.WHITE, stroke=O, sw=2), rect(cx - 14, cy - 12, 24, 4, P.WHITE)]
    # builder: hard hat over a little building
    return [rect(cx - 18, cy - 2, 36, 22, P.CREAM, stroke=O, sw=2.5), rect(cx - 5, cy + 6, 10, 14, P.GLASS, stroke=O, sw=1.5),
            path(f"M{cx - 20},{cy - 6} Q{cx - 20},{cy - 24} {cx},{cy - 24} Q{cx + 20},{cy - 24} {cx + 20},{cy - 6} Z", P.YELLOW,
                 stroke=O, sw=2.5), rect(cx - 24, cy - 8, 48, 6, P.ORANGE, rx=3, stroke=O, sw=2), rect(cx - 3, cy - 24, 6, 10, P.ORANGE)]


def medal(kind, tier, stars):
    d = Doc(110, 110, density=1.4)
    ring = TIERS[tier]
    pts = []
    import math
    for i in range(8):
        a = math.pi / 8 + i * math.pi / 4
        pts.append((55 + 50 * math.cos(a), 53 + 50 * math.sin(a)))
    d.add(poly([(x, y + 3) for x, y in pts], shade(ring, -0.35), stroke=O, sw=3))
    d.add(poly(pts, ring, stroke=O, sw=3))
    d.add(circle(55, 53, 36, P.WHITE, stroke=O, sw=2.5))
    d.add(circle(55, 53, 36, d.radial([(0, P.WHITE, 1), (1, shade(ring, 0.6), 1)], cy=0.3)))
    d.add(circle(55, 53, 36, "none", stroke=O, sw=2.5))
    d.add(group(symbol(kind, 55, 50)))
    n = stars
    for i in range(n):
        x = 55 + (i - (n - 1) / 2) * 11
        d.add(G.star(x, 96, 6, P.YELLOW, stroke=O, sw=1.5))
    return d


def stats_board():
    """Board behind the statistics texts on screen 1 (520 x 420): the face
    fills the sprite down to 0.12 above its bottom, stubby legs below."""
    d = Doc(520, 420, density=1.0)
    d.add(rect(120, 396, 20, 24, P.BROWN, stroke=O, sw=3), rect(380, 396, 20, 24, P.BROWN, stroke=O, sw=3))
    d.add(rect(6, 14, 508, 394, shade(P.NAVY, -0.3), rx=30, stroke=O, sw=4))
    d.add(rect(6, 6, 508, 394, P.NAVY, rx=30, stroke=O, sw=4))
    d.add(rect(20, 20, 480, 368, "#1f3a70", rx=20))
    d.add(rect(20, 20, 480, 40, shade(P.NAVY, 0.25), rx=20, opacity=0.6))
    d.add(circle(260, 30, 22, P.YELLOW, stroke=O, sw=3), G.bars(260, 30, 26, c=P.NAVY))
    for x, y in ((22, 22), (498, 22), (22, 386), (498, 386)):
        d.add(circle(x, y, 5, P.SILVER, stroke=O, sw=1.5))
    return d


def panel():
    """Backdrop of the in-game achievements screen (560 x 640): a 5-wide grid."""
    d = Doc(560, 640, density=0.9)
    d.add(rect(4, 12, 552, 624, P.SHADOW, rx=36, opacity=0.2))
    d.add(rect(4, 4, 552, 624, P.PANEL_EDGE, rx=36, stroke=O, sw=3))
    d.add(rect(18, 70, 524, 544, P.PANEL, rx=24))
    d.add(G.trophy(280, 38, 44))
    return d


def slot():
    d = Doc(110, 110, density=2.0)
    d.add(rect(4, 6, 102, 102, shade(P.PANEL_EDGE, -0.15), rx=22))
    d.add(rect(4, 4, 102, 100, shade(P.PANEL, -0.04), rx=22, stroke=P.PANEL_EDGE, sw=3))
    return d


def locked():
    d = Doc(110, 110, density=2.0)
    d.add(circle(55, 55, 30, P.SHADOW, opacity=0.35))
    d.add(path("M42,52 L42,42 Q42,30 55,30 Q68,30 68,42 L68,52", "none", stroke=P.WHITE, sw=6))
    d.add(rect(36, 50, 38, 30, P.WHITE, rx=6), circle(55, 63, 4, O), rect(53.5, 63, 3, 9, O))
    return d


def services_button(kind):
    d = Doc(200, 70, density=ui.MENU_DENSITY)
    color = {"achievements": P.ORANGE, "leaderboard": P.TEAL, "sign_in": P.GREEN, "save_score": P.BLUE}[kind]
    ui.pill(d, 3, 3, 194, 64, color)
    icon = {"achievements": lambda: G.trophy(34, 30, 34), "leaderboard": lambda: G.leaderboard(34, 32, 32),
            "sign_in": lambda: G.person(34, 30, 32), "save_score": lambda: G.arrow_up(34, 30, 30, stroke=O)}[kind]
    d.add(icon())
    # The caption is a text label of the scene, right of the icon.
    return d


def sprites():
    out = {}
    i = 0
    for kind, n in LADDERS:
        for t in range(n):
            out[f"achievement_{i}"] = medal(kind, round(t * 5 / (n - 1)), t + 1)
            i += 1
    assert i == 27
    out["stats_board"] = stats_board()
    out["achievement_panel"] = panel()
    out["achievement_slot"] = slot()
    out["achievement_locked"] = locked()
    for k in ("achievements", "leaderboard", "sign_in", "save_score"):
        out[f"button_{k}"] = services_button(k)
    return out
