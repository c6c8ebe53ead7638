#!/usr/bin/env python3
"""The colour-emoji font the game ships: Noto Color Emoji cut down to the characters the
content and the code use.

    python3 tools/build_emoji_font.py OUT.ttf [--font NotoColorEmoji.ttf] [--list OUT.txt]

The build runs it (the `emoji_font` target writes build/<preset>/fonts/NotoColorEmoji-aha.ttf,
which the game draws with; the web build packs the same file). Every character of every text
in content/**/*.json and of every file under src/ is kept, with the font's ligatures, so that
sequences (ZWJ families, flags, keycaps, skin tones) made of kept characters still join. Needs
fontTools (Debian: python3-fonttools). `aha --check-content` fails when content uses an emoji
the font lacks: rebuild after adding one.
"""
import argparse
import glob
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SYSTEM_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"


def texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from texts(v)
    elif isinstance(value, list):
        for v in value:
            yield from texts(v)


STRING_LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(r"\\(x[0-9A-Fa-f]{1,2}|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|[0-7]{1,3}|.)")


def unescape(literal):
    """The text of a C++ string literal: code writes emoji as "\xf0\x9f\x93\xba" too."""
    out = bytearray()
    pos = 0
    for m in ESCAPE.finditer(literal):
        out += literal[pos:m.start()].encode("utf-8")
        e = m.group(1)
        if e[0] == "x":
            out.append(int(e[1:], 16))
        elif e[0] in "uU":
            out += chr(int(e[1:], 16)).encode("utf-8")
        elif e[0] in "01234567":
            out.append(int(e, 8) & 255)
        else:
            out += e.encode("utf-8")
        pos = m.end()
    out += literal[pos:].encode("utf-8")
    return out.decode("utf-8", errors="ignore")


def used_characters():
    chars = set()
    for path in glob.glob(os.path.join(ROOT, "content", "**", "*.json"), recursive=True):
        try:
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
        except (OSError, ValueError) as e:
            # The content check reports broken files; the font is made from the rest.
            print(f"build_emoji_font: skipping {os.path.relpath(path, ROOT)}: {e}", file=sys.stderr)
            continue
        for t in texts(doc):
            chars.update(t)
    for path in glob.glob(os.path.join(ROOT, "src", "**", "*"), recursive=True):
        if os.path.isfile(path) and path.endswith((".cpp", ".h")):
            with open(path, encoding="utf-8", errors="replace") as f:
                source = f.read()
            chars.update(source)
            for literal in STRING_LITERAL.findall(source):
                chars.update(unescape(literal))
    chars.discard("\ufffd")
    return "".join(sorted(chars))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out")
    ap.add_argument("--font", default=SYSTEM_FONT)
    ap.add_argument("--list", help="also write the kept characters to this file")
    args = ap.parse_args()
    try:
        from fontTools import subset
    except ImportError:
        sys.exit("build_emoji_font: fontTools is missing (Debian: apt-get install python3-fonttools)")
    if not os.path.exists(args.font):
        sys.exit(f"build_emoji_font: no font at {args.font} (Debian: fonts-noto-color-emoji)")
    text = used_characters()
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    if args.list:
        with open(args.list, "w", encoding="utf-8") as f:
            f.write(text)
    options = subset.Options()
    options.layout_features = ["*"]  # the ligatures that join sequences
    options.notdef_outline = True
    font = subset.load_font(args.font, options)
    sub = subset.Subsetter(options)
    sub.populate(text=text)
    sub.subset(font)
    tmp = args.out + ".tmp"
    subset.save_font(font, tmp, options)
    os.replace(tmp, args.out)  # never a half-written font where the game looks


if __name__ == "__main__":
    main()
