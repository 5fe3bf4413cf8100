"""The shop's art (tools/art/shop.py) against the shop's scene file
(assets/scene/shop.json, which a C++ test holds to the shop's rows): every
icon a shop button shows is drawn by shop.py, and shop.py draws no icon that
no shop button shows."""
import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../tools/art"))
import shop  # noqa: E402

SCENE = os.path.join(HERE, "../../assets/scene/shop.json")


def button_icons():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    icons = {}
    for o in scene["objects"]:
        classes = [c["type"] for c in o.get("components", []) if c["type"].startswith("buy")]
        for child in o.get("children", []):
            if classes and child.get("name") == "Icon":
                for c in child.get("components", []):
                    if c.get("type") == "Image":
                        icons[c["sprite"]] = classes[0]
    return icons


class ShopIcons(unittest.TestCase):
    def test_every_button_icon_is_drawn_and_every_drawn_icon_is_shown(self):
        drawn = {name for name in shop.sprites() if name.startswith("icon_")}
        shown = button_icons()
        self.assertTrue(shown, "no shop button found in shop.json")
        for icon, cls in sorted(shown.items()):
            self.assertIn(icon, drawn, f"{cls} shows {icon}, which shop.py does not draw")
        for icon in sorted(drawn):
            self.assertIn(icon, shown, f"shop.py draws {icon}, which no shop button shows")


if __name__ == "__main__":
    unittest.main()
