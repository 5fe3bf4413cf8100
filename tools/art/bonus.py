"""Bonus overlays, the rewarded offer, the house banner and the local
advert's pieces. Canvas sprites: viewBox in reference pixels (540 x 960
canvas), raster density 2 (phone screens are about twice the reference).
"""

from svg import Doc, circle, ellipse, group, line, path, poly, rect, shade, text
import glyphs as G
import palette as P

O = P.OUTLINE
D = 2.0


def overlay(kind):
    """A bonus badge (106 x 58) for a corner of the banner's band: the bonus
    picture on the left, "2x" over the white pill on the right where the
    countdown label goes (centre 22 right of and 11 under the sprite's
    centre, reference pixels)."""
    d = Doc(106, 58, density=D)
    color = P.PURPLE if kind == "exp" else P.GREEN
    d.add(rect(3, 6, 100, 50, shade(color, -0.3), rx=16, stroke=O, sw=2.5))
    d.add(rect(3, 3, 100, 50, color, rx=16, stroke=O, sw=2.5))
    d.add(circle(26, 28, 19, P.WHITE, stroke=O, sw=2.5))
    if kind == "exp":
        d.add(G.finger(26, 31, 26))
    else:
        d.add(G.coin(26, 28, 13))
    d.add(text(75, 16, "2x", 17, P.YELLOW, stroke=O, sw=4))
    d.add(rect(51, 28, 48, 22, "#ffffff", rx=11, stroke=O, sw=2.5, opacity=0.95))
    return d


def rewarded_offer():
    """The rewarded-video offer button (200 x 200): a gift with a play badge."""
    d = Doc(200, 200, density=D)
    d.add(circle(100, 106, 88, shade(P.ORANGE, -0.3), stroke=O, sw=4))
    d.add(circle(100, 100, 88, P.ORANGE, stroke=O, sw=4))
    d.add(circle(100, 100, 76, "none", stroke=shade(P.ORANGE, 0.35), sw=4))
    d.add(ellipse(100, 48, 50, 16, P.WHITE, opacity=0.3))
    # gift box
    d.add(rect(56, 86, 88, 64, P.RED, rx=6, stroke=O, sw=3.5), rect(50, 70, 100, 22, shade(P.RED, 0.15), rx=6, stroke=O, sw=3.5))
    d.add(rect(92, 70, 16, 80, P.YELLOW, stroke=O, sw=3))
    d.add(path("M100,70 C80,40 60,56 76,70 Z M100,70 C120,40 140,56 124,70 Z", P.YELLOW, stroke=O, sw=3))
    d.add(circle(150, 146, 26, P.GREEN, stroke=O, sw=3.5), G.play(153, 146, 26))
    d.add(text(100, 176, "FREE", 22, P.WHITE, stroke=O, sw=4))
    return d


def offer_glow():
    d = Doc(240, 240, density=1.2)
    d.add(circle(120, 120, 118, d.radial([(0, P.YELLOW, 0.8), (0.6, P.YELLOW, 0.35), (1, P.YELLOW, 0)])))
    for a in range(0, 360, 30):
        d.add(poly([(120, 120), (114, 6), (126, 6)], P.WHITE, opacity=0.35, transform=f"rotate({a} 120 120)"))
    return d


def banner_house():
    """The house banner (320 x 50 reference pixels, the usual phone banner)."""
    d = Doc(320, 50, density=2.5)
    d.add(rect(0, 0, 320, 50, d.linear([(0, P.BLUE), (1, P.TEAL)], x2=1, y2=0)))
    d.add(rect(0, 0, 320, 3, P.YELLOW))
    d.add(circle(26, 25, 18, P.WHITE, stroke=O, sw=2), G.drop(26, 26, 0.9, P.RED, stroke=O, sw=1.5))
    d.add(text(54, 19, "ROADSIDE", 15, P.WHITE, anchor="start", stroke=O, sw=3))
    d.add(text(54, 36, "Run your own fuel station!", 10.5, P.WHITE, anchor="start", weight="normal"))
    d.add(rect(236, 11, 74, 28, P.YELLOW, rx=14, stroke=O, sw=2), text(273, 25, "PLAY", 13, O))
    d.add(rect(302, 2, 16, 11, P.WHITE, rx=2, opacity=0.8), text(310, 7.5, "AD", 7, O))
    return d


def close_button():
    d = Doc(80, 80, density=D)
    d.add(circle(40, 43, 34, shade(P.RED, -0.3), stroke=O, sw=3), circle(40, 40, 34, P.RED, stroke=O, sw=3))
    d.add(path("M27,27 L53,53 M53,27 L27,53", "none", stroke=P.WHITE, sw=8))
    return d


def ad_video():
    """What the local advert plays full screen (360 x 240): a car at the pump."""
    d = Doc(360, 240, density=1.6)
    d.add(rect(0, 0, 360, 240, d.linear([(0, "#52b4f2"), (1, "#c9ecfb")]), rx=16))
    d.add(circle(290, 60, 30, P.SUN))
    d.add(rect(0, 170, 360, 70, P.ROAD), rect(0, 168, 360, 6, P.KERB))
    for x in range(10, 360, 60):
        d.add(rect(x, 204, 34, 5, P.ROAD_LINE, rx=2.5))
    d.add(rect(150, 90, 40, 80, P.RED, rx=6, stroke=O, sw=3), rect(156, 100, 28, 16, "#263238", rx=3))
    d.add(path("M60,176 L60,150 Q62,140 76,138 L92,114 Q96,108 106,108 L136,108 Q144,108 148,116 L160,138 Q178,142 178,156 L178,176 Z",
               P.YELLOW, stroke=O, sw=3))
    d.add(circle(86, 178, 13, "#30333f", stroke=O, sw=3), circle(152, 178, 13, "#30333f", stroke=O, sw=3))
    d.add(text(270, 130, "+$$$", 34, P.GREEN, stroke=O, sw=5))
    d.add(rect(0, 0, 360, 240, "none", rx=16, stroke=O, sw=4))
    return d


def sprites():
    return {
        "bonus_exp": overlay("exp"),
        "bonus_money": overlay("money"),
        "rewarded_offer": rewarded_offer(),
        "offer_glow": offer_glow(),
        "banner_house": banner_house(),
        "button_close": close_button(),
        "ad_video": ad_video(),
    }
