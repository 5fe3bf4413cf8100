"""Menu bar buttons, tabs, panels, link buttons, radio, levers, reset, sold-out."""

from svg import Doc, circle, ellipse, group, line, path, poly, rect, shade, text
import glyphs as G
import palette as P

O = P.OUTLINE
MENU_DENSITY = 2.2


def pill(d, x, y, w, h, color, r=None, lip=6, sw=3):
    """A raised button face: dark lip below, body, soft top highlight."""
    r = h / 2.6 if r is None else r
    d.add(rect(x, y + lip, w, h - lip, shade(color, -0.3), rx=r, stroke=O, sw=sw))
    d.add(rect(x, y, w, h - lip, color, rx=r, stroke=O, sw=sw))
    d.add(rect(x + r * 0.5, y + 4, w - r, (h - lip) * 0.32, P.WHITE, rx=(h - lip) * 0.16, opacity=0.28))


def label(d, x, y, s, size, fill=P.WHITE, anchor="middle"):
    d.add(text(x, y, s, size, fill, anchor=anchor, stroke=shade(P.OUTLINE, 0), sw=size * 0.16))


def menu_button(kind):
    d = Doc(160, 70, density=MENU_DENSITY)
    color = {"shop": P.GREEN, "home": P.BLUE, "settings": P.PURPLE}[kind]
    pill(d, 3, 3, 154, 64, color)
    icon = {"shop": G.cart, "home": G.house, "settings": lambda x, y, s: G.gear(x, y, s, hole=color)}[kind]
    d.add(icon(34, 32, 36))
    # The caption (SHOP, HOME, MORE) is a text label of the scene, right of the icon.
    return d


def tab(kind, active=False):
    d = Doc(160, 60, density=MENU_DENSITY)
    color = {"businesses": P.ORANGE, "upgrades": P.TEAL, "gold": P.GOLD}[kind]
    if not active:
        color = color
    d.add(path("M4,58 L4,18 Q4,4 18,4 L142,4 Q156,4 156,18 L156,58 Z", shade(color, -0.25), stroke=O, sw=3))
    d.add(path("M4,52 L4,18 Q4,4 18,4 L142,4 Q156,4 156,18 L156,52 Z", color, stroke=O, sw=3))
    d.add(rect(14, 9, 132, 10, P.WHITE, rx=5, opacity=0.3))
    if kind == "businesses":
        d.add(G.shop_front(30, 29, 30, accent=P.RED))
    elif kind == "upgrades":
        d.add(G.arrow_up(30, 29, 30, stroke=O))
    else:
        d.add(G.crown(30, 29, 32, c=P.GOLD_LIGHT))
    # The caption is a text label of the scene, right of the icon.
    return d


def tab_selected():
    """A white frame around the tab whose page is shown, with a notch
    pointing down at the page."""
    d = Doc(172, 76, density=MENU_DENSITY)
    d.add(path("M6,62 L6,22 Q6,6 22,6 L150,6 Q166,6 166,22 L166,62 L98,62 L86,72 L74,62 Z",
               "none", stroke=O, sw=9))
    d.add(path("M6,62 L6,22 Q6,6 22,6 L150,6 Q166,6 166,22 L166,62 L98,62 L86,72 L74,62 Z",
               "none", stroke=P.WHITE, sw=5))
    return d


def panel(kind):
    d = Doc(560, 400, density=1.0)
    edge = {"shop": P.PANEL_EDGE, "settings": "#c7b8ef"}[kind]
    d.add(rect(4, 10, 552, 388, P.SHADOW, rx=34, opacity=0.18))
    d.add(rect(4, 4, 552, 386, edge, rx=34, stroke=O, sw=3))
    d.add(rect(16, 16, 528, 362, P.PANEL, rx=24))
    d.add(rect(16, 16, 528, 50, shade(edge, 0.55), rx=24))
    for x in range(40, 540, 60):
        d.add(circle(x, 370, 3, edge, opacity=0.5))
    return d


