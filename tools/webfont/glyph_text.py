#!/usr/bin/env python3
"""Writes every character the game can show: printable ASCII plus each
character of the strings (keys and values) of the given JSON files.

The web build subsets its font to this text. Usage:
    glyph_text.py OUT FILE.json...
"""
import json
import sys


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def main(out, files):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in files:
        with open(path, encoding="utf-8") as f:
            for s in strings(json.load(f)):
                chars.update(c for c in s if c.isprintable())
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(sorted(chars)) + "\n")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
