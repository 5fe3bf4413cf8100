"""Shop art: the nine business symbols as badges (plain and Gold), the
upgrade icons, station-level and dispenser-upgrade icons, shop button cards.

Gold variants come from the same symbol: a gold badge, a gold ring and a
sparkle instead of the plain colour.
"""

import math

from svg import Doc, circle, ellipse, group, line, path, poly, rect, shade, text
import glyphs as G
import palette as P

O = P.OUTLINE
D = 1.6

BUSINESSES = ["myjnia", "restaurant", "beer", "garage", "toilet", "fries", "turbo", "grocery", "hotdog"]
BADGE = {"myjnia": P.BLUE, "restaurant": "#e85d75", "beer": P.ORANGE, "garage": "#5c6b8a", "toilet": P.TEAL,
         "fries": P.RED, "turbo": P.PURPLE, "grocery": P.GREEN, "hotdog": P.PINK}


def sym_myjnia(cx, cy):
    p = [path(f"M{cx - 26},{cy + 10} L{cx - 26},{cy} Q{cx - 24},{cy - 6} {cx - 16},{cy - 6} L{cx - 10},{cy - 18} "
              f"Q{cx - 8},{cy - 21} {cx - 3},{cy - 21} L{cx + 12},{cy - 21} Q{cx + 17},{cy - 21} {cx + 19},{cy - 16} "
              f"L{cx + 23},{cy - 6} Q{cx + 28},{cy - 4} {cx + 28},{cy + 2} L{cx + 28},{cy + 10} Z", P.WHITE, stroke=O, sw=2.5),
         poly([(cx - 7, cy - 7), (cx - 3, cy - 17), (cx + 6, cy - 17), (cx + 6, cy - 7)], P.GLASS, stroke=O, sw=1.5),
         circle(cx - 15, cy + 11, 6, "#30333f", stroke=O, sw=2), circle(cx + 17, cy + 11, 6, "#30333f", stroke=O, sw=2)]
    for bx, by, r in [(cx - 18, cy - 24, 6), (cx - 6, cy - 32, 4.5), (cx + 14, cy - 30, 7), (cx + 26, cy - 20, 4)]:
        p += [circle(bx, by, r, P.WHITE, stroke=P.GLASS_DARK, sw=2), circle(bx - r * 0.3, by - r * 0.3, r * 0.25, P.GLASS)]
    p.append(G.drop(cx + 30, cy + 22, 0.5, P.GLASS, stroke=O, sw=1.5))
    return p


def sym_restaurant(cx, cy):
    return [circle(cx, cy, 22, P.WHITE, stroke=O, sw=2.5), circle(cx, cy, 14, "none", stroke=P.SILVER, sw=2.5),
            rect(cx - 34, cy - 24, 5, 48, P.SILVER, rx=2.5, stroke=O, sw=1.8),
            path(f"M{cx - 38},{cy - 24} L{cx - 38},{cy - 10} Q{cx - 31},{cy - 4} {cx - 25},{cy - 10} L{cx - 25},{cy - 24}",
                 "none", stroke=O, sw=2.5),
            path(f"M{cx + 30},{cy + 24} L{cx + 30},{cy - 24} Q{cx + 38},{cy - 16} {cx + 36},{cy}  L{cx + 30},{cy}",
                 P.SILVER, stroke=O, sw=2),
            ellipse(cx, cy - 2, 9, 6, P.ORANGE, stroke=O, sw=1.5), circle(cx - 5, cy + 4, 4, P.GREEN, stroke=O, sw=1.2)]


def sym_beer(cx, cy):
    return [rect(cx - 18, cy - 14, 30, 40, P.YELLOW, rx=4, stroke=O, sw=2.5),
            path(f"M{cx + 12},{cy - 6} Q{cx + 26},{cy - 6} {cx + 26},{cy + 6} Q{cx + 26},{cy + 18} {cx + 12},{cy + 18}",
                 "none", stroke=O, sw=5),
            path(f"M{cx + 12},{cy - 6} Q{cx + 26},{cy - 6} {cx + 26},{cy + 6} Q{cx + 26},{cy + 18} {cx + 12},{cy + 18}",
                 "none", stroke=P.GLASS, sw=2),
            line(cx - 8, cy - 6, cx - 8, cy + 20, P.WHITE, 3, opacity=0.6), line(cx + 2, cy - 6, cx + 2, cy + 20, P.WHITE, 3, opacity=0.4),
            circle(cx - 14, cy - 16, 8, P.WHITE, stroke=O, sw=2), circle(cx - 3, cy - 20, 9, P.WHITE, stroke=O, sw=2),
            circle(cx + 9, cy - 16, 7, P.WHITE, stroke=O, sw=2),
            rect(cx - 19, cy - 16, 32, 6, P.WHITE)]


