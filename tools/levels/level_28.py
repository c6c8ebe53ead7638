#!/usr/bin/env python3
"""Level 28: a baby in its cot cries one big tear down its cheek. The rattle, the teddy and the
milk do nothing. Held upside down, the phone lets the tear run back up the cheek into the eye
(it never falls back when the phone is turned again); once it is in, the baby is happy."""
from worldkit import *  # noqa: F401,F403

FACE = (0.0, 0.55)
FACE_SIZE = 3.0
EYE = (0.48, 0.28)  # the baby's left eye, on our right
TEAR_START = (EYE[0] + 0.03, EYE[1] - 0.6)


def build():
    kids = [
        sky("#ffe3ef", "#fff5f9"),
        obj("Wall", 0, 1.2, pic=shape("rect", fill="#ffd6e7", bottom="#ffc2da"), size=[W + 0.4, 4.6], sort=-8),
        obj("Star1", -2.1, 2.5, "⭐", 0.45, sort=-7),
        obj("Moon", 2.1, 2.45, "🌙", 0.6, sort=-7),
        obj("Pillow", FACE[0], FACE[1] - 0.1, pic=shape("roundRect", fill="#ffffff", outline="#e0c3d3", width=4,
                                                          corner=0.4), size=[3.8, 2.6], sort=-5),
        obj("Baby", FACE[0], FACE[1], "👶", FACE_SIZE, sort=0),
        # the eye's outline: from two seconds in, the tear shows only outside it (not drawn itself)
        obj("EyeMask", EYE[0], EYE[1], pic=shape("ellipse", fill="#00000000"), size=[0.42, 0.34], active=False),
        obj("Tear", TEAR_START[0], TEAR_START[1], "💧", 0.42, sort=2),
        mark("TearEnd", EYE[0], EYE[1] + 0.05),
        obj("Blanket", 0, -1.55, pic=shape("roundRect", fill="#8ecae6", bottom="#5fa8d3", outline="#3d7ea6", width=4,
                                            corner=0.3), size=[4.6, 1.3], sort=1),
        obj("CotRail", 0, -2.4, pic=shape("rect", fill="#c98b52", bottom="#8c5a2b"), size=[5.2, 0.2], sort=3),
        obj("Teddy", -1.9, -3.0, "🧸", 0.9, sort=4),
        obj("Rattle", 0.1, -3.2, "🪇", 0.7, sort=4),
        obj("Milk", 1.9, -3.05, "🍼", 0.8, sort=4),
        mark("WinPos", FACE[0], FACE[1] + 1.0),
    ]
    return level_root(28, [ctl("Level_28_FlipDevice", tear="Tear", tearEndPos="TearEnd", mask="EyeMask",
                               winPos="WinPos")], kids)


if __name__ == "__main__":
    write_level(28, build())
