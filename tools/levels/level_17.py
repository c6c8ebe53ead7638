#!/usr/bin/env python3
"""Level 17: a story strip of five numbered frames over a farmyard. Each frame takes one step
of the chicken's life (egg, nest, hatching egg, chick, cock), dropped in any order; then the
hen goes in the last frame. The farmyard is wider than the screen: the hen waits off its left
edge, and a second finger slides the picture over to her. The farmer and the dog only say no."""
from worldkit import *  # noqa: F401,F403

DRAG = box(0.8, 0.8)
FRAME_X = [-2.2, -1.1, 0.0, 1.1, 2.2]
FRAME_Y = 1.55
# the picture runs from local x -5.6 (seen with the pan at its right limit 2.6) to 4.0 (at -1)
WIDE = 9.8


def frame(i):
    x = FRAME_X[i]
    return [
        obj("Spot#%d" % (i + 1), x, FRAME_Y, pic=shape("roundRect", fill="#fffdf4", outline="#f2c14e", width=6,
                                                      corner=0.15), size=[1.0, 1.15], sort=-2,
            collider=box(1.0, 1.15)),
        obj("Number%d" % (i + 1), x - 0.32, FRAME_Y + 0.4, pic=shape("ellipse", fill="#ff9f1c"), size=[0.34, 0.34],
            sort=-1, children=[obj("Digit", 0, 0, ["1️⃣", "2️⃣", "3️⃣", "4️⃣", "5️⃣"][i], 0.3)]),
    ]


def placed(name, i, glyph, dx=0.0, size=0.72):
    return obj(name, FRAME_X[i] + dx, FRAME_Y - 0.08, glyph, size, active=False)


def build():
    backdrop = sky()
    ground = [
        obj("Grass", -0.8, -2.6, pic=shape("rect", fill="#9ccc65", bottom="#689f38"), size=[WIDE + 0.6, 3.9],
            sort=-8),
        obj("Barn", -4.4, -0.3, "🛖", 1.6, sort=-7),
        obj("Fence1", -3.0, -0.75, pic=shape("rect", fill="#a1887f"), size=[2.2, 0.1], sort=-7),
        obj("Tree", 3.3, -0.1, "🌳", 1.7, sort=-7),
        obj("Hay", 2.2, -0.8, "🌾", 0.9, sort=-7),
        obj("Sign", -2.6, -0.35, "⬅️", 0.5, sort=-7),
    ]
    things = [
        obj("Nest@DRAG", 1.5, -1.6, "🪺", 0.85, sort=2, collider=DRAG),
        obj("Egg@DRAG", -1.7, -3.35, "🥚", 0.65, sort=2, collider=box(0.65, 0.75)),
        obj("Cock@DRAG", -0.6, -1.5, "🐓", 0.95, sort=2, collider=box(0.9, 0.9)),
        obj("BrokenEg@DRAG", 2.2, -3.3, "🐣", 0.75, sort=2, collider=DRAG),
        obj("Chip@DRAG", 0.45, -2.7, "🐤", 0.7, sort=2, collider=DRAG),
        # off the left edge until the farmyard is slid right
        obj("Hen@DRAG", -4.3, -2.5, "🐔", 0.95, sort=2, collider=box(0.9, 0.9)),
        obj("Farmer", -2.3, -1.7, "🧑‍🌾", 1.1, sort=1, collider=box(0.8, 1.0),
            button={"onClick": [bind("Story", "ButtonAllFalse", "Level_17_DragDrop")]}),
        obj("Dog", 1.3, -3.6, "🐕", 0.8, sort=1, collider=box(0.8, 0.6),
            button={"onClick": [bind("Story", "ButtonAllFalse", "Level_17_DragDrop")]}),
    ]
    yard = group("Farmyard", ground + things, controllers=[ctl("Level_17_MultiTouch", text3="Where")])
    # the story strip stays put while the farmyard slides under it
    strip = [k for i in range(5) for k in frame(i)] + [
        placed("InFrame1", 0, "🥚"),
        placed("InFrame2", 1, "🪺"),
        placed("InFrame3", 2, "🐣"),
        placed("InFrame4", 3, "🐤"),
        placed("InFrame5", 4, "🐓", dx=-0.2, size=0.6),
        placed("HenInFrame", 4, "🐔", dx=0.2, size=0.6),
        obj("Family", 2.2, 2.35, "💕", 0.5, active=False),
        mark("WinPos", 1.1, 1.55),
        mark("WrongPos", 0, 0.3),
    ]
    story = group("Story", strip, controllers=[
        ctl("Level_17_DragDrop", winEff="Story/WrongPos", winPos2="Story/WinPos", trigger1="Story/InFrame1",
            trigger2="Story/InFrame2", trigger3="Story/InFrame3", trigger4="Story/InFrame4",
            trigger5="Story/InFrame5", trigger6="Story/HenInFrame", trigger7="Story/Family")])
    where = label("Where", "current (0.0, 0.0, 0.0)", 0, -640, 700, 60, size=32, color="#5d6b7a", bold=False)
    return level_root(17, [], [backdrop, yard, story, where])


if __name__ == "__main__":
    write_level(17, build())
