#!/usr/bin/env python3
"""Level 4: a bell hangs from a stand and a hammer lies on the floor, bolted at the end of its
handle. Dragging does nothing; a two-finger twist swings the hammer up into the bell."""
import math

from worldkit import *  # noqa: F401,F403

PIVOT = (-1.45, -2.75)
ARM = 2.5          # from the bolt to the middle of the hammer head
BELL_ANGLE = 72    # degrees the hammer turns to reach the bell


def build():
    bx = PIVOT[0] + ARM * math.cos(math.radians(BELL_ANGLE))
    by = PIVOT[1] + ARM * math.sin(math.radians(BELL_ANGLE))
    beam_y = by + 0.8
    left_x, right_x = -2.3, 1.9  # the roof stays inside the screen
    mid_x = (left_x + right_x) / 2
    post_h = beam_y - PIVOT[1] + 0.3
    post_y = beam_y - post_h / 2
    wood = dict(fill="#a96d3a", outline="#6b421d", width=3)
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
        obj("Sky", 0, 0, pic=shape("rect", fill="#ffe3b3", bottom="#ffc46b"), size=[5.8, 10]),
        obj("Floor", 0, -3.9, pic=shape("rect", fill="#8fbf5a", bottom="#6a9a3d"), size=[5.8, 2.2]),
        obj("Tent", 0, 2.4, "🎪", 0.9),
        obj("Flag1", -1.8, 2.3, "🚩", 0.5),
        obj("Flag2", 1.8, 2.3, "🚩", 0.5),
        # a little bell booth: two posts, a beam and a roof, the bell hung from the beam
        obj("PostLeft", left_x, post_y, pic=shape("rect", **wood), size=[0.26, post_h]),
        obj("PostRight", right_x, post_y, pic=shape("rect", **wood), size=[0.26, post_h]),
        obj("Beam", mid_x, beam_y, pic=shape("rect", **wood), size=[right_x - left_x + 0.5, 0.26]),
        obj("Roof", mid_x, beam_y + 0.55, pic=shape("polygon", fill="#ff6b8b", bottom="#e04a6d", outline="#b3324f",
                                                      width=4, points=[[-0.5, -0.5], [0.5, -0.5], [0, 0.5]]),
            size=[right_x - left_x + 0.9, 0.85]),
        obj("Cord", bx, (beam_y + by + 0.4) / 2, pic=shape("rect", fill="#4f5866"), size=[0.05, beam_y - by - 0.4]),
        obj("Bell", bx, by, "🔔", 1.0, collider=circle(0.42), controllers=[ctl("LevelCheckColToWin", effWin="WinPos")]),
        hammer,
        obj("Cat", 2.0, -3.55, "🐱", 0.8),
        mark("WinPos", bx, by),
    ]
    return level_root(4, [], kids)


if __name__ == "__main__":
    write_level(4, build())
