#!/usr/bin/env python3
"""Level 8: a starry night. Ten stars in all: six plain ones in the sky, one peeking over
the cloud, a shooting star, the star on top of the tree and the one on the boy's shirt. The
counter below counts with plus and minus; OK gives the answer."""
from worldkit import *  # noqa: F401,F403


def build():
    sky = [(-2.1, 2.5, 0.45), (-0.9, 2.8, 0.35), (0.4, 2.4, 0.5), (2.2, 2.7, 0.35), (-1.6, 1.3, 0.4),
           (2.35, 0.75, 0.3)]
    kids = [
        obj("Sky", 0, 0, pic=shape("rect", fill="#1d2b64", bottom="#4a5fa8"), size=[5.8, 10.2]),
        obj("Moon", 1.6, 1.75, "🌕", 1.0),
        # only its top peeks out over the cloud
        obj("HiddenStar", 0.05, 1.72, "⭐", 0.4),
        obj("Cloud", -0.45, 1.55, "☁️", 1.2),
        obj("ShootingStarTrail", 0.78, 0.8, pic=shape("polygon", fill="#ffffff88",
                                                       points=[[-0.5, -0.5], [0.5, 0.5], [0.5, 0.1]]),
            size=[1.0, 0.55]),
        obj("ShootingStar", 0.25, 0.52, "⭐", 0.3, rot=20),
        obj("Hill", 0, -2.9, pic=shape("ellipse", fill="#2e6b3f", bottom="#1f4f2c"), size=[7.5, 3.8]),
        # the tree is drawn, so that no star hides in a tree picture
        obj("Trunk", -1.6, -1.55, pic=shape("rect", fill="#6b421d"), size=[0.25, 0.5]),
        obj("TreeLow", -1.6, -1.05, pic=shape("polygon", fill="#2ec4b6", bottom="#1a9e92",
                                              points=[[-0.5, -0.5], [0.5, -0.5], [0, 0.5]]), size=[1.3, 0.9]),
        obj("TreeHigh", -1.6, -0.45, pic=shape("polygon", fill="#2ec4b6", bottom="#1a9e92",
                                               points=[[-0.5, -0.5], [0.5, -0.5], [0, 0.5]]), size=[1.0, 0.8]),
        obj("TreeStar", -1.6, 0.03, "⭐", 0.38),
        # the boy, in a shirt with a star on it
        obj("Shirt", 1.1, -1.75, pic=shape("roundRect", fill="#ff6b8b", bottom="#e04a6d", corner=0.35),
            size=[0.95, 0.8]),
        obj("ShirtStar", 1.1, -1.72, "⭐", 0.32),
        obj("Boy", 1.1, -0.95, "🧒", 0.9),
        obj("Owl", 2.25, -1.5, "🦉", 0.6),
        # the marks show on the hill between the tree and the boy, leaving the counter readable
        mark("WrongPos", -0.15, -2.45),
        mark("WinPos", -0.15, -1.9),
        # the counter
        counter(bind(".", "ClickNimbus", "Level_8_ClickButton"), bind(".", "ClickPlus", "Level_8_ClickButton"),
                bind(".", "ClickOk", "Level_8_ClickButton")),
    ]
    for i, (x, y, s) in enumerate(sky):
        kids.insert(2 + i, obj("SkyStar%d" % (i + 1), x, y, "⭐", s))
    return level_root(8, [ctl("Level_8_ClickButton", resultText="Counter/Number", wrongPos="WrongPos",
                              winEff="WinPos")], kids)


if __name__ == "__main__":
    write_level(8, build())
