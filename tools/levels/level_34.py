#!/usr/bin/env python3
"""Level 34: a birthday cake on the kitchen table with a fly on it, and a jam jar that buzzes.
The second fly is shut in the jar: the lid dragged off onto the table lets it out. Tapping a
fly shoos it away with an O mark; the second one wins. The lid put down anywhere but on the
table goes back onto the jar."""
from worldkit import *  # noqa: F401,F403


def fly(name, x, y, active=True):
    return obj(name, x, y, "🪰", 0.55, sort=6, active=active, collider=box(0.7, 0.7),
               button={"onClick": [bind("Flies", "TapFly", "Level_34_DragDropWin", {"node": name})]})


def build():
    kids = [
        obj("Wall", 0, 1.4, pic=shape("rect", fill="#d8f3dc", bottom="#b7e4c7"), size=[5.8, 7.4], sort=-9),
        obj("Window", -1.3, 1.8, pic=shape("roundRect", fill="#9fdcff", bottom="#e3f6ff", outline="#ffffff", width=10,
                                           corner=0.08), size=[1.8, 1.6], sort=-8),
        obj("Clock", 1.6, 2.1, "🕰️", 0.8, sort=-8),
        obj("Table", 0, -2.55, pic=shape("roundRect", fill="#c98b52", bottom="#a96d3a", outline="#6b421d", width=6,
                                         corner=0.1), size=[5.4, 3.2], sort=-7),
        # the part of the table top a lid can be put down on
        obj("TableTop@DROP", 0.2, -3.2, collider=box(4.6, 1.6)),
        obj("Cake", -1.2, -0.9, "🎂", 1.6, sort=1),
        fly("Fly1", -0.95, -0.4),
        obj("Jar", 1.3, -1.1, "🫙", 1.3, sort=1),
        # the fly seen through the glass; the empty jar shown once the lid is off covers it
        obj("FlyInJar", 1.3, -1.15, "🪰", 0.4, sort=2, color="#ffffffaa"),
        obj("EmptyJar", 1.3, -1.1, "🫙", 1.3, sort=3, active=False),
        obj("Buzz", 1.95, -0.2, pic=None, sort=2, text={"text": "bzz", "size": 44, "color": "#2b2d42", "bold": True}),
        obj("JarLid@DRAG", 1.3, -0.42, pic=shape("roundRect", fill="#e63946", bottom="#b02a35", outline="#7a1c24",
                                                 width=4, corner=0.3), size=[0.95, 0.3], sort=3,
            collider=box(1.0, 0.45)),
        obj("LidOnTable", 0.7, -3.3, pic=shape("roundRect", fill="#e63946", bottom="#b02a35", outline="#7a1c24",
                                               width=4, corner=0.3), size=[0.95, 0.3], sort=2, active=False),
        fly("Fly2", 1.55, 0.55, active=False),
        obj("Teacup", -1.6, -2.9, "☕", 0.8, sort=3),
        mark("VPos", 0.2, 0.2),
        group("Flies", [], controllers=[ctl("Level_34_DragDropWin", activeList=["LidOnTable", "EmptyJar", "Fly2"],
                                            vPos="VPos")]),
    ]
    return level_root(34, [], kids)


if __name__ == "__main__":
    write_level(34, build())
