"""Helpers for level pictures in world units (the game area is 10 units tall, 5.625 wide).

A level template's root carries the `Level` controller; its children are plain nodes with
sprites, colliders and draw-order groups. Pictures are emoji and flat shapes only.
    import picture_kit as pk
    pk.write_level(3, pk.level_root(3, children=[...]))
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import scenekit  # noqa: E402

LEVELS = os.path.join(HERE, "..", "..", "content", "levels")
W, H = 5.625, 10.0


def node(name, x=0.0, y=0.0, **kw):
    n = {"name": name}
    if x or y:
        n["pos"] = [round(x, 3), round(y, 3)]
    n.update({k: v for k, v in kw.items() if v is not None})
    return n


def emoji(name, glyph, x, y, size=1.0, order=None, collider=None, **kw):
    """An emoji sprite. collider: a collider view, {"box": [w, h]} or {"circle": r, "trigger": True}."""
    n = node(name, x, y, sprite={"emoji": glyph, "size": [size, size]}, **kw)
    if order is not None:
        n["sortOrder"] = order
    if collider:
        n["collider"] = collider
    return n


def shape(name, kind, x, y, w, h, fill, order=None, bottom=None, outline=None, width=0, corner=0.2, **kw):
    n = node(name, x, y, sprite={"shape": scenekit.shape(kind, fill, outline, width, corner, bottom), "size": [w, h]},
             **kw)
    if order is not None:
        n["sortOrder"] = order
    return n


def sky(top=scenekit.SKY_TOP, bottom=scenekit.SKY_BOTTOM, ground=None, ground_top=-2.2):
    """The backdrop: a sky gradient over the whole area and, optionally, a ground band."""
    kids = [shape("Sky", "rect", 0, 0, W + 0.4, H + 0.4, top, order=-9, bottom=bottom)]
    if ground:
        gh = ground_top + H / 2 + 0.2
        kids.append(shape("Ground", "rect", 0, ground_top - gh / 2, W + 0.4, gh, ground[0], order=-8,
                          bottom=ground[1]))
    return node("Backdrop", children=kids)


def level_root(n, children, controllers=None):
    return {"name": "Level_%d" % n, "controllers": [{"class": "Level"}] + (controllers or []), "children": children}


def write_level(n, root):
    scenekit.write(os.path.join(LEVELS, "level_%d.json" % n), root)
    print("wrote levels/level_%d.json" % n)
