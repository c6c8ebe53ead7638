#!/usr/bin/env python3
"""Level 10: a gem glints behind three boulders in a cave mouth. Dragging the gem or the
pickaxe always fails; shaking the phone brings the boulders down one by one, and then a
touch on the gem takes it."""
from worldkit import *  # noqa: F401,F403

def rock(name, x, y, size, active=True, rot=0, **kw):
    # drawn over the gem (sort 2), which peeks out between them
    return obj(name, x, y, "🪨", size, active=active, rot=rot, sort=3, **kw)


def fallen(name, start, rest, size, rot):
    """A boulder come down: switched on where it hung in the cave mouth, it drops to the ground,
    bounces once and rolls to a stop."""
    (x0, y0), (x1, y1) = start, rest
    fall = clip(0.6, [
        track("", "position", [[0, x0, y0], [0.35, x1, y1], [0.45, x1, y1 + 0.25], [0.6, x1, y1]]),
        track("", "rotation", [[0, 0], [0.35, rot * 0.7], [0.6, rot]])])
    return rock(name, x1, y1, size, active=False, rot=rot, animation={"clip": fall, "playOnEnable": True})


def build():
    kids = [
        obj("Sky", 0, 2.5, pic=shape("rect", fill="#ffcf8a", bottom="#ffe8c2"), size=[5.8, 5.0]),
        obj("Mountain", 0, 0.2, pic=shape("polygon", fill="#b08b6e", bottom="#8a6a52",
                                          points=[[-0.5, -0.5], [-0.5, 0.1], [-0.25, 0.42], [0.05, 0.5],
                                                  [0.3, 0.35], [0.5, 0.15], [0.5, -0.5]]), size=[5.8, 6.4]),
        obj("Ground", 0, -3.6, pic=shape("rect", fill="#c9a77c", bottom="#a8845a"), size=[5.8, 2.8]),
        obj("CaveMouth", 0, -1.35, pic=shape("ellipse", fill="#2b2230", bottom="#1a141d"), size=[3.4, 3.2]),
        obj("Gem@DRAG", 0, -2.1, "💎", 0.85, sort=2, collider=box(0.7, 0.7)),
        rock("Boulder1", -0.8, -2.05, 1.6),
        rock("Boulder2", 0.85, -2.05, 1.6, rot=8),
        rock("Boulder3", 0.0, -0.85, 1.9, rot=-4),
        fallen("Rubble1", (-0.8, -2.05), (-1.95, -3.45), 1.3, 25),
        fallen("Rubble2", (0.85, -2.05), (2.05, -3.55), 1.3, -20),
        fallen("Rubble3", (0.0, -0.85), (-0.55, -3.75), 1.4, -12),
        obj("Cactus", 2.3, -2.3, "🌵", 0.9),
        obj("Pickaxe@DRAG", 0.95, -3.35, "⛏️", 0.8, sort=2, collider=box(0.7, 0.7)),
        obj("Bat", -1.3, 1.5, "🦇", 0.55),
        mark("WinPos", 0, -2.0),
    ]
    return level_root(10, [
        ctl("Level_10_DragDrop", winEff="WinPos"),
        ctl("Level_10_Shake", level10=".", cave2="Boulder1", cave3="Boulder2", cave4="Boulder3", cave2fall="Rubble1",
            cave3fall="Rubble2", cave4fall="Rubble3")], kids)


if __name__ == "__main__":
    write_level(10, build())
