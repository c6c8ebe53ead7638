#!/usr/bin/env python3
"""Level 24: a hen yard full of eggs to count with minus, plus and OK. Eleven eggs lie in
plain sight, two more under the rocks (which drag anywhere and stay), and the last sits deep
in the nest up in the tree: only turning the phone upside down tips it out. 14 is taken only
after that turn. The water bowl and the corn sack, pressed, slide onto the rat's way and the
rat runs for them: a wrong mark, the count kept."""
from worldkit import *  # noqa: F401,F403

EGG = 0.42
VISIBLE = [(-2.2, 0.0), (-1.75, -0.1), (-0.2, 0.5), (0.25, 0.45), (0.05, 0.85), (1.3, 0.05), (1.75, 0.1),
           (2.25, -0.05), (-0.9, -1.25), (0.6, -1.6), (2.2, -1.5)]
UNDER_ROCKS = [(-1.7, -2.05), (1.45, -2.25)]
NEST = (-1.55, 2.35)


def egg(name, x, y, sort=1, **kw):
    return obj(name, x, y, "🥚", EGG, sort=sort, **kw)


def food(name, glyph, x, y, size):
    """A button named by its posList index: pressed, it slides there and the rat runs."""
    return obj(name, x, y, glyph, size, sort=3, collider=box(size * 0.9, size * 0.8),
               button={"onClick": [bind("Yard", "Unlock", "Level_24_DragRock", arg={"node": name})]})


def build():
    kids = [
        sky(ground=("#c9e27a", "#9cc25a"), ground_top=1.0),
        obj("Tree", -1.6, 1.7, "🌳", 2.4, sort=-5),
        # the nest in the tree holds one egg, out of sight until the phone is turned over
        egg("NestEgg", NEST[0], NEST[1] - 0.05, sort=-4),
        obj("Nest", NEST[0], NEST[1] - 0.1, pic=shape("ellipse", fill="#a0703c", bottom="#6b421d", outline="#5c3a1a",
                                                       width=3), size=[0.95, 0.45], sort=-3),
        obj("Barn", 1.5, 1.65, "🛖", 1.5, sort=-5),
        obj("Hen", 0.9, 0.95, "🐔", 0.9, sort=2),
        obj("Chick", -0.6, -0.35, "🐥", 0.5, sort=2),
        obj("Hay", 0.05, 0.55, pic=shape("ellipse", fill="#f2c14e", bottom="#d9a21b", outline="#b38f00", width=3),
            size=[1.3, 0.55], sort=0),
        obj("Rat", 2.3, -0.75, "🐀", 0.6, sort=4),
    ] + [egg("Egg%d" % (i + 1), x, y) for i, (x, y) in enumerate(VISIBLE)] + [
        egg("RockEgg%d" % (i + 1), x, y) for i, (x, y) in enumerate(UNDER_ROCKS)] + [
        obj("Rock1@DRAG", UNDER_ROCKS[0][0], UNDER_ROCKS[0][1] + 0.05, "🪨", 0.85, sort=5, collider=box(0.8, 0.65)),
        obj("Rock2@DRAG", UNDER_ROCKS[1][0], UNDER_ROCKS[1][1] + 0.05, "🪨", 0.85, sort=5, collider=box(0.8, 0.65)),
        food("0", "🥣", -0.35, -2.3, 0.55),
        food("4", "🌽", 0.4, -2.55, 0.55),
        group("RatWay", [mark("Water", 0.6, -1.0), mark("Water2", -0.2, -1.8), mark("Water3", -0.45, -2.0),
                         mark("Corn", 0.75, -2.0)]),
        group("Places", [mark("Place0", -0.6, -1.9), mark("Place1", 0, 0), mark("Place2", 0, 0),
                         mark("Place3", 0, 0), mark("Place4", 0.9, -1.85)]),
        mark("WrongPos", 0, 1.0),
        mark("WinPos", 0, 0.6),
        counter(bind("Yard", "ClickNimbus", "Level_24_CountEgg"), bind("Yard", "ClickPlus", "Level_24_CountEgg"),
                bind("Yard", "ClickOk", "Level_24_CountEgg")),
    ]
    yard = group("Yard", [], controllers=[
        ctl("Level_24_FlipDevice", normalEgg="NestEgg"),
        ctl("Level_24_CountEgg", resultText="Counter/Number", level24="Yard", wrongPos="WrongPos", winEff="WinPos"),
        ctl("Level_24_DragRock", stone1="Rock1@DRAG", rat="Rat", posRat1="RatWay/Water", posRat2="RatWay/Water2",
            posRat3="RatWay/Water3", posRat4="RatWay/Corn", posWrong1="RatWay/Water3", posWrong2="RatWay/Corn",
            posList=["Places/Place%d" % i for i in range(5)]),
    ])
    return level_root(24, [], [yard] + kids)


if __name__ == "__main__":
    write_level(24, build())
