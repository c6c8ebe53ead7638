#!/usr/bin/env python3
"""Level 25: the goldfish gasps at the top of a flat, still bowl. A girl blows soap bubbles:
one of them, dropped into the bowl, turns into fresh air and the water sparkles again. The
balloon, the bottle and the fan are full of air too, but they do not go in."""
from worldkit import *  # noqa: F401,F403


def build():
    kids = [
        sky("#b3e5fc", "#e1f5fe"),
        obj("Shelf", 0, -2.35, pic=shape("roundRect", fill="#a1887f", bottom="#6d4c41", corner=0.2),
            size=[5.4, 0.35], sort=-6),
        obj("Window", -1.6, 1.6, pic=shape("roundRect", fill="#ffffff", outline="#90a4ae", width=8, corner=0.1),
            size=[1.8, 1.8], sort=-7),
        obj("Cloud", -1.6, 1.6, "☁️", 0.9, sort=-6),
        # the bowl on the shelf
        obj("Bowl#DROP", 0.6, -1.25, pic=shape("ellipse", fill="#4fc3f7aa", bottom="#0288d1aa", outline="#81d4fa",
                                               width=6), size=[2.3, 1.9], sort=0, collider=circle(1.0)),
        obj("BowlRim", 0.6, -0.35, pic=shape("ellipse", fill="#e1f5fe", outline="#81d4fa", width=5),
            size=[1.5, 0.25], sort=1),
        obj("Fish", 0.75, -0.75, "🐠", 0.75, sort=2),
        obj("Gasp", 1.35, -0.25, "😮", 0.35, sort=2),
        obj("Plant", 0.05, -1.7, "🌿", 0.6, sort=2),
        # faded in over five seconds once the bubble is in
        obj("Sparkle", 0.6, -1.2, "✨", 1.4, sort=3, color="#ffffff00"),
        obj("AirBubbles", 0.3, -1.05, "🫧", 0.7, sort=3, active=False),
        obj("Girl", -1.9, -1.3, "👧", 1.1, sort=0),
        obj("Bubble@DRAG@!Buble", -1.25, -0.15, "🫧", 0.7, sort=4, collider=circle(0.4)),
        obj("Balloon@DRAG", 2.25, 1.1, "🎈", 0.9, sort=4, collider=box(0.7, 0.9)),
        obj("Bottle@DRAG", -2.2, -3.25, "🍼", 0.7, sort=4, collider=box(0.5, 0.8)),
        obj("Fan@DRAG", 1.9, -3.2, "🪭", 0.75, sort=4, collider=box(0.8, 0.7)),
        mark("WinPos", 0.6, -0.7),
    ]
    return level_root(25, [ctl("Level_25_MoveDog", trigger1="Sparkle", trigger2="AirBubbles", winEff="WinPos")],
                      kids)


if __name__ == "__main__":
    write_level(25, build())
