#!/usr/bin/env python3
"""Level 20: at the zoo the tiger stands in front of its cage, far too big to go in. Dragging
does not help: the meat dropped in the cage, the cage dropped on the tiger, everything jumps
back with the wrong mark. Pinching the tiger tiny (a tenth of its size) shrinks it right into
the middle of the cage; two seconds later the level is won."""
from worldkit import *  # noqa: F401,F403

CAGE = (0.0, -1.4)
BARS = dict(fill="#5b6472", outline="#2f353f", width=2)


def cage():
    w, h = 0.9, 0.75
    kids = [obj("Floor", 0, -h / 2, pic=shape("rect", fill="#8c5a2b", outline="#5c3a1a", width=2), size=[w + 0.1, 0.1]),
            obj("Roof", 0, h / 2, pic=shape("rect", **BARS), size=[w + 0.1, 0.1])]
    for i in range(5):
        x = -w / 2 + i * w / 4
        kids.append(obj("Bar%d" % i, x, 0, pic=shape("rect", **BARS), size=[0.06, h]))
    # the cage drags too, and jumps back like everything else
    return group("Cage@DRAG", kids, x=CAGE[0], y=CAGE[1], sortOrder=3, collider=box(w + 0.1, h + 0.1))


def build():
    kids = [
        sky("#bfe9ff", "#eaf8ff", ground=("#c8e08a", "#9cc25a"), ground_top=-1.3),
        obj("ZooSign", -1.7, 2.3, pic=shape("roundRect", fill="#ffd23f", outline="#b38f00", width=4), size=[1.6, 0.6]),
        obj("ZooSignText", -1.7, 2.3, text={"text": "ZOO", "size": 56, "bold": True, "color": "#6b421d"}),
        obj("Tree1", 2.1, 0.9, "🌴", 1.5, sort=-5),
        obj("Tree2", -2.2, 0.4, "🌳", 1.3, sort=-5),
        # the tiger stands on the cage, with the cage's middle at its own: shrunk, it is inside
        obj("Tiger", CAGE[0], CAGE[1], "🐅", 2.8, sort=1, collider=box(2.6, 1.5), pinch={"min": 0.1, "max": 10},
            controllers=[ctl("Level_20_TigerScale")]),
        cage(),
        obj("Keeper", 1.85, -3.1, "🧑‍🌾", 1.1, sort=2),
        group("Worry", [obj("Bubble", 0, 0, pic=shape("ellipse", fill="#ffffff", outline="#b8c0cc", width=4),
                            size=[0.8, 0.65]),
                        obj("Face", 0, 0.02, "😰", 0.45)], x=2.2, y=-2.2, sortOrder=4),
        obj("Meat@DRAG", -1.6, -2.9, "🍖", 0.8, sort=4, collider=box(0.75, 0.65)),
        obj("Bone@DRAG", -0.3, -3.4, "🦴", 0.6, sort=4, collider=box(0.6, 0.4)),
        mark("WrongPos", 0, 0),
        mark("WinPos", CAGE[0], CAGE[1] + 1.0),
    ]
    return level_root(20, [ctl("Level_20_DragDropAllFalse", Tiger="Tiger", zoomDetect="Worry", winEff="WinPos",
                               wrongEff="WrongPos")], kids)


if __name__ == "__main__":
    write_level(20, build())
