#!/usr/bin/env python3
"""Level 26: a dry day and the haystack is burning. Dragonflies flying low bring rain: all
three brought down to the meadow, the clouds roll in and the fire goes out. Dragging the sun
away or chasing off the bird does nothing good."""
from worldkit import *  # noqa: F401,F403

LOW = -0.8  # the meadow starts here; a dragonfly at this height or lower flies low


def dragonfly(n, x, y, rot=0):
    wing = shape("ellipse", fill="#e1f5fecc", outline="#4fc3f7", width=3)
    return obj("DragonFly%d@DRAG" % n, x, y, rot=rot, sortOrder=5, collider=box(1.0, 0.8), children=[
        # the wings held out sideways, the front pair a little longer
        obj("WingL1", -0.26, 0.17, pic=wing, size=[0.15, 0.52], rot=78),
        obj("WingR1", 0.26, 0.17, pic=wing, size=[0.15, 0.52], rot=-78),
        obj("WingL2", -0.24, 0.03, pic=wing, size=[0.14, 0.46], rot=102),
        obj("WingR2", 0.24, 0.03, pic=wing, size=[0.14, 0.46], rot=-102),
        obj("Body", 0, -0.12, pic=shape("roundRect", fill="#26a69a", bottom="#00796b", outline="#004d40", width=2,
                                       corner=0.5), size=[0.1, 0.72]),
        obj("Head", 0, 0.27, pic=shape("ellipse", fill="#00897b", outline="#004d40", width=2), size=[0.22, 0.17]),
        obj("EyeL", -0.06, 0.29, pic=shape("ellipse", fill="#1b1b1b"), size=[0.07, 0.07]),
        obj("EyeR", 0.06, 0.29, pic=shape("ellipse", fill="#1b1b1b"), size=[0.07, 0.07]),
    ])


def build():
    kids = [
        obj("DrySky", 0, 2.1, pic=shape("rect", fill="#ffcc80", bottom="#fff3e0"), size=[5.9, 6.4], sort=-9),
        obj("RainSky", 0, 2.1, pic=shape("rect", fill="#b0bec5", bottom="#eceff1"), size=[5.9, 6.4], sort=-9,
            active=False),
        obj("Meadow", 0, -2.7, pic=shape("rect", fill="#c5e1a5", bottom="#8bc34a"), size=[5.9, 3.8], sort=-8),
        obj("Pond", -1.2, -3.3, pic=shape("ellipse", fill="#4fc3f7", bottom="#0288d1"), size=[2.2, 0.8], sort=-7),
        obj("Barn", -1.9, -0.35, "🏠", 1.1, sort=-6),
        obj("Haystack", 1.55, -1.3, "🌾", 1.5, sort=-5),
        obj("Fire", 1.55, -1.05, "🔥", 1.4, sort=-4),
        obj("Smoke", 1.5, 0.2, "💨", 1.0, sort=-4, active=False),
        obj("Cloud1", -1.2, 2.3, "🌧️", 1.3, sort=-3, active=False),
        obj("Cloud2", 1.3, 2.1, "🌧️", 1.4, sort=-3, active=False),
        obj("Drops", 1.5, 0.95, "💧", 0.6, sort=-3, active=False),
        obj("Sun@DRAG", -1.8, 2.3, "☀️", 1.1, sortOrder=4, collider=circle(0.5)),
        obj("Enemy@DRAG", 2.1, 2.5, "🐦", 0.8, sortOrder=4, collider=box(0.8, 0.7)),
        dragonfly(1, -0.6, 1.9, rot=15),
        dragonfly(2, 0.5, 1.2, rot=-20),
        dragonfly(3, -1.7, 0.7, rot=5),
        mark("WinPos", 1.5, -0.6),
    ]
    return level_root(26, [ctl("Level_26_MoveDrag", dragonfly1="DragonFly1@DRAG", dragonfly2="DragonFly2@DRAG",
                               dragonfly3="DragonFly3@DRAG", smokePart="Smoke", fireOn="Fire",
                               disable=["DrySky", "Sun@DRAG"], enable=["RainSky", "Cloud1", "Cloud2", "Drops"],
                               winEff="WinPos")], kids)


if __name__ == "__main__":
    write_level(26, build())
