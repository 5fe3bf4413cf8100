"""Compiles sprite SVGs into drawing commands for a canvas 2D context.

The web page paints the atlas from these commands (web/atlas-replay.js) in a
worker, so no SVG is parsed on the page's thread. Only what our sprites use
is translated; anything else stops the build with the sprite file, the
element and the attribute, so new art never draws wrong in silence.

The output (one JSON document):
  {"width", "height",          atlas size in units at scale 1
   "styles": [[fill, stroke, stroke_width, join, cap, alpha, stroke_first]],
              fill/stroke: "#rgb" | "#rrggbb" | gradient index | null (none)
   "gradients": [["l", x1, y1, x2, y2, units, stops] |
                 ["r", cx, cy, r, fx, fy, units, stops]],
              units: 1 for the shape's bounding box, 0 for user space;
              stops: [[offset, "rgba(...)"], ...]
   "clips": [shape without style (style slot 0)],
   "cells": [[x, y, w, h, vx, vy, vw, vh, [op, ...]]]}
An op is a shape, [kind, style, geometry..., bbox?] with kind
  "r" x y w h [rx ry] | "c" cx cy r | "e" cx cy rx ry | "l" x1 y1 x2 y2 |
  "P" [x, y, ...] (polygon) | "L" [x, y, ...] (polyline) | "p" "path data",
and bbox [x, y, w, h] last when a paint uses a bounding-box gradient;
or a group, ["g", matrix | 0, alpha, clip index | -1, [op, ...]], drawn
through a layer when alpha < 1.
"""
import math
import re
import xml.etree.ElementTree as ET

SVG_NS = "{http://www.w3.org/2000/svg}"


class Refused(Exception):
    pass


def refuse(where, element, attribute, why):
    raise Refused(f"{where}: <{element}> {attribute}: {why}")


def num(v):
    """Short text for a coordinate: three decimals are far below a texel."""
    r = round(v, 3)
    if r == int(r):
        return int(r)
    return r


def mnum(v):
    r = round(v, 6)
    return int(r) if r == int(r) else r


NUMBER = re.compile(r"^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$")


def number(where, el, name, text):
    t = text.strip()
    if not NUMBER.match(t):
        refuse(where, el, name, f"'{text}' is not a plain number (no units or percentages)")
    return float(t)


HEX = re.compile(r"^#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$")


def colour(where, el, name, text):
    t = text.strip()
    if not HEX.match(t):
        refuse(where, el, name, f"'{text}' is not a #rgb or #rrggbb colour")
    return t.lower()


def rgba(hexcolour, alpha):
    h = hexcolour[1:]
    if len(h) == 3:
        h = "".join(c + c for c in h)
    r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    return f"rgba({r},{g},{b},{num(alpha)})"


# Attributes each element may carry; presentation ones inherit down groups.
PRESENTATION = {"fill", "stroke", "stroke-width", "stroke-linejoin", "stroke-linecap", "paint-order"}
SHAPE_GEOMETRY = {
    "rect": {"x", "y", "width", "height", "rx", "ry"},
    "circle": {"cx", "cy", "r"},
    "ellipse": {"cx", "cy", "rx", "ry"},
    "line": {"x1", "y1", "x2", "y2"},
    "polygon": {"points"},
    "polyline": {"points"},
    "path": {"d"},
}
COMMON = {"id", "transform", "opacity", "clip-path"}
ALLOWED = {
    "svg": {"width", "height", "viewBox", "version"},
    "g": COMMON | PRESENTATION,
    "defs": set(),
    "linearGradient": {"id", "x1", "y1", "x2", "y2", "gradientUnits"},
    "radialGradient": {"id", "cx", "cy", "r", "fx", "fy", "gradientUnits"},
    "stop": {"offset", "stop-color", "stop-opacity"},
    "clipPath": {"id", "clipPathUnits"},
}
for _k, _v in SHAPE_GEOMETRY.items():
    ALLOWED[_k] = _v | COMMON | PRESENTATION
