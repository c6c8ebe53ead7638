#!/usr/bin/env python3
"""Level 4: a bell hangs from a stand and a hammer lies on the floor, bolted at the end of its
handle. Dragging does nothing; a two-finger twist swings the hammer up into the bell."""
import math

from worldkit import *  # noqa: F401,F403

PIVOT = (-1.6, -2.75)
ARM = 2.5          # from the bolt to the middle of the hammer head
BELL_ANGLE = 72    # degrees the hammer turns to reach the bell


def build():
    bx = PIVOT[0] + ARM * math.cos(math.radians(BELL_ANGLE))
    by = PIVOT[1] + ARM * math.sin(math.radians(BELL_ANGLE))
    arm_y = by + 1.15
    post_x = 1.7
    hammer = children(
        obj("HammerPivot", *PIVOT, twist={"min": -5, "max": 170}),
        obj("Handle", ARM / 2 - 0.05, 0, pic=shape("roundRect", fill="#c98b52", bottom="#8c5a2b", outline="#6b421d",
                                                   width=3, corner=0.5), size=[ARM + 0.1, 0.24],
            collider=box(ARM + 0.1, 0.5)),
        obj("HammerHead_CollideMeToWin", ARM, 0, pic=shape("roundRect", fill="#b8c0cc", bottom="#7a8494",
                                                            outline="#4f5866", width=4, corner=0.2),
            size=[0.55, 1.0], collider=box(0.55, 1.0), body={}),
        obj("Bolt", 0, 0, pic=shape("circle", fill="#ffd23f", outline="#b38f00", width=3), size=[0.3, 0.3]))
    kids = [
        obj("Sky", 0, 1.75, pic=shape("rect", fill="#ffe3b3", bottom="#ffd08a"), size=[5.8, 6.5]),
        obj("Floor", 0, -3.9, pic=shape("rect", fill="#8fbf5a", bottom="#6a9a3d"), size=[5.8, 2.2]),
        obj("Bunting", 0, 2.6, "🎪", 0.8),
        obj("Flag1", -1.8, 2.4, "🚩", 0.5),
        obj("Flag2", 1.8, 2.4, "🚩", 0.5, rot=0),
        # the stand: a post on the right and an arm over to the bell
        obj("Post", post_x, (arm_y + PIVOT[1] - 0.2) / 2, pic=shape("rect", fill="#a96d3a", outline="#6b421d", width=3),
            size=[0.28, arm_y - PIVOT[1] + 0.2]),
        obj("Arm", (post_x + bx) / 2 - 0.1, arm_y, pic=shape("rect", fill="#a96d3a", outline="#6b421d", width=3),
            size=[post_x - bx + 0.6, 0.24]),
        obj("Cord", bx, (arm_y + by + 0.4) / 2, pic=shape("rect", fill="#4f5866"), size=[0.05, arm_y - by - 0.4]),
        obj("Bell", bx, by, "🔔", 1.0, collider=circle(0.42), controllers=[ctl("LevelCheckColToWin", effWin="WinPos")]),
        hammer,
        obj("Cat", 2.0, -3.55, "🐱", 0.8),
        mark("WinPos", bx, by),
    ]
    return level_root(4, [], kids)


if __name__ == "__main__":
    write_level(4, build())
