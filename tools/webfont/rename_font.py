#!/usr/bin/env python3
"""Renames a cut-down font so it does not carry the original's family name.

The shipped font's licence reserves its name for unmodified copies, and the
web build's copy is cut to the characters the game shows. Usage:
    rename_font.py IN.ttf OUT.ttf "Old Family" "New Family"
"""
import sys

from fontTools.ttLib import TTFont

# Family, unique id, full name, PostScript name, typographic family,
# WWS family.
NAME_IDS = {1, 3, 4, 6, 16, 21}


def main(src, dst, old, new):
    font = TTFont(src)
    old_compact, new_compact = old.replace(" ", ""), new.replace(" ", "")
    for record in font["name"].names:
        # Only the names that identify the font; the copyright notice and
        # the licence stay as they are.
        if record.nameID not in NAME_IDS:
            continue
        text = record.toUnicode()
        # PostScript names (id 6) take no spaces.
        if record.nameID == 6:
            renamed = text.replace(old_compact, new_compact)
        else:
            renamed = text.replace(old, new)
        if renamed != text:
            record.string = renamed
    font.save(dst)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