JOINS = {"miter", "round", "bevel"}
CAPS = {"butt", "round", "square"}


def local(tag):
    if tag.startswith(SVG_NS):
        return tag[len(SVG_NS):]
    if tag.startswith("{"):
        return None
    return tag


def check_attributes(where, el, name):
    for key in el.attrib:
        if key.startswith("{"):
            refuse(where, name, key, "namespaced attributes are not drawn")
        if key not in ALLOWED[name]:
            refuse(where, name, key, "not translated for the web atlas")


# --- Transforms ---------------------------------------------------------

TRANSFORM = re.compile(r"\s*(matrix|translate|scale|rotate|skewX|skewY)\s*\(([^)]*)\)\s*,?")


def multiply(m, n):
    a, b, c, d, e, f = m
    A, B, C, D, E, F = n
    return (a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D, a * E + c * F + e, b * E + d * F + f)


def parse_transform(where, el, text):
    m = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
    pos = 0
    text = text.strip()
    while pos < len(text):
        t = TRANSFORM.match(text, pos)
        if not t:
            refuse(where, el, "transform", f"cannot read '{text}'")
        pos = t.end()
        args = [number(where, el, "transform", v) for v in re.split(r"[\s,]+", t.group(2).strip()) if v]
        kind = t.group(1)
        if kind == "matrix" and len(args) == 6:
            n = tuple(args)
        elif kind == "translate" and len(args) in (1, 2):
            n = (1, 0, 0, 1, args[0], args[1] if len(args) == 2 else 0)
        elif kind == "scale" and len(args) in (1, 2):
            n = (args[0], 0, 0, args[1] if len(args) == 2 else args[0], 0, 0)
        elif kind == "rotate" and len(args) in (1, 3):
            a = math.radians(args[0])
            cs, sn = math.cos(a), math.sin(a)
            n = (cs, sn, -sn, cs, 0, 0)
            if len(args) == 3:
                cx, cy = args[1], args[2]
                n = multiply(multiply((1, 0, 0, 1, cx, cy), n), (1, 0, 0, 1, -cx, -cy))
        elif kind in ("skewX", "skewY") and len(args) == 1:
            t_ = math.tan(math.radians(args[0]))
            n = (1, 0, t_, 1, 0, 0) if kind == "skewX" else (1, t_, 0, 1, 0, 0)
        else:
            refuse(where, el, "transform", f"bad arguments in '{t.group(0).strip()}'")
        m = multiply(m, n)
    return m


# --- Path data ----------------------------------------------------------

PATH_TOKEN = re.compile(r"([MmLlHhVvCcSsQqTtAaZz])|([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)|([\s,]+)|(.)")
ARGS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}


def path_tokens(where, d):
    out = []
    pos = 0
    while pos < len(d):
        m = PATH_TOKEN.match(d, pos)
        if m.group(4):
            refuse(where, "path", "d", f"unexpected '{m.group(4)}' at {pos}")
        pos = m.end()
        if m.group(1):
            out.append(m.group(1))
        elif m.group(2):
            out.append(m.group(2))
    return out


