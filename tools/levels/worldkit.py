"""Helpers for level pictures: world-unit nodes (sprites, colliders, tappable and draggable
objects) for the level generators in this folder. The game area is 10 units tall and 5.625
wide, centred on the origin; level pictures stay between y -4.6 and y 3.0, and everything the
player must touch stays above the advert banner (BANNER_TOP).
    python3 tools/levels/level_N.py   (then python3 tools/build_level_data.py)
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from scenekit import *  # noqa: E402,F401,F403
import scenekit  # noqa: E402

LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "levels")
W, H = 5.625, 10.0
PX = 192.0  # canvas pixels per world unit


def _banner_height_px():
    """The advert banner's height in canvas pixels, from its one definition in the platform."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "platform", "base",
                          "math.h")
    with open(header, encoding="utf-8") as f:
        found = re.search(r"kAdBannerHeightPx\s*=\s*([0-9.]+)f?;", f.read())
    if not found:
        raise SystemExit("%s: no kAdBannerHeightPx, the advert banner's height" % os.path.relpath(header))
    return float(found.group(1))


# The banner strip takes taps, so nothing the player must touch may reach below its top edge.
BANNER_TOP = -H / 2 + _banner_height_px() / PX


def obj(name, x=0.0, y=0.0, glyph=None, size=1.0, pic=None, sort=None, active=True, rot=0, scale=None, color=None,
        collider=None, **kw):
    """A world node. glyph: an emoji; pic: a shape dict (scenekit.shape); size: a number or [w, h]."""
    n = {"name": name, "pos": [round(x, 3), round(y, 3)]}
    if not active:
        n["active"] = False
    if rot:
        n["rot"] = rot
    if scale is not None:
        n["scale"] = scale
    if sort is not None:
        n["sortOrder"] = sort
    if glyph or pic:
        wh = size if isinstance(size, list) else [size, size]
        s = {"size": wh}
        if glyph:
            s["emoji"] = glyph
        else:
            s["shape"] = pic
        if color:
            s["color"] = color
        n["sprite"] = s
    if collider is not None:
        n["collider"] = collider
    n.update(kw)
    return n


def group(name, kids, x=0.0, y=0.0, active=True, **kw):
    """A node that only holds others (a picture layer, a stage revealed later, a controller's node)."""
    n = {"name": name}
    if x or y:
        n["pos"] = [round(x, 3), round(y, 3)]
    if not active:
        n["active"] = False
    n.update(kw)
    return children(n, *kids)


def box(w, h, **kw):
    c = {"box": [w, h]}
    c.update(kw)
    return c


def circle(r, **kw):
    c = {"circle": r}
    c.update(kw)
    return c


def mark(name, x, y):
    """An empty node that only gives a place (where a win or wrong mark shows)."""
    return {"name": name, "pos": [round(x, 3), round(y, 3)]}


def sky(top=SKY_TOP, bottom=SKY_BOTTOM, ground=None, ground_top=-2.2):
    """The backdrop: a sky gradient over the whole area and, optionally, a ground band
    (ground: (top colour, bottom colour)) from ground_top down to the bottom edge."""
    kids = [obj("Sky", 0, 0, pic=shape("rect", fill=top, bottom=bottom), size=[W + 0.4, H + 0.4], sort=-9)]
    if ground:
        gh = ground_top + H / 2 + 0.2
        kids.append(obj("Ground", 0, ground_top - gh / 2, pic=shape("rect", fill=ground[0], bottom=ground[1]),
                        size=[W + 0.4, gh], sort=-8))
    return group("Backdrop", kids)


def counter(minus, plus, ok, y=-660):
    """The counting levels' bar: minus, the number (its label "Counter/Number" starts at 0), plus
    and OK, each button bound to the given binding; y in canvas pixels."""
    return children(panel("Counter", 0, y, 1040, 230, fill="#fff8e7", edge="#f2c14e", corner=0.2),
                    button("MinusBtn", -400, 0, 170, 170, icon="➖", fill=PURPLE, edge="#6b5bd6", on=[minus]),
                    label("Number", "0", -190, 0, 220, 170, size=96),
                    button("PlusBtn", 20, 0, 170, 170, icon="➕", fill=PURPLE, edge="#6b5bd6", on=[plus]),
                    button("OkBtn", 300, 0, 300, 170, text="OK", size=80, fill=GREEN, edge=GREEN_DARK, on=[ok]))


def answer_bar(cls, placeholder="?", y=-660):
    """The typed-answer levels' number field (AnswerBar/AnswerField) and its OK button, bound to
    cls.CheckField, where the counting levels keep their counter; y in canvas pixels."""
    field = children(ui("AnswerField", -170, 0, 560, 170, image={"shape": shape(fill=WHITE, outline="#6b5bd6",
                                                                                   width=8, corner=0.25)},
                        input={"text": "", "placeholder": placeholder, "limit": 4, "numeric": True, "selectOnFocus": True,
                               "size": 96}))
    return children(panel("AnswerBar", 0, y, 1040, 230, fill="#fff8e7", edge="#f2c14e", corner=0.2), field,
                    button("OkBtn", 330, 0, 300, 170, text="OK", size=80, fill=GREEN, edge=GREEN_DARK,
                           on=[bind(".", "CheckField", cls)]))


def skeleton(**animations):
    """A skeletal view: named clips (scenekit.clip) over the node's child bones, by child path."""
    return {"animations": animations}


def level_root(n, controllers, kids):
    root = {"name": "Level_%d" % n, "controllers": [ctl("Level")] + controllers}
    return children(root, *kids)


def _touch_bottom(n):
    """The lowest local y of what the player can touch on this node, or None."""
    lows = []
    c = n.get("collider")
    if c is not None:
        oy = c.get("offset", [0, 0])[1]
        if "circle" in c:
            lows.append(oy - c["circle"])
        elif "polygon" in c:
            lows.append(oy + min(p[1] for p in c["polygon"]))
        else:
            lows.append(oy - c.get("box", [1, 1])[1] / 2)
    if n.get("ui") and any(k in n for k in ("button", "pointer", "input")):
        lows.append(-n.get("rect", [100, 100])[1] / 2 / PX)
    return min(lows) if lows else None


def under_banner(node, y0=0.0, path=""):
    """Paths of the nodes whose colliders or buttons reach below the banner's top edge. Inactive
    nodes count too (they are revealed later). Rotation is ignored; no level touch target is
    turned far enough at the start for that to matter."""
    here = path + "/" + node.get("name", "Node") if path else node.get("name", "Node")
    if node.get("ui"):
        y = y0 + node.get("anchored", [0, 0])[1] / PX
    else:
        y = y0 + node.get("pos", [0, 0])[1]
    out = []
    low = _touch_bottom(node)
    if low is not None and y + low < BANNER_TOP - 1e-6:
        out.append("%s (down to y %.2f)" % (here, y + low))
    for k in node.get("children", []):
        out += under_banner(k, y, here)
    return out


def write_level(n, root):
    hidden = under_banner(root)
    if hidden:
        raise SystemExit("level %d: under the advert banner (y < %.2f): %s" % (n, BANNER_TOP, "; ".join(hidden)))
    path = os.path.join(LEVELS, "level_%d.json" % n)
    scenekit.write(path, root)
    print("wrote", os.path.relpath(path))