def sym_garage(cx, cy):
    """A bold spanner crossed with a screwdriver."""
    def spanner():
        def head(y, up):
            # an open ring: the jaw's gap faces away from the handle
            r = 9
            a0, a1 = (-55, -125) if up else (125, 55)
            p0 = (cx + r * math.cos(math.radians(a0)), y + r * math.sin(math.radians(a0)))
            p1 = (cx + r * math.cos(math.radians(a1)), y + r * math.sin(math.radians(a1)))
            d_ = f"M{p0[0]:.1f},{p0[1]:.1f} A{r},{r} 0 1 1 {p1[0]:.1f},{p1[1]:.1f}"
            return [path(d_, "none", stroke=O, sw=12), path(d_, "none", stroke=P.SILVER, sw=7)]
        return ([rect(cx - 5, cy - 18, 10, 36, P.SILVER, rx=4, stroke=O, sw=2.5)] + head(cy - 24, True) +
                head(cy + 24, False) + [rect(cx - 5 + 1.3, cy - 16.7, 7.4, 33.4, P.SILVER, rx=3),
                                         rect(cx - 2.5, cy - 14, 5, 28, P.WHITE, rx=2.5, opacity=0.5)])
    driver = [rect(cx - 3, cy - 28, 6, 30, P.SILVER, rx=2, stroke=O, sw=2),
              rect(cx - 7, cy + 2, 14, 26, P.YELLOW, rx=5, stroke=O, sw=2.5),
              rect(cx - 3, cy + 6, 2.5, 18, P.WHITE, rx=1.2, opacity=0.6)]
    return [group(driver, transform=f"rotate(45 {cx} {cy})"), group(spanner(), transform=f"rotate(-45 {cx} {cy})")]


def sym_toilet(cx, cy):
    return [rect(cx - 6, cy - 30, 26, 24, P.WHITE, rx=4, stroke=O, sw=2.5),
            path(f"M{cx - 24},{cy - 6} L{cx + 24},{cy - 6} Q{cx + 24},{cy + 12} {cx + 4},{cy + 14} L{cx + 8},{cy + 28} "
                 f"L{cx - 12},{cy + 28} L{cx - 8},{cy + 14} Q{cx - 24},{cy + 10} {cx - 24},{cy - 6} Z", P.WHITE, stroke=O, sw=2.5),
            ellipse(cx, cy - 6, 24, 5, P.GLASS, stroke=O, sw=2), rect(cx + 10, cy - 26, 7, 3, P.SILVER, rx=1.5)]


def sym_fries(cx, cy):
    p = []
    for i, (dx, h) in enumerate([(-14, 30), (-7, 36), (0, 32), (7, 38), (14, 30)]):
        p.append(rect(cx + dx - 3.5, cy - h + 4, 7, h, P.YELLOW, rx=2, stroke=O, sw=1.8,
                      transform=f"rotate({(i - 2) * 6} {cx + dx} {cy + 4})"))
    p += [path(f"M{cx - 22},{cy - 4} L{cx + 22},{cy - 4} L{cx + 16},{cy + 28} L{cx - 16},{cy + 28} Z", P.RED, stroke=O, sw=2.5),
          path(f"M{cx - 22},{cy - 4} Q{cx},{cy + 8} {cx + 22},{cy - 4}", "none", stroke=O, sw=2.5),
          circle(cx, cy + 14, 6, P.YELLOW, stroke=O, sw=1.5)]
    return p


def sym_turbo(cx, cy):
    return [path(f"M{cx - 26},{cy + 12} A26,26 0 1 1 {cx + 26},{cy + 12} Z", P.WHITE, stroke=O, sw=2.5),
            path(f"M{cx - 18},{cy + 6} A19,19 0 0 1 {cx - 4},{cy - 12}", "none", stroke=P.GREEN, sw=5),
            path(f"M{cx + 4},{cy - 12} A19,19 0 0 1 {cx + 18},{cy + 6}", "none", stroke=P.RED, sw=5),
            line(cx, cy + 8, cx + 15, cy - 10, O, 4), circle(cx, cy + 8, 5, O),
            path(f"M{cx - 30},{cy + 26} q8,-14 16,0 q8,-14 16,0 q8,-14 16,0 q8,-14 12,0", P.ORANGE, stroke=O, sw=2),
            path(f"M{cx - 22},{cy + 26} q6,-8 12,0 q6,-8 12,0 q6,-8 12,0", P.YELLOW)]


