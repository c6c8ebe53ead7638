#!/usr/bin/env python3
"""Level 6: the sun keeps the baby awake. The moon dropped over the sun makes an eclipse (the
black circle) and night falls; the sunglasses, the umbrella and the teddy are decoys."""
from worldkit import *  # noqa: F401,F403

DRAG = box(0.85, 0.85)


def build():
    pic = group("Picture", [
        sky(top="#4fc3f7", bottom="#fff3c4"),
        obj("Wall", 0, -3.3, pic=shape("rect", fill="#ffe0b2", bottom="#ffcc80"), size=[6.0, 3.0], sort=-7),
        obj("Sun@DropWinPos", 0.4, 1.9, "☀️", 1.7, sort=-2, collider=circle(0.65)),
        # big enough to be seen as something to pick up, small enough to be missed at first
        obj("Moon@DRAG_DragMeToWin", -2.1, 2.6, "🌙", 0.75, sort=2, collider=box(0.7, 0.7)),
        obj("Crib", 0, -2.9, "🛏️", 2.4, sort=-1),
        # on the pillow, so that the baby is plainly in bed
        obj("Baby", -0.5, -3.1, "😫", 0.7, sort=0),
        obj("Sunglasses@DRAG", -1.8, -0.6, "🕶️", 0.8, sort=2, collider=DRAG),
        obj("Umbrella@DRAG", 1.9, -0.4, "☂️", 0.9, sort=2, collider=DRAG),
        obj("Teddy@DRAG", 1.9, -2.2, "🧸", 0.8, sort=2, collider=DRAG),
        # night: the eclipse disc over the sun, a dark sky, the baby asleep
        group("Eclipse", [
            obj("Night", 0, 0, pic=shape("rect", fill="#0b1038cc"), size=[6.0, 10.4], sort=5),
            obj("Disc", 0.4, 1.9, pic=shape("circle", fill="#000000", outline="#ffd23f", width=10),
                size=[1.25, 1.25], sort=6),
            obj("Sleeping", -0.5, -3.1, "😴", 0.7, sort=7),
            obj("Zzz", 0.15, -2.45, "💤", 0.6, sort=7),
            obj("Star1", -1.9, 2.4, "✨", 0.5, sort=7),
            obj("Star2", 2.1, 0.9, "⭐", 0.4, sort=7),
        ], active=False),
    ])
    drag = group("DragDrop", [], controllers=[ctl("LevelDragDrop_Lv6", winEff="WinPos", blackCircle="Picture/Eclipse")])
    return level_root(6, [], [pic, mark("WinPos", 0.4, 1.9), drag])


if __name__ == "__main__":
    write_level(6, build())
