#!/usr/bin/env python3
"""Level 38: a graveyard at night with a red ghost and a green ghost, and two taps to catch
them. A tap turns the red ghost green, a tap on a green ghost fades it away, so one at a time
the two taps run out. The way: drag one ghost onto the other over the glowing grave (the pair
merges), then tap the pair once the first ghost is green."""
import math

from worldkit import *  # noqa: F401,F403

RED = ("#ff6b6b", "#c62828")
GREEN = ("#8ef58e", "#2e9e44")


def ghost_outline():
    """A sheet ghost in the unit box: a round head, straight sides and a wavy hem."""
    pts = []
    for i in range(13):  # the head, from the right side over the top to the left
        a = math.pi * i / 12
        pts.append([round(0.42 * math.cos(a), 3), round(0.08 + 0.42 * math.sin(a), 3)])
    pts.append([-0.42, -0.36])
    for k in range(6):  # the hem: three tails
        x = -0.42 + 0.14 * (k + 1)
        pts.append([round(x, 3), -0.5 if k % 2 == 0 else -0.34])
    return pts


def ghost_picture(colours):
    return shape("polygon", fill=colours[0], bottom=colours[1], outline="#ffffff", width=5, points=ghost_outline())


def ghost(name, x, y, colours):
    eyes = [obj("EyeL", -0.16, 0.12, pic=shape("ellipse", fill="#1b1b2f"), size=[0.16, 0.24], sort=7),
            obj("EyeR", 0.16, 0.12, pic=shape("ellipse", fill="#1b1b2f"), size=[0.16, 0.24], sort=7),
            obj("Mouth", 0, -0.14, pic=shape("ellipse", fill="#1b1b2f"), size=[0.2, 0.14], sort=7)]
    return children(obj(name, x, y, pic=ghost_picture(colours), size=[1.3, 1.3], sort=6, collider=box(1.05, 1.2)),
                    *eyes)


def build():
    night = sky(top="#1b1f4a", bottom="#3c2f6b", ground=("#2f4a3a", "#1d2e24"), ground_top=-1.6)
    pic = group("Picture", [
        night,
        obj("Moon", 1.9, 2.5, "🌕", 0.9, sort=-7),
        obj("Bat", -1.9, 2.2, "🦇", 0.6, sort=-7),
        obj("Tree", -2.2, -0.9, "🌳", 1.6, sort=-6, color="#6a7f9a"),
        obj("House", 2.0, -1.2, "🏚️", 1.4, sort=-6),
        obj("Stone1", -1.0, -2.7, "🪦", 0.7, sort=-5),
        obj("Stone2", 0.6, -3.1, "🪦", 0.6, sort=-5),
        obj("Candle", -2.3, -3.3, "🕯️", 0.5, sort=-5),
    ])
    kids = [
        pic,
        # the glowing grave where the pair meets: both zones lie on it
        obj("Grave@DROPRED@DROPGREEN", 1.2, -0.6, pic=shape("ellipse", fill="#b9ffb0", bottom="#3fa34d"),
            size=[1.9, 0.7], sort=-2, collider=box(1.9, 2.4, offset=[0, 0.7])),
        ghost("RedGhost@DRAG@RED@GHOST1", -1.3, 0.35, RED),
        ghost("GreenGhost@DRAG@GREEN@GHOST2", 1.2, 0.35, GREEN),
        children(panel("Taps", 0, 470, 420, 150, fill="#fff8e7", edge="#f2c14e", corner=0.3),
                 label("Finger", "👆", -90, 0, 120, 120, size=80),
                 label("Count", "2", 60, 0, 160, 130, size=96)),
        mark("WinLosePos", 0, 0.3),
        group("Ghosts", [], controllers=[ctl(
            "Level_38_DoubleGhost", ghost1="RedGhost@DRAG@RED@GHOST1", ghost2="GreenGhost@DRAG@GREEN@GHOST2",
            greenGhost={"shape": ghost_picture(GREEN)}, winLosePos="WinLosePos", countTapText="Taps/Count")]),
    ]
    return level_root(38, [], kids)


if __name__ == "__main__":
    write_level(38, build())