def link_button(kind):
    d = Doc(200, 70, density=MENU_DENSITY)
    if kind == "facebook":
        pill(d, 3, 3, 194, 64, P.BLUE)
        d.add(G.thumbs_up(36, 31, 34))
    else:
        pill(d, 3, 3, 194, 64, P.ORANGE)
        d.add(G.star(36, 31, 17, P.YELLOW, stroke=O, sw=2.5))
    # The caption is a text label of the scene, right of the icon.
    return d


def round_button(color, glyph, size=90, density=MENU_DENSITY):
    d = Doc(size, size, density=density)
    r = size / 2 - 7
    d.add(circle(size / 2, size / 2 + 4, r, shade(color, -0.3), stroke=O, sw=3))
    d.add(circle(size / 2, size / 2, r, color, stroke=O, sw=3))
    d.add(ellipse(size / 2, size / 2 - r * 0.5, r * 0.6, r * 0.25, P.WHITE, opacity=0.3))
    d.add(glyph(size / 2, size / 2, size * 0.5))
    return d


def radio():
    """The radio (160 x 110): the dial window spans x +-0.38 at y +0.12 from
    the centre, so the marker's local positions -0.3 .. 0.3 lie on the scale."""
    d = Doc(160, 110, density=2.0)
    cx, cy = 80, 55
    d.add(line(118, 22, 146, 2, O, 4), circle(146, 2, 4, P.RED))
    d.add(rect(6, 20, 148, 86, shade(P.RED, -0.3), rx=18, stroke=O, sw=3))
    d.add(rect(6, 16, 148, 84, P.RED, rx=18, stroke=O, sw=3))
    d.add(rect(16, 22, 128, 10, P.WHITE, rx=5, opacity=0.25))
    # dial window: centre at y = cy - 12
    d.add(rect(cx - 42, cy - 12 - 13, 84, 26, P.CREAM, rx=8, stroke=O, sw=2.5))
    for i in range(9):
        x = cx - 34 + i * 8.5
        d.add(line(x, cy - 12 - (7 if i % 2 == 0 else 4), x, cy - 12 + 2, P.INK, 1.6))
    for i in range(5):
        d.add(circle(cx - 30 + i * 15, cy - 12 + 7, 2.2, P.ORANGE))
    # speaker grill and knobs
    for i in range(5):
        d.add(rect(cx - 40, cy + 12 + i * 7, 50, 3.5, shade(P.RED, -0.35), rx=1.75))
    d.add(circle(cx + 34, cy + 24, 12, P.CREAM, stroke=O, sw=2.5), line(cx + 34, cy + 24, cx + 34, cy + 15, O, 3))
    d.add(rect(20, 100, 16, 8, O, rx=3), rect(124, 100, 16, 8, O, rx=3))
    return d


def radio_marker():
    d = Doc(6, 26, density=3.0)
    d.add(rect(0.5, 0.5, 5, 25, P.RED, rx=2.5, stroke=O, sw=1))
    return d


def lever(on=True):
    """A lever drawn upright (on); the scene flips it by scale for off."""
    d = Doc(40, 80, density=2.4)
    knob = P.GREEN if on else P.RED
    d.add(rect(6, 56, 28, 22, P.GREY, rx=6, stroke=O, sw=2.5))
    d.add(rect(10, 60, 20, 5, P.SILVER, rx=2.5))
    d.add(rect(16, 16, 8, 46, P.SILVER, rx=4, stroke=O, sw=2.5))
    d.add(circle(20, 14, 12, knob, stroke=O, sw=2.5), circle(16, 10, 4, P.WHITE, opacity=0.5))
    if not on:
        return _flipped(d)
    return d


def _flipped(d):
    body = "".join(d.parts)
    d.parts = [f'<g transform="translate(0 {d.h}) scale(1 -1)">{body}</g>']
    return d


def reset_button(armed):
    d = Doc(240, 70, density=MENU_DENSITY)
    pill(d, 3, 3, 234, 64, P.RED if armed else shade(P.GREY, -0.1))
    if armed:
        d.add(G.warning(38, 31, 34))
    else:
        d.add(G.trash(38, 31, 30))
    # The caption (RESET, SURE?) is a text label of the scene, right of the icon.
    return d


