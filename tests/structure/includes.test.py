"""The folders of src/ and of src/game include one way only: each may
include the folders listed for it and nothing else of ours, so no folder
includes one that includes it back. A new folder must be given its place
here (and in the READMEs that draw the same order)."""
import os
import re
import unittest

SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../src")

# What each part of src/ may include besides itself (README.md, Layout).
SRC_MAY_INCLUDE = {
    "platform": set(),
    "backends/online": {"platform"},
    "backends/openal": {"platform"},
    "backends/posix": {"platform"},
    "backends/sqlite": {"platform"},
    "game": {"platform"},
    "render": {"platform"},
    "protocol": {"game", "platform", "backends/online"},
    "front/headless": {"protocol", "game", "platform", "backends/online", "backends/posix", "backends/sqlite"},
    "front/web": {"protocol", "game", "render", "platform", "backends/online", "backends/openal"},
    "front/desktop": {"front/headless", "protocol", "game", "render", "platform", "backends/online",
                      "backends/openal", "backends/posix", "backends/sqlite"},
    "server": set(),
}

# The folders of src/game from the bottom up (src/game/README.md): a folder
# includes only folders on a lower level; the files at the top of src/game
# (ComponentFamily.h) serve every folder.
GAME_LEVELS = [
    {"station"},
    {"shop", "bonuses", "scenery"},
    {"traffic"},
    {"economy"},
    {"away"},
    {"navigation", "services"},
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def src_part(path):
    """The part a path under src/ belongs to: "front/web", "game", ..."""
    parts = path.split("/")
    return "/".join(parts[:2]) if parts[0] in ("front", "backends") else parts[0]


def sources(folder):
    for directory, _, files in os.walk(os.path.join(SRC, folder)):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                full = os.path.join(directory, name)
                yield os.path.relpath(full, SRC).replace(os.sep, "/"), full


def includes(full):
    """The includes of a file that name a file of src/."""
    with open(full, encoding="utf-8", errors="replace") as f:
        text = f.read()
    return [i for i in INCLUDE.findall(text) if os.path.isfile(os.path.join(SRC, i))]


class Includes(unittest.TestCase):
    def test_every_part_of_src_includes_only_what_it_may(self):
        tops = set()
        for path, full in sources(""):
            part = src_part(path)
            tops.add(part)
            allowed = SRC_MAY_INCLUDE.get(part)
            self.assertIsNotNone(allowed, f"{part} (from {path}) has no place in SRC_MAY_INCLUDE")
            for inc in includes(full):
                target = src_part(inc)
                if target != part:
                    self.assertIn(target, allowed, f"{path} includes {inc}: {part} may not include {target}")

    def test_the_game_folders_include_only_lower_ones(self):
        level = {folder: n for n, group in enumerate(GAME_LEVELS) for folder in group}
        for path, full in sources("game"):
            parts = path.split("/")
            if len(parts) < 3:
                continue  # the files at the top of src/game
            folder = parts[1]
            self.assertIn(folder, level, f"src/game/{folder} has no place in GAME_LEVELS")
            for inc in includes(full):
                inc_parts = inc.split("/")
                if inc_parts[0] != "game" or len(inc_parts) < 3 or inc_parts[1] == folder:
                    continue
                target = inc_parts[1]
                self.assertIn(target, level, f"{path} includes {inc}, of a folder with no place")
                self.assertLess(level[target], level[folder],
                                f"{path} includes {inc}: {folder} is not above {target}")


if __name__ == "__main__":
    unittest.main()
