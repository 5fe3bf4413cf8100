"""The web atlas's SVG compiler (tools/atlas/draw_commands.py): what it
cannot translate stops the build naming the file, element and attribute;
the bounding boxes that lay out gradients are exact for curves and arcs."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../../tools/atlas"))
from draw_commands import Compiler, Refused, parse_path, path_bbox  # noqa: E402

SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">%s</svg>'


def compile_body(body, svg=SVG):
    c = Compiler()
    ops = c.sprite("fixture.svg", svg % body)
    return c, ops


class Refusals(unittest.TestCase):
    CASES = [
        # (body, what the message names)
        ('<text x="1" y="2">Hi</text>', "fixture.svg: <text> -"),
        ('<mask id="m"/>', "fixture.svg: <mask> -"),
        ('<image href="x.png" width="1" height="1"/>', "fixture.svg: <image> -"),
        ('<rect width="10" height="10" stroke="#000" stroke-dasharray="2 2"/>', "fixture.svg: <rect> stroke-dasharray"),
        ('<g filter="url(#f)"><rect width="1" height="1"/></g>', "fixture.svg: <g> filter"),
        ('<circle r="5" style="fill:red"/>', "fixture.svg: <circle> style"),
        ('<rect width="10" height="10" fill="red"/>', "fixture.svg: <rect> fill: 'red'"),
        ('<rect width="10%" height="10"/>', "fixture.svg: <rect> width: '10%'"),
        ('<rect width="10" height="10" fill="url(#nothing)"/>', "fixture.svg: <rect> fill: 'url(#nothing)'"),
        ('<defs><linearGradient id="g" gradientTransform="rotate(9)"><stop offset="0"/></linearGradient></defs>',
         "fixture.svg: <linearGradient> gradientTransform"),
        ('<defs><radialGradient id="g" cx="50%"><stop offset="0"/></radialGradient></defs>'
         '<rect width="10" height="10" fill="url(#g)"/>', "fixture.svg: <radialGradient> cx: '50%'"),
        ('<defs><linearGradient id="g"><stop offset="0"/></linearGradient></defs>'
         '<rect width="10" height="10" fill="none" stroke="url(#g)"/>', "fixture.svg: <rect> stroke: a bounding-box"),
        ('<defs><clipPath id="c"><rect width="5" height="5"/><circle r="3"/></clipPath></defs>'
         '<g clip-path="url(#c)"><rect width="9" height="9"/></g>', "fixture.svg: <clipPath> -: a clip path must hold"),
        ('<defs><clipPath id="c"><rect width="5" height="5" transform="scale(2)"/></clipPath></defs>'
         '<g clip-path="url(#c)"><rect width="9" height="9"/></g>', "fixture.svg: <rect> transform"),
        ('<path d="M0,0 L10,10 X5"/>', "fixture.svg: <path> d: unexpected 'X'"),
        ('<path d="M0,0 A5,5 0 2 1 10,10"/>', "fixture.svg: <path> d: arc flags"),
        ('<rect width="10" height="10" transform="perspective(3)"/>', "fixture.svg: <rect> transform"),
        ('<g stroke-linejoin="arcs"><rect width="1" height="1"/></g>', "fixture.svg: <g> stroke-linejoin"),
        ('<rect width="10" height="10" paint-order="markers fill"/>', "fixture.svg: <rect> paint-order"),
    ]

    def test_refused_with_file_element_and_attribute(self):
        for body, named in self.CASES:
            with self.subTest(body=body):
                with self.assertRaises(Refused) as caught:
                    compile_body(body)
                self.assertIn(named, str(caught.exception))

    def test_root_attributes_the_atlas_would_drop_are_refused(self):
        svg = '<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9" fill="#f00">%s</svg>'
        with self.assertRaises(Refused) as caught:
            compile_body('<rect width="9" height="9"/>', svg)
        self.assertIn("fixture.svg: <svg> fill", str(caught.exception))


class Bounds(unittest.TestCase):
    CASES = [
        # (path data, exact bounds x, y, w, h)
        ("M0,0 L40,30", (0, 0, 40, 30)),
        ("M0,0 Q50,100 100,0", (0, 0, 100, 50)),
        ("M0,0 C0,100 100,100 100,0", (0, 0, 100, 75)),
        ("M0,50 A50,50 0 0 1 100,50", (0, 0, 100, 50)),
        ("M0,50 A50,50 0 0 0 100,50", (0, 50, 100, 50)),
        ("M50,0 A50,50 0 1 0 100,50", (0, 0, 100, 100)),
        ("m10,10 h20 v20 h-20 z m5,5 l1,1", (10, 10, 20, 20)),
        ("M0,0 A10,20 90 0 1 0,40", (0, 0, 40, 40)),  # radii scaled up to reach
        ("M0,0 A1,1 0 0 1 40,0", (0, -20, 40, 20)),
        ("M0,0 T40,0", (0, 0, 40, 0)),
        ("M0,0 Q20,40 40,0 T80,0", (0, -20, 80, 40)),
    ]

    def test_exact_bounds_of_curves_and_arcs(self):
        for d, box in self.CASES:
            with self.subTest(d=d):
                got = path_bbox(parse_path("fixture.svg", d))
                for g, want in zip(got, box):
                    self.assertAlmostEqual(g, want, places=6)

    def test_a_bounding_box_gradient_gets_the_curves_box(self):
        c, ops = compile_body('<defs><linearGradient id="g"><stop offset="0" stop-color="#fff"/></linearGradient>'
                              '</defs><path d="M0,0 Q50,100 100,0 Z" fill="url(#g)"/>')
        self.assertEqual(ops[0][-1], [0, 0, 100, 50])


class Translation(unittest.TestCase):
    def test_opacity_over_fill_and_stroke_becomes_a_layer(self):
        c, ops = compile_body('<circle cx="5" cy="5" r="4" fill="#fff" stroke="#000" opacity="0.5"/>'
                              '<circle cx="5" cy="5" r="4" fill="#fff" opacity="0.5"/>')
        self.assertEqual(ops[0][:4], ["g", 0, 0.5, -1])
        self.assertEqual(c.styles[ops[0][4][0][1]][5], 1)
        self.assertEqual(ops[1][0], "c")
        self.assertEqual(c.styles[ops[1][1]][5], 0.5)

    def test_styles_inherit_and_paint_order_puts_the_stroke_first(self):
        c, ops = compile_body('<g fill="#123" stroke="#456" stroke-width="3" paint-order="stroke">'
                              '<rect width="9" height="9" rx="2"/><line x2="9" y2="9"/></g>')
        self.assertEqual(c.styles[ops[0][1]], ["#123", "#456", 3, "miter", "butt", 1, 1])
        self.assertEqual(ops[0], ["r", ops[0][1], 0, 0, 9, 9, 2, 2])
        self.assertEqual(c.styles[ops[1][1]][0], None)  # a line has no inside


if __name__ == "__main__":
    unittest.main()