def parse_path(where, d):
    """Path data as absolute segments: ("M", x, y), ("L", x, y),
    ("Q", x1, y1, x, y), ("C", x1, y1, x2, y2, x, y),
    ("A", rx, ry, rot, large, sweep, x, y), ("Z",)."""
    tokens = path_tokens(where, d)
    segs = []
    i = 0
    cmd = None
    x = y = sx = sy = 0.0
    last_c = last_q = None  # reflected control points for S and T
    while i < len(tokens):
        t = tokens[i]
        if t.isalpha():
            cmd = t
            i += 1
            if cmd in "Zz":
                segs.append(("Z",))
                x, y = sx, sy
                last_c = last_q = None
                cmd = None
                continue
        elif cmd is None:
            refuse(where, "path", "d", "numbers before a command")
        up = cmd.upper()
        rel = cmd != up
        n = ARGS[up]
        if up == "A":
            # Flags may stand without separators ("0 0110,10").
            vals = []
            while len(vals) < 7:
                if i >= len(tokens) or tokens[i].isalpha():
                    refuse(where, "path", "d", f"too few numbers after '{cmd}'")
                tok = tokens[i]
                if len(vals) in (3, 4) and len(tok) > 1 and tok[0] in "01" and not tok.startswith(("0.", "1.")):
                    vals.append(float(tok[0]))
                    tokens[i] = tok[1:]
                    continue
                vals.append(float(tok))
                i += 1
        else:
            if i + n > len(tokens) or any(tokens[i + k].isalpha() for k in range(n)):
                refuse(where, "path", "d", f"too few numbers after '{cmd}'")
            vals = [float(v) for v in tokens[i:i + n]]
            i += n
        ox, oy = (x, y) if rel else (0.0, 0.0)
        if up == "M":
            x, y = vals[0] + ox, vals[1] + oy
            sx, sy = x, y
            segs.append(("M", x, y))
            cmd = "l" if rel else "L"
            last_c = last_q = None
        elif up in ("L", "H", "V"):
            if up == "L":
                x, y = vals[0] + ox, vals[1] + oy
            elif up == "H":
                x = vals[0] + (x if rel else 0)
            else:
                y = vals[0] + (y if rel else 0)
            segs.append(("L", x, y))
            last_c = last_q = None
        elif up in ("C", "S"):
            if up == "C":
                x1, y1 = vals[0] + ox, vals[1] + oy
                rest = vals[2:]
            else:
                x1, y1 = (2 * x - last_c[0], 2 * y - last_c[1]) if last_c else (x, y)
                rest = vals
            x2, y2 = rest[0] + ox, rest[1] + oy
            x, y = rest[2] + ox, rest[3] + oy
            segs.append(("C", x1, y1, x2, y2, x, y))
            last_c, last_q = (x2, y2), None
        elif up in ("Q", "T"):
            if up == "Q":
                x1, y1 = vals[0] + ox, vals[1] + oy
                rest = vals[2:]
            else:
                x1, y1 = (2 * x - last_q[0], 2 * y - last_q[1]) if last_q else (x, y)
                rest = vals
            x, y = rest[0] + ox, rest[1] + oy
            segs.append(("Q", x1, y1, x, y))
            last_q, last_c = (x1, y1), None
        else:
            rx, ry, rot, large, sweep = vals[:5]
            if large not in (0, 1) or sweep not in (0, 1):
                refuse(where, "path", "d", "arc flags must be 0 or 1")
            x, y = vals[5] + ox, vals[6] + oy
            segs.append(("A", abs(rx), abs(ry), rot, int(large), int(sweep), x, y))
            last_c = last_q = None
    if segs and segs[0][0] != "M":
        refuse(where, "path", "d", "path data must start with a move")
    return segs


def path_text(segs):
    out = []
    for s in segs:
        if s[0] == "A":
            rx, ry, rot, large, sweep, x, y = s[1:]
            out.append(f"A{num(rx)} {num(ry)} {num(rot)} {large} {sweep} {num(x)} {num(y)}")
        else:
            out.append(s[0] + " ".join(str(num(v)) for v in s[1:]))
    return "".join(out).replace(" -", "-")


