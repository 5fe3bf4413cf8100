"""The game icon (also the web app icons) and the money effects."""

from svg import Doc, circle, ellipse, group, line, path, poly, rect, shade, text
import glyphs as G
import palette as P

O = P.OUTLINE


def app_icon():
    """512 x 512 with a full-bleed background (maskable-safe: the motif stays
    inside the central 80 %)."""
    d = Doc(512, 512, density=0.5)
    d.add(rect(0, 0, 512, 512, d.linear([(0, "#52b4f2"), (1, "#c9ecfb")])))
    d.add(circle(400, 120, 46, P.SUN))
    d.add(rect(0, 360, 512, 152, P.GRASS))
    d.add(rect(0, 390, 512, 70, P.ROAD), rect(0, 386, 512, 8, P.KERB))
    for x in range(20, 512, 90):
        d.add(rect(x, 422, 50, 8, P.ROAD_LINE, rx=4))
    # the pump, big and friendly
    d.add(rect(150, 150, 130, 230, P.RED, rx=24, stroke=O, sw=10))
    d.add(rect(150, 150, 130, 46, P.WHITE, rx=24, stroke=O, sw=10))
    d.add(rect(172, 214, 86, 54, "#263238", rx=10, stroke=O, sw=6), rect(184, 226, 52, 12, "#7cf29a"))
    d.add(G.drop(215, 318, 2.2, P.YELLOW, stroke=O, sw=6))
    d.add(path("M280,230 Q330,236 322,300 L316,340", "none", stroke=O, sw=12))
    d.add(rect(300, 330, 30, 44, P.INK, rx=6))
    # a coin with a sparkle
    d.add(G.coin(360, 250, 54, sw=8))
    d.add(path("M430,180 Q434,196 450,200 Q434,204 430,220 Q426,204 410,200 Q426,196 430,180 Z", P.WHITE, stroke=O, sw=4))
    return d


def money_burst():
    """Spawned where a car pays (100 x 100): coins and a note bursting up."""
    d = Doc(100, 100, density=2.0)
    d.add(circle(50, 52, 40, d.radial([(0, P.YELLOW, 0.7), (1, P.YELLOW, 0)])))
    for a in range(0, 360, 45):
        d.add(poly([(50, 52), (47, 10), (53, 10)], P.WHITE, opacity=0.5, transform=f"rotate({a} 50 52)"))
    d.add(G.banknote(50, 56, 52, 30))
    d.add(G.coin(28, 34, 14, sw=2.5), G.coin(72, 30, 12, sw=2.5), G.coin(56, 18, 9, sw=2, symbol=False))
    return d


def coin_sprite():
    d = Doc(60, 60, density=2.0)
    d.add(G.coin(30, 30, 26, sw=3))
    return d


def note_sprite():
    d = Doc(90, 54, density=2.0)
    d.add(G.banknote(45, 27, 84, 48))
    return d


def plus_money():
    d = Doc(120, 60, density=2.0)
    d.add(text(60, 30, "+$", 40, P.GREEN, stroke=O, sw=6))
    return d


def sprites():
    return {
        "app_icon": app_icon(),
        "money_burst": money_burst(),
        "icon_money": coin_sprite(),
        "coin": coin_sprite(),
        "banknote": note_sprite(),
        "money_plus": plus_money(),
    }
