"""Helpers for level pictures: world-unit nodes (sprites, colliders, tappable and draggable
objects) for the level generators in this folder. The game area is 10 units tall and 5.625
wide, centred on the origin; level pictures stay between y -4.6 and y 3.0.
    python3 tools/levels/level_N.py   (then python3 tools/build_level_data.py)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from scenekit import *  # noqa: E402,F401,F403

LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "levels")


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


def level_root(n, controllers, kids):
    root = {"name": "Level_%d" % n, "controllers": [ctl("Level")] + controllers}
    return children(root, *kids)


def write_level(n, root):
    path = os.path.join(LEVELS, "level_%d.json" % n)
    write(path, root)
    print("wrote", os.path.relpath(path))