def arc_center(x0, y0, rx, ry, rot, large, sweep, x, y):
    """Endpoint to centre parametrization of an SVG arc: (cx, cy, rx, ry,
    phi, theta1, dtheta), with radii scaled up when too small; None for a
    straight line."""
    if rx == 0 or ry == 0 or (x0 == x and y0 == y):
        return None
    phi = math.radians(rot)
    cs, sn = math.cos(phi), math.sin(phi)
    dx, dy = (x0 - x) / 2, (y0 - y) / 2
    x1p, y1p = cs * dx + sn * dy, -sn * dx + cs * dy
    lam = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry)
    if lam > 1:
        s = math.sqrt(lam)
        rx, ry = rx * s, ry * s
    num_ = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p
    den = rx * rx * y1p * y1p + ry * ry * x1p * x1p
    co = math.sqrt(max(0.0, num_ / den))
    if large == sweep:
        co = -co
    cxp, cyp = co * rx * y1p / ry, -co * ry * x1p / rx
    cx = cs * cxp - sn * cyp + (x0 + x) / 2
    cy = sn * cxp + cs * cyp + (y0 + y) / 2

    def ang(ux, uy, vx, vy):
        return math.atan2(ux * vy - uy * vx, ux * vx + uy * vy)

    t1 = ang(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry)
    dt = ang((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry)
    if not sweep and dt > 0:
        dt -= 2 * math.pi
    elif sweep and dt < 0:
        dt += 2 * math.pi
    return cx, cy, rx, ry, phi, t1, dt


def path_bbox(segs):
    """The exact geometric bounds: curve and arc extremes included."""
    xs, ys = [], []
    x = y = 0.0

    def add(px, py):
        xs.append(px)
        ys.append(py)

    for s in segs:
        k = s[0]
        if k == "M" or k == "L":
            x, y = s[1], s[2]
            add(x, y)
        elif k == "Z":
            continue
        elif k == "Q":
            x1, y1, x2, y2 = s[1:]
            for p0, p1, p2, idx in ((x, x1, x2, 0), (y, y1, y2, 1)):
                den = p0 - 2 * p1 + p2
                if den != 0:
                    t = (p0 - p1) / den
                    if 0 < t < 1:
                        mt = 1 - t
                        add(*( (mt * mt * x + 2 * mt * t * x1 + t * t * x2,
                                mt * mt * y + 2 * mt * t * y1 + t * t * y2)))
            x, y = x2, y2
            add(x, y)
        elif k == "C":
            x1, y1, x2, y2, x3, y3 = s[1:]
            for p0, p1, p2, p3 in ((x, x1, x2, x3), (y, y1, y2, y3)):
                a = -p0 + 3 * p1 - 3 * p2 + p3
                b = 2 * (p0 - 2 * p1 + p2)
                c = p1 - p0
                roots = []
                if abs(a) < 1e-12:
                    if b != 0:
                        roots.append(-c / b)
                else:
                    disc = b * b - 4 * a * c
                    if disc >= 0:
                        r = math.sqrt(disc)
                        roots += [(-b + r) / (2 * a), (-b - r) / (2 * a)]
                for t in roots:
                    if 0 < t < 1:
                        mt = 1 - t
                        add(mt ** 3 * x + 3 * mt * mt * t * x1 + 3 * mt * t * t * x2 + t ** 3 * x3,
                            mt ** 3 * y + 3 * mt * mt * t * y1 + 3 * mt * t * t * y2 + t ** 3 * y3)
            x, y = x3, y3
            add(x, y)
        else:
            rx, ry, rot, large, sweep, ex, ey = s[1:]
            arc = arc_center(x, y, rx, ry, rot, large, sweep, ex, ey)
            if arc:
                cx, cy, rx, ry, phi, t1, dt = arc
                cs, sn = math.cos(phi), math.sin(phi)
                tx = math.atan2(-ry * sn, rx * cs)
                ty = math.atan2(ry * cs, rx * sn)
                for base in (tx, tx + math.pi, ty, ty + math.pi):
                    # Is angle `base` inside the swept range?
                    lo, hi = (t1, t1 + dt) if dt >= 0 else (t1 + dt, t1)
                    a = base
                    while a < lo:
                        a += 2 * math.pi
                    while a - 2 * math.pi >= lo:
                        a -= 2 * math.pi
                    if a <= hi:
                        add(cx + rx * cs * math.cos(a) - ry * sn * math.sin(a),
                            cy + rx * sn * math.cos(a) + ry * cs * math.sin(a))
            x, y = ex, ey
            add(x, y)
    if not xs:
        return (0, 0, 0, 0)
    return (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))


