#!/usr/bin/python3
"""Lays the page out beside the built aha.js: copies the page's files, stamps the service
worker with the build (a hash of the page's files), and draws the home-screen icons from the
game's own art, the light bulb of the colour-emoji font the page ships.

    make_page.py PAGE_SRC_DIR OUT_DIR EMOJI_FONT
"""
import hashlib
import pathlib
import shutil
import struct
import sys
import zlib

from fontTools.ttLib import TTFont

ICON_EMOJI = 0x1F4A1  # the light bulb: the game's ideas
ICON_BACKGROUND = (38, 70, 138)  # a deep blue the yellow bulb stands out on


def read_png_rgba(data):
    """An 8-bit PNG (RGBA, RGB or palette, as the emoji font stores them) into rows of RGBA tuples."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, w, palette, alpha = 8, b"", 0, [], b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 3, 6), f"PNG type {ctype}/{depth}"
            bpp = {2: 3, 3: 1, 6: 4}[ctype]
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride = zlib.decompress(idat), w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if bpp == 1:
            rows.append([palette[i] + ((alpha[i] if i < len(alpha) else 255),) for i in line])
        else:
            rows.append([tuple(line[x * bpp:x * bpp + bpp]) + ((255,) if bpp == 3 else ()) for x in range(w)])
    return rows


def write_png_rgb(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    pathlib.Path(path).write_bytes(png)


def icon(glyph, size):
    """The glyph centred on the background, two thirds of the icon (room for a maskable crop)."""
    gh, gw = len(glyph), len(glyph[0])
    side = size * 2 // 3
    scale = max(gw, gh) / side
    off_x, off_y = (size - gw / scale) / 2, (size - gh / scale) / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            gx, gy = (x - off_x) * scale, (y - off_y) * scale
            px = ICON_BACKGROUND
            if 0 <= gx < gw and 0 <= gy < gh:
                r, g, b, a = glyph[int(gy)][int(gx)]
                px = tuple((c * a + bg * (255 - a)) // 255 for c, bg in zip((r, g, b), ICON_BACKGROUND))
            row.append(px)
        rows.append(row)
    return rows


def glyph_png(font_path, codepoint):
    font = TTFont(font_path)
    name = font.getBestCmap().get(codepoint)
    if name is None:
        sys.exit(f"make_page: the emoji font has no U+{codepoint:04X} for the icon")
    for strike in font["CBDT"].strikeData:
        if name in strike:
            return strike[name].imageData[9:] if strike[name].imageData[:1] != b"\x89" else strike[name].imageData
    sys.exit(f"make_page: no colour picture for U+{codepoint:04X}")


def main(src, out, font):
    src, out = pathlib.Path(src), pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    stamp = hashlib.sha256()
    for f in sorted(src.iterdir()):
        if f.name != "sw.js":
            shutil.copyfile(f, out / f.name)
    for name in ("aha.js", "aha.wasm", "aha.data", "index.html", "aha_page.js", "manifest.webmanifest"):
        if (out / name).exists():
            stamp.update((out / name).read_bytes())
    data = glyph_png(font, ICON_EMOJI)
    i = data.find(b"\x89PNG")
    glyph = read_png_rgba(data[i:])
    for size in (192, 512):
        if not (out / f"icon-{size}.png").exists() or (out / f"icon-{size}.png").stat().st_mtime < pathlib.Path(__file__).stat().st_mtime:
            write_png_rgb(out / f"icon-{size}.png", icon(glyph, size))
    sw = (src / "sw.js").read_text().replace("@AHA_BUILD@", stamp.hexdigest()[:16])
    (out / "sw.js").write_text(sw)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