def sym_grocery(cx, cy):
    return [circle(cx - 10, cy - 12, 10, P.RED, stroke=O, sw=2), circle(cx + 8, cy - 14, 9, P.ORANGE, stroke=O, sw=2),
            ellipse(cx + 2, cy - 22, 12, 5, P.YELLOW, stroke=O, sw=2, transform=f"rotate(-20 {cx + 2} {cy - 22})"),
            path(f"M{cx - 8},{cy - 22} q2,-6 6,-8", "none", stroke=P.GREEN, sw=2.5),
            path(f"M{cx - 30},{cy - 4} L{cx + 30},{cy - 4} L{cx + 22},{cy + 26} L{cx - 22},{cy + 26} Z", P.BROWN, stroke=O, sw=2.5),
            line(cx - 26, cy + 8, cx + 26, cy + 8, shade(P.BROWN, -0.3), 2.5),
            line(cx - 10, cy - 2, cx - 8, cy + 24, shade(P.BROWN, -0.3), 2.5),
            line(cx + 10, cy - 2, cx + 8, cy + 24, shade(P.BROWN, -0.3), 2.5),
            path(f"M{cx - 22},{cy - 4} Q{cx},{cy - 40} {cx + 22},{cy - 4}", "none", stroke=O, sw=3)]


def sym_hotdog(cx, cy):
    return [path(f"M{cx - 32},{cy - 2} Q{cx},{cy - 16} {cx + 32},{cy - 2} Q{cx + 36},{cy + 4} {cx + 30},{cy + 6} "
                 f"Q{cx},{cy - 6} {cx - 30},{cy + 6} Q{cx - 36},{cy + 4} {cx - 32},{cy - 2} Z", "#c9542e", stroke=O, sw=2.5),
            path(f"M{cx - 30},{cy} Q{cx - 32},{cy + 20} {cx},{cy + 20} Q{cx + 32},{cy + 20} {cx + 30},{cy} "
                 f"Q{cx},{cy + 8} {cx - 30},{cy} Z", "#f3c27a", stroke=O, sw=2.5),
            path(f"M{cx - 22},{cy - 6} q5,-5 10,0 q5,-5 10,0 q5,-5 10,0 q5,-5 10,0", "none", stroke=P.YELLOW, sw=3)]


SYMBOLS = {"myjnia": sym_myjnia, "restaurant": sym_restaurant, "beer": sym_beer, "garage": sym_garage,
           "toilet": sym_toilet, "fries": sym_fries, "turbo": sym_turbo, "grocery": sym_grocery, "hotdog": sym_hotdog}


def badge(d, cx, cy, r, color, gold):
    if gold:
        d.add(circle(cx, cy + 3, r, P.GOLD_DARK, stroke=O, sw=3))
        d.add(circle(cx, cy, r, d.radial([(0, P.GOLD_LIGHT, 1), (0.7, P.GOLD, 1), (1, P.GOLD_DARK, 1)], cy=0.35),
                     stroke=O, sw=3))
        d.add(circle(cx, cy, r - 7, "none", stroke=P.GOLD_LIGHT, sw=3))
    else:
        d.add(circle(cx, cy + 3, r, shade(color, -0.3), stroke=O, sw=3))
        d.add(circle(cx, cy, r, color, stroke=O, sw=3))
        d.add(circle(cx, cy, r - 7, "none", stroke=shade(color, 0.35), sw=3))
    d.add(ellipse(cx, cy - r * 0.55, r * 0.55, r * 0.2, P.WHITE, opacity=0.3))


def sparkle(cx, cy, s):
    return path(f"M{cx},{cy - s} Q{cx + s * 0.15},{cy - s * 0.15} {cx + s},{cy} Q{cx + s * 0.15},{cy + s * 0.15} {cx},{cy + s} "
                f"Q{cx - s * 0.15},{cy + s * 0.15} {cx - s},{cy} Q{cx - s * 0.15},{cy - s * 0.15} {cx},{cy - s} Z",
                P.WHITE, stroke=O, sw=1.5)


def business_icon(b, gold):
    d = Doc(100, 100, density=D)
    badge(d, 50, 48, 44, BADGE[b], gold)
    d.add(group(SYMBOLS[b](50, 50), transform="translate(50 50) scale(0.9) translate(-50 -50)"))
    if gold:
        d.add(sparkle(84, 14, 9), sparkle(14, 80, 6))
    return d