# --- Sprites ------------------------------------------------------------


class Compiler:
    def __init__(self):
        self.styles, self.style_of = [], {}
        self.gradients, self.gradient_of = [], {}
        self.clips, self.clip_of = [], {}

    def intern(self, table, index, item):
        key = repr(item)
        if key not in index:
            index[key] = len(table)
            table.append(item)
        return index[key]

    def sprite(self, where, text):
        """The ops of one sprite file's contents, and its view box."""
        try:
            root = ET.fromstring(text)
        except ET.ParseError as e:
            raise Refused(f"{where}: not well-formed XML ({e})")
        if local(root.tag) != "svg":
            raise Refused(f"{where}: the root element is not <svg>")
        check_attributes(where, root, "svg")
        self.where = where
        self.ids = {}
        for el in root.iter():
            name = local(el.tag)
            if name is None:
                refuse(where, el.tag, "-", "elements outside the SVG namespace are not drawn")
            if name not in ALLOWED:
                refuse(where, name, "-", "element not translated for the web atlas")
            check_attributes(where, el, name)
            if el.get("id"):
                self.ids[el.get("id")] = el
            if (el.text and el.text.strip()) or (el.tail and el.tail.strip() and el is not root):
                refuse(where, name, "text", "text content is not drawn")
        style = {"fill": "#000", "stroke": None, "stroke-width": 1.0, "stroke-linejoin": "miter",
                 "stroke-linecap": "butt", "paint-order": False}
        return self.children(root, style)

    def children(self, el, style):
        ops = []
        for child in el:
            name = local(child.tag)
            if name in ("defs", "clipPath", "linearGradient", "radialGradient", "stop"):
                continue  # drawn only where referenced
            op = self.element(child, name, style)
            if op is not None and op[0] == "g" and op[1] == 0 and op[2] == 1 and op[3] == -1:
                ops += op[4]  # a group that changes nothing
            elif op is not None:
                ops.append(op)
        return ops

    def inherit(self, el, name, style):
        s = dict(style)
        w = self.where
        for key in PRESENTATION:
            v = el.get(key)
            if v is None:
                continue
            v = v.strip()
            if key in ("fill", "stroke"):
                if v == "none":
                    s[key] = None
                elif v.startswith("url("):
                    m = re.match(r"^url\(#([^)]+)\)$", v)
                    if not m or m.group(1) not in self.ids:
                        refuse(w, name, key, f"'{v}' names no gradient of this file")
                    s[key] = ("url", m.group(1))
                else:
                    s[key] = colour(w, name, key, v)
            elif key == "stroke-width":
                s[key] = number(w, name, key, v)
            elif key == "stroke-linejoin":
                if v not in JOINS:
                    refuse(w, name, key, f"'{v}' is not one of {sorted(JOINS)}")
                s[key] = v
            elif key == "stroke-linecap":
                if v not in CAPS:
                    refuse(w, name, key, f"'{v}' is not one of {sorted(CAPS)}")
                s[key] = v
            else:
                order = v.split()
                if order in (["normal"], ["fill"], ["fill", "stroke"], ["fill", "markers"],
                             ["fill", "stroke", "markers"], ["fill", "markers", "stroke"]):
                    s[key] = False
                elif order and order[0] == "stroke" or order[:2] == ["markers", "stroke"]:
                    s[key] = True
                else:
                    refuse(w, name, key, f"'{v}' is not translated")
        return s

    def opacity(self, el, name):
        v = el.get("opacity")
        if v is None:
            return 1.0
        return min(1.0, max(0.0, number(self.where, name, "opacity", v)))

    def element(self, el, name, style):
        s = self.inherit(el, name, style)
        alpha = self.opacity(el, name)
        matrix = parse_transform(self.where, name, el.get("transform")) if el.get("transform") else None
        clip = self.clip(el, name) if el.get("clip-path") else -1
        if name == "g":
            kids = self.children(el, s)
            if not kids or alpha == 0:
                return None
            if matrix is None and clip < 0 and alpha == 1:
                return ["g", 0, 1, -1, kids]
            return ["g", [mnum(v) for v in matrix] if matrix else 0, num(alpha), clip, kids]
        shape = self.shape(el, name, s)
        if shape is None or alpha == 0:
            return None
        both = s["fill"] is not None and s["stroke"] is not None and name != "line"
        # An element's opacity applies to its fill and stroke together: where
        # both paints overlap, only a layer gets that right.
        shape_alpha = alpha if not both else 1.0
        group_alpha = 1.0 if not both else alpha
        shape[1] = self.style(s, shape_alpha, name)
        if matrix is None and clip < 0 and group_alpha == 1:
            return shape
        return ["g", [mnum(v) for v in matrix] if matrix else 0, num(group_alpha), clip, [shape]]

    def geometry(self, el, name):
        """(kind, args, bbox) of a shape; None when it draws nothing."""
        w = self.where

        def get(key, default=None):
            v = el.get(key)
            if v is None:
                if default is None:
                    refuse(w, name, key, "missing")
                return default
            return number(w, name, key, v)

        if name == "rect":
            x, y, wd, ht = get("x", 0), get("y", 0), get("width"), get("height")
            if wd < 0 or ht < 0:
                refuse(w, name, "width", "negative size")
            if wd == 0 or ht == 0:
                return None
            rx, ry = el.get("rx"), el.get("ry")
            rx = get("rx") if rx is not None else None
            ry = get("ry") if ry is not None else None
            if rx is None:
                rx = ry
            if ry is None:
                ry = rx
            args = [x, y, wd, ht]
            if rx and ry and rx > 0 and ry > 0:
                args += [min(rx, wd / 2), min(ry, ht / 2)]
            return "r", [num(v) for v in args], (x, y, wd, ht)
        if name == "circle":
            cx, cy, r = get("cx", 0), get("cy", 0), get("r")
            if r <= 0:
                return None
            return "c", [num(cx), num(cy), num(r)], (cx - r, cy - r, 2 * r, 2 * r)
        if name == "ellipse":
            cx, cy, rx, ry = get("cx", 0), get("cy", 0), get("rx"), get("ry")
            if rx <= 0 or ry <= 0:
                return None
            return "e", [num(cx), num(cy), num(rx), num(ry)], (cx - rx, cy - ry, 2 * rx, 2 * ry)
        if name == "line":
            x1, y1, x2, y2 = get("x1", 0), get("y1", 0), get("x2", 0), get("y2", 0)
            return "l", [num(x1), num(y1), num(x2), num(y2)], (min(x1, x2), min(y1, y2), abs(x2 - x1), abs(y2 - y1))
        if name in ("polygon", "polyline"):
            text = el.get("points", "").strip()
            vals = [number(w, name, "points", v) for v in re.split(r"[\s,]+", text) if v]
            if len(vals) % 2:
                refuse(w, name, "points", "an odd count of numbers")
            if len(vals) < 4:
                return None
            xs, ys = vals[0::2], vals[1::2]
            return ("P" if name == "polygon" else "L"), [[num(v) for v in vals]], \
                (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))
        segs = parse_path(w, el.get("d", ""))
        if not segs:
            return None
        return "p", [path_text(segs)], path_bbox(segs)

    def shape(self, el, name, s):
        g = self.geometry(el, name)
        if g is None:
            return None
        kind, args, bbox = g
        op = [kind, 0] + args
        if name == "line":
            s["fill"] = None  # a line has no inside
        if s["stroke"] is not None and s["stroke-width"] <= 0:
            s["stroke"] = None
        paints = [s["fill"], s["stroke"]]
        if s["fill"] is None and s["stroke"] is None:
            return None
        if isinstance(s["stroke"], tuple) and self.gradient_units(s["stroke"][1]):
            refuse(self.where, name, "stroke", "a bounding-box gradient on a stroke is not translated")
        if any(isinstance(p, tuple) and self.gradient_units(p[1]) for p in paints if p):
            if bbox[2] <= 0 or bbox[3] <= 0:
                refuse(self.where, name, "fill", "a bounding-box gradient on a shape without area")
            op.append([num(v) for v in bbox])
        return op

    def gradient_units(self, gid):
        el = self.ids[gid]
        units = el.get("gradientUnits", "objectBoundingBox")
        if units not in ("objectBoundingBox", "userSpaceOnUse"):
            refuse(self.where, local(el.tag), "gradientUnits", f"'{units}' is not translated")
        return units == "objectBoundingBox"

    def paint(self, p, name, key):
        if p is None or isinstance(p, str):
            return p
        return self.gradient(p[1], name, key)

    def gradient(self, gid, user, key):
        el = self.ids[gid]
        name = local(el.tag)
        w = self.where
        if name not in ("linearGradient", "radialGradient"):
            refuse(w, user, key, f"'#{gid}' is a <{name}>, not a gradient")
        bbox = 1 if self.gradient_units(gid) else 0

        def get(k, default):
            v = el.get(k)
            return default if v is None else number(w, name, k, v)

        stops, top = [], 0.0
        for st in el:
            if local(st.tag) != "stop":
                refuse(w, local(st.tag) or st.tag, "-", "only <stop> goes inside a gradient")
            off = min(1.0, max(top, number(w, "stop", "offset", st.get("offset", "0"))))
            top = off
            op = number(w, "stop", "stop-opacity", st.get("stop-opacity", "1"))
            stops.append([num(off), rgba(colour(w, "stop", "stop-color", st.get("stop-color", "#000")),
                                          min(1.0, max(0.0, op)))])
        if not stops:
            refuse(w, name, "-", "a gradient without stops")
        if name == "linearGradient":
            g = ["l", num(get("x1", 0)), num(get("y1", 0)), num(get("x2", 1)), num(get("y2", 0)), bbox, stops]
        else:
            cx, cy = get("cx", 0.5), get("cy", 0.5)
            g = ["r", num(cx), num(cy), num(get("r", 0.5)), num(get("fx", cx)), num(get("fy", cy)), bbox, stops]
        return self.intern(self.gradients, self.gradient_of, g)

    def style(self, s, alpha, name):
        st = [self.paint(s["fill"], name, "fill"), self.paint(s["stroke"], name, "stroke"),
              num(s["stroke-width"]), s["stroke-linejoin"], s["stroke-linecap"], num(alpha),
              1 if s["paint-order"] else 0]
        return self.intern(self.styles, self.style_of, st)

    def clip(self, el, name):
        w = self.where
        v = el.get("clip-path").strip()
        m = re.match(r"^url\(#([^)]+)\)$", v)
        if not m or m.group(1) not in self.ids or local(self.ids[m.group(1)].tag) != "clipPath":
            refuse(w, name, "clip-path", f"'{v}' names no <clipPath> of this file")
        cp = self.ids[m.group(1)]
        if cp.get("clipPathUnits", "userSpaceOnUse") != "userSpaceOnUse":
            refuse(w, "clipPath", "clipPathUnits", "only userSpaceOnUse is translated")
        kids = list(cp)
        # One shape clips exactly; a union of several would need a layer.
        if len(kids) != 1 or local(kids[0].tag) not in SHAPE_GEOMETRY:
            refuse(w, "clipPath", "-", "a clip path must hold exactly one shape")
        k = kids[0]
        kname = local(k.tag)
        for key in ("transform", "clip-path", "opacity"):
            if k.get(key) is not None:
                refuse(w, kname, key, "not translated inside a <clipPath>")
        g = self.geometry(k, kname)
        if g is None:
            refuse(w, kname, "-", "a clip shape without area")
        return self.intern(self.clips, self.clip_of, [g[0], 0] + g[1])

    def document(self, width, height, cells):
        return {"width": width, "height": height, "styles": self.styles, "gradients": self.gradients,
                "clips": self.clips, "cells": cells}