def sold_out():
    """Stamp laid over a shop button's price once it is bought out
    (160 x 62): a tick, no words, so it reads the same in any language."""
    d = Doc(160, 62, density=MENU_DENSITY)
    d.add(rect(4, 4, 152, 54, P.WHITE, rx=14, opacity=0.95))
    d.add(rect(4, 4, 152, 54, "none", rx=14, stroke=P.GREEN, sw=5))
    d.add(circle(80, 31, 20, P.GREEN, stroke=O, sw=2.5))
    d.add(path("M70,31.5 L77,38.5 L90,24", "none", stroke=P.WHITE, sw=5.5))
    return d


def pill_button(color):
    """A plain raised button face (240 x 70) for a caption of the scene's text
    labels: the settings panel's and the dialogs' buttons."""
    d = Doc(240, 70, density=MENU_DENSITY)
    pill(d, 3, 3, 234, 64, color)
    return d


def dialog_panel(w=500, h=640, band=78):
    """The panel of a dialog or notice: the menu panels' edge, cream face and
    (band > 0) a header band."""
    d = Doc(w, h, density=1.0)
    edge = P.PANEL_EDGE
    d.add(rect(4, 12, w - 8, h - 14, P.SHADOW, rx=34, opacity=0.22))
    d.add(rect(4, 4, w - 8, h - 14, edge, rx=34, stroke=O, sw=3))
    d.add(rect(16, 16, w - 32, h - 38, P.PANEL, rx=24))
    if band:
        d.add(rect(16, 16, w - 32, band, shade(edge, 0.55), rx=24))
    return d


def notice_strip():
    """The strip of a lasting warning across the top (540 x 64)."""
    d = Doc(540, 64, density=1.0)
    d.add(rect(3, 6, 534, 56, shade(P.RED, -0.3), rx=22, stroke=O, sw=3))
    d.add(rect(3, 3, 534, 54, P.RED, rx=22, stroke=O, sw=3))
    d.add(rect(18, 8, 504, 10, P.WHITE, rx=5, opacity=0.25))
    return d


def check_mark():
    d = Doc(60, 60, density=MENU_DENSITY)
    d.add(circle(30, 30, 26, P.GREEN, stroke=O, sw=3))
    d.add(path("M17,31 L26,40 L43,21", "none", stroke=P.WHITE, sw=7))
    return d


def sprites():
    out = {}
    for k in ("shop", "home", "settings"):
        out[f"menu_button_{k}"] = menu_button(k)
    for k in ("businesses", "upgrades", "gold"):
        out[f"tab_{k}"] = tab(k)
    out["tab_selected"] = tab_selected()
    for k in ("shop", "settings"):
        out[f"panel_{k}"] = panel(k)
    out["button_facebook"] = link_button("facebook")
    out["button_rate_us"] = link_button("rate")
    out["radio"] = radio()
    out["radio_marker"] = radio_marker()
    out["radio_prev"] = round_button(P.ORANGE, lambda x, y, s: G.chevron(x, y, s, left=True), density=2.0)
    out["radio_next"] = round_button(P.ORANGE, lambda x, y, s: G.chevron(x, y, s, left=False), density=2.0)
    out["lever"] = lever(True)
    out["lever_on"] = lever(True)
    out["lever_off"] = lever(False)
    out["icon_audio"] = round_button(P.BLUE, G.speaker, size=70, density=2.0)
    out["icon_music"] = round_button(P.PURPLE, G.note, size=70, density=2.0)
    out["icon_sound"] = round_button(P.TEAL, G.bell, size=70, density=2.0)
    for name, color in (("blue", P.BLUE), ("green", P.GREEN), ("grey", shade(P.GREY, -0.1)),
                        ("orange", P.ORANGE), ("purple", P.PURPLE), ("teal", P.TEAL)):
        out[f"pill_{name}"] = pill_button(color)
    out["dialog_panel"] = dialog_panel()
    out["notice_panel"] = dialog_panel(500, 320, band=0)
    out["notice_strip"] = notice_strip()
    out["reset_idle"] = reset_button(False)
    out["reset_armed"] = reset_button(True)
    out["sold_out"] = sold_out()
    out["check_mark"] = check_mark()
    return out