def up_badge(d, cx, cy, gold):
    fill = P.GOLD if gold else P.GREEN
    d.add(circle(cx, cy, 15, fill, stroke=O, sw=2.5))
    d.add(G.arrow_up(cx, cy, 20, c=P.WHITE))


def upgrade_icon(b, gold):
    d = business_icon(b, gold)
    up_badge(d, 80, 80, gold)
    return d


def station_icon():
    d = Doc(100, 100, density=D)
    badge(d, 50, 48, 44, P.RED, False)
    d.add(rect(26, 44, 48, 30, P.CREAM, stroke=O, sw=2.5), rect(22, 36, 56, 10, P.BLUE, rx=3, stroke=O, sw=2.5),
          rect(44, 56, 12, 18, P.GLASS, stroke=O, sw=2), rect(30, 52, 10, 10, P.GLASS, stroke=O, sw=1.5),
          rect(60, 52, 10, 10, P.GLASS, stroke=O, sw=1.5), rect(38, 24, 24, 12, P.YELLOW, rx=3, stroke=O, sw=2))
    up_badge(d, 80, 80, False)
    return d


def dispenser_icon():
    d = Doc(100, 100, density=D)
    badge(d, 50, 48, 44, P.BLUE, False)
    d.add(rect(34, 24, 28, 50, P.RED, rx=5, stroke=O, sw=2.5), rect(38, 30, 20, 12, "#263238", rx=2),
          rect(40, 33, 14, 4, "#7cf29a"), G.drop(48, 58, 0.55, P.YELLOW, stroke=O, sw=1.5),
          path("M62,36 q10,2 8,18 l-2,8", "none", stroke=O, sw=3), rect(28, 72, 40, 6, P.CONCRETE, rx=2, stroke=O, sw=2))
    d.add(G.lightning(80, 80, 30))
    return d


def card(gold=False, w=240, h=90):
    """A shop button face, light so the affordability tint shows. The scene
    draws it at 2:1 and 3.5:1, so it has nothing that stretching would bend
    visibly: a rounded face, a lip and a top sheen."""
    d = Doc(w, h, density=2.0)
    edge = P.GOLD_DARK if gold else "#9aa8bd"
    face = "#fff3c4" if gold else P.WHITE
    d.add(rect(3, 8, w - 6, h - 10, shade(edge, -0.25), rx=20, stroke=O, sw=3.5))
    d.add(rect(3, 3, w - 6, h - 12, face, rx=20, stroke=O, sw=3.5))
    d.add(rect(16, 9, w - 32, 10, P.WHITE if not gold else P.GOLD_LIGHT, rx=5, opacity=0.9))
    d.add(rect(3, h - 22, w - 6, 13, shade(face, -0.08), rx=6, opacity=0.8))
    return d


def buy_dispenser_button():
    """World button beside the first dispenser (180 x 90); price text at (+0.15, -0.12)."""
    d = Doc(180, 90, density=2.0)
    d.add(rect(3, 9, 174, 78, shade(P.GREEN, -0.3), rx=22, stroke=O, sw=3))
    d.add(rect(3, 3, 174, 76, P.GREEN, rx=22, stroke=O, sw=3))
    d.add(rect(14, 8, 152, 14, P.WHITE, rx=7, opacity=0.3))
    d.add(rect(14, 16, 30, 48, P.RED, rx=6, stroke=O, sw=2.5), rect(18, 22, 22, 10, "#263238", rx=2),
          G.drop(29, 46, 0.5, P.YELLOW, stroke=O, sw=1.2))
    d.add(circle(44, 18, 11, P.YELLOW, stroke=O, sw=2.5), rect(38, 16.5, 12, 3, O), rect(42.5, 12, 3, 12, O))
    d.add(rect(54, 50, 116, 24, shade(P.GREEN, -0.2), rx=12, opacity=0.5))
    # "+1 PUMP" above the price is a text label of the scene.
    return d


def sprites():
    out = {}
    for b in BUSINESSES:
        out[f"icon_{b}"] = business_icon(b, False)
        out[f"icon_{b}_gold"] = business_icon(b, True)
        out[f"icon_{b}_up"] = upgrade_icon(b, False)
        out[f"icon_{b}_gold_up"] = upgrade_icon(b, True)
    out["icon_station_up"] = station_icon()
    out["icon_dispenser_up"] = dispenser_icon()
    out["shop_button"] = card(False)
    out["shop_button_gold"] = card(True)
    out["button_buy_dispenser"] = buy_dispenser_button()
    return out
