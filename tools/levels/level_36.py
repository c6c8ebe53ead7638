#!/usr/bin/env python3
"""Level 36: a bird sits on the fence and eats the corn; the scarecrow beside it is only a
bare cross of sticks. The leaf, the pumpkin and the shirt lying in the field dress it up: a
hat, a head and a shirt. Once all three are on, the bird takes fright and flies off. The
bucket is no use to a scarecrow and goes back."""
from worldkit import *  # noqa: F401,F403


def bird():
    # the emoji looks left; ours faces the way it will fly off
    b = obj("Bird", 1.55, -0.45, "🐦‍⬛", 0.8, sort=6)
    b["sprite"]["flipX"] = True
    return b


def build():
    kids = [
        sky(ground=("#e9c46a", "#c9a227"), ground_top=-1.0),
        obj("Sun", -2.0, 2.5, "🌤️", 0.9, sort=-7),
        obj("Fence", 1.2, -0.85, pic=shape("rect", fill="#8c5a2b"), size=[3.4, 0.12], sort=-6),
        obj("CornRow1", -2.2, -1.3, "🌽", 0.7, sort=-5),
        obj("CornRow2", 2.4, -1.3, "🌽", 0.7, sort=-5),
        bird(),
        # the bare scarecrow: a pole and an arm; the drop area is the whole figure
        obj("Pole", -0.3, 0.0, pic=shape("rect", fill="#6b421d"), size=[0.16, 3.2], sort=0),
        obj("Arm", -0.3, 0.6, pic=shape("rect", fill="#6b421d"), size=[2.2, 0.14], sort=0),
        obj("Scarecrow@DROP", -0.3, 0.35, collider=box(2.4, 3.4)),
        obj("HatLeaf", -0.3, 2.0, "🍃", 0.9, sort=3, active=False),
        obj("HeadPumpkin", -0.3, 1.35, "🎃", 0.95, sort=2, active=False),
        obj("BodyShirt", -0.3, 0.35, "👕", 1.5, sort=1, active=False),
        obj("LEAF@DRAG", -2.1, -2.4, "🍃", 0.7, sort=4, collider=box(0.7, 0.7)),
        obj("PumpkinFruit@DRAG", -0.9, -3.3, "🎃", 0.8, sort=4, collider=box(0.75, 0.75)),
        obj("Redshirt@DRAG", 0.55, -2.55, "👕", 0.85, sort=4, collider=box(0.8, 0.8)),
        obj("Bucket@DRAG", 1.95, -3.35, "🪣", 0.75, sort=4, collider=box(0.7, 0.7)),
        mark("WinPos", -0.3, 1.0),
        group("Scarecrow", [], controllers=[ctl("Level_36_ScareCrowPumkin", leaf="HatLeaf", fruit="HeadPumpkin",
                                                shirt="BodyShirt", bird="Bird", winEff="WinPos")]),
    ]
    return level_root(36, [], kids)


if __name__ == "__main__":
    write_level(36, build())
