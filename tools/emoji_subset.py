#!/usr/bin/python3
"""The colour-emoji font cut down to what the content draws.

The full Noto Color Emoji font is about 10 MB, as much as the whole browser page may weigh;
the content uses a hundred or so of its pictures. Every string in the content's JSON files
(keys and values: pictures, labels, texts) is scanned for characters the font has, and only
those glyphs are kept.

    emoji_subset.py build CONTENT_DIR FONT OUT     writes the subset to OUT
    emoji_subset.py check CONTENT_DIR FONT SUBSET  fails when content uses a character the
                                                   full font has but the subset lacks

Runs on Debian's python3 with python3-fonttools (/usr/bin/python3: a python of one's own may
not have fontTools).
"""
import json
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def content_chars(content_dir):
    """Every character of every string in the content, with the first file that uses it."""
    seen = {}

    def walk(value, where):
        if isinstance(value, str):
            for ch in value:
                seen.setdefault(ch, where)
        elif isinstance(value, dict):
            for k, v in value.items():
                walk(k, where)
                walk(v, where)
        elif isinstance(value, list):
            for v in value:
                walk(v, where)

    root = pathlib.Path(content_dir)
    for path in sorted(root.rglob("*.json")):
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as e:
            sys.exit(f"emoji_subset: cannot read {path}: {e}")
        walk(data, str(path.relative_to(root)))
    return seen


def font_chars(font_path):
    font = TTFont(font_path, lazy=True)
    return set(font.getBestCmap() or {})


def wanted(content_dir, font_path):
    """Characters the content uses that the full font can draw (letters and digits the font
    has for keycaps are kept too: they cost little and text labels fall back to them)."""
    have = font_chars(font_path)
    return {ch: where for ch, where in content_chars(content_dir).items() if ord(ch) in have}


def build(content_dir, font_path, out):
    chars = wanted(content_dir, font_path)
    options = subset.Options()
    options.notdef_outline = True
    options.layout_features = ["*"]  # keep the font's sequences (flags, keycaps) among the kept glyphs
    font = subset.load_font(font_path, options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in chars])
    sub.subset(font)
    pathlib.Path(out).parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, out, options)
    print(f"emoji_subset: {len(chars)} characters, {pathlib.Path(out).stat().st_size} bytes in {out}")


def check(content_dir, font_path, subset_path):
    have = font_chars(subset_path)
    missing = {ch: where for ch, where in wanted(content_dir, font_path).items() if ord(ch) not in have}
    for ch, where in sorted(missing.items()):
        print(f"{where}: uses {ch} (U+{ord(ch):04X}), which the page's emoji font {subset_path} lacks; rebuild the page")
    if missing:
        sys.exit(1)
    print(f"emoji_subset: the page's emoji font has every picture the content uses")


def main(argv):
    if len(argv) != 5 or argv[1] not in ("build", "check"):
        sys.exit(__doc__)
    (build if argv[1] == "build" else check)(*argv[2:])


if __name__ == "__main__":
    main(sys.argv)
