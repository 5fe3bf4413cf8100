"""Small SVG writing helpers: shapes as strings, one Doc per sprite.

Coordinates are SVG's (y down). A sprite's viewBox is its natural size in
scene units times 100; its width/height attributes are the raster size, the
viewBox times a density (pixels per 100 viewBox units).
"""

import colorsys
import re

OUTLINE = "#2b2d42"


def _attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f"{v:.2f}".rstrip("0").rstrip(".")
        out.append(f'{k}="{v}"')
    return " ".join(out)


def _stroke(stroke, sw):
    if stroke is None or not sw:
        return {}
    return {"stroke": stroke, "stroke_width": sw, "stroke_linejoin": "round", "stroke_linecap": "round"}


def rect(x, y, w, h, fill, rx=0, stroke=None, sw=0, opacity=None, **kw):
    return f"<rect {_attrs(x=x, y=y, width=w, height=h, rx=rx or None, fill=fill, opacity=opacity, **_stroke(stroke, sw), **kw)}/>"


def circle(cx, cy, r, fill, stroke=None, sw=0, opacity=None, **kw):
    return f"<circle {_attrs(cx=cx, cy=cy, r=r, fill=fill, opacity=opacity, **_stroke(stroke, sw), **kw)}/>"


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=0, opacity=None, **kw):
    return f"<ellipse {_attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, opacity=opacity, **_stroke(stroke, sw), **kw)}/>"


def path(d, fill, stroke=None, sw=0, opacity=None, **kw):
    return f"<path {_attrs(d=d, fill=fill, opacity=opacity, **_stroke(stroke, sw), **kw)}/>"


def poly(points, fill, stroke=None, sw=0, opacity=None, **kw):
    pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return f"<polygon {_attrs(points=pts, fill=fill, opacity=opacity, **_stroke(stroke, sw), **kw)}/>"


def line(x1, y1, x2, y2, stroke, sw, opacity=None, **kw):
    return f"<line {_attrs(x1=x1, y1=y1, x2=x2, y2=y2, opacity=opacity, **_stroke(stroke, sw), **kw)}/>"


def polyline(points, stroke, sw, fill="none", **kw):
    pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return f"<polyline {_attrs(points=pts, fill=fill, **_stroke(stroke, sw), **kw)}/>"


_FONTS = {"bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
          "normal": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}
_loaded = {}


def _font(weight):
    if weight not in _loaded:
        from fontTools.ttLib import TTFont
        f = TTFont(_FONTS[weight])
        _loaded[weight] = (f, f.getGlyphSet(), f.getBestCmap(), f["head"].unitsPerEm)
    return _loaded[weight]


def text(x, y, s, size, fill, weight="bold", anchor="middle", stroke=None, sw=0):
    """A line of text as outlines (DejaVu Sans), so every renderer draws the
    same letters without the font installed. The baseline is a little
    below y, where the art was laid out."""
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    font, glyphs, cmap, upm = _font(weight)
    names = [cmap.get(ord(ch), ".notdef") for ch in s]
    advance = sum(font["hmtx"][n][0] for n in names)
    k = size / upm
    x0 = x - advance * k / 2 if anchor == "middle" else x - advance * k if anchor == "end" else x
    baseline = y + size * 0.08
    pen = SVGPathPen(glyphs, ntos=lambda v: ("%.1f" % v).rstrip("0").rstrip("."))
    pen_x = 0
    for n in names:
        glyphs[n].draw(TransformPen(pen, (k, 0, 0, -k, x0 + pen_x * k, baseline)))
        pen_x += font["hmtx"][n][0]
    extra = ""
    if stroke:
        extra = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" paint-order="stroke"'
    return f'<path d="{pen.getCommands()}" fill="{fill}"{extra}/>'


def group(parts, transform=None, opacity=None):
    body = "".join(parts) if isinstance(parts, (list, tuple)) else parts
    return f"<g {_attrs(transform=transform, opacity=opacity)}>{body}</g>"


def shade(color, k):
    """Lighter (k > 0) or darker (k < 0) by moving lightness, keeping hue."""
    c = color.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) / 255 for i in (0, 2, 4))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    l = min(1, max(0, l + k * (1 - l) if k > 0 else l + k * l))
    r, g, b = colorsys.hls_to_rgb(h, l, s)
    return "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))


def mix(a, b, t):
    a, b = a.lstrip("#"), b.lstrip("#")
    ca = [int(a[i:i + 2], 16) for i in (0, 2, 4)]
    cb = [int(b[i:i + 2], 16) for i in (0, 2, 4)]
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))


class Doc:
    """One sprite: a viewBox of w x h and a raster density."""

    _ids = 0

    def __init__(self, w, h, density=1.6):
        self.w, self.h, self.density = w, h, density
        self.defs = []
        self.parts = []

    def uid(self, stem):
        Doc._ids += 1
        return f"{stem}{Doc._ids}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("g")
        st = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{st}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self.uid("r")
        st = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{st}</radialGradient>')
        return f"url(#{gid})"

    def clip(self, shape):
        cid = self.uid("c")
        self.defs.append(f'<clipPath id="{cid}">{shape}</clipPath>')
        return f"url(#{cid})"

    def add(self, *parts):
        for p in parts:
            if isinstance(p, (list, tuple)):
                self.parts.extend(p)
            else:
                self.parts.append(p)
        return self

    def clipped(self, clip_url, parts):
        body = "".join(parts)
        self.parts.append(f'<g clip-path="{clip_url}">{body}</g>')

    def render(self):
        pw = max(1, round(self.w * self.density))
        ph = max(1, round(self.h * self.density))
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        body = defs + "".join(self.parts)
        # Number the ids per file in order of appearance, so a sprite's text
        # does not depend on what else was generated before it.
        for n, old in enumerate(re.findall(r'id="([^"]+)"', defs)):
            body = body.replace(f'id="{old}"', f'id="i{n}"').replace(f"url(#{old})", f"url(#i{n})")
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{pw}" height="{ph}" '
                f'viewBox="0 0 {self.w} {self.h}">{body}</svg>\n')
