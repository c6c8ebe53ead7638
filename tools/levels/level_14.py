#!/usr/bin/env python3
"""Level 14: a chicken shut in a pen in the farmyard. The left wall slides up and down, the
bottom and the top rails slide left and right: each slid far enough opens its way out and
shows the wall pushed aside. The gate on the right is shut. The arrow buttons walk the
chicken; it feels each side with a sensor. Touching anything while a way out is still shut
makes it panic and run off (the level starts again); with the three walls open, walking into
the gate takes the last way out and wins."""
from worldkit import *  # noqa: F401,F403

CX, CY = 0.0, 1.0      # the chicken, in the middle of the pen
HALF = 1.25            # the pen's half size, centre to the middle of a wall
WOOD = shape("roundRect", fill="#c58b4a", bottom="#8d5a2b", outline="#5d3a1a", width=6, corner=0.3)
WOOD_OPEN = shape("roundRect", fill="#d9b38c", bottom="#b08960", outline="#8d6e63", width=6, corner=0.3)
RAIL = 0.22            # a wall's thickness
ARROW_Y = -2.85        # the arrow pad's middle


def wall(name, x, y, w, h):
    return obj(name, x, y, pic=WOOD, size=[w, h], sort=3, collider=box(w, h))


def opened(name, x, y, w, h):
    # where the wall lies once pushed aside; nothing to touch
    return obj(name, x, y, pic=WOOD_OPEN, size=[w, h], sort=2, active=False)


def sensor(direction, x, y, w, h):
    return obj(direction, x, y, collider=box(w, h, trigger=True), body={"type": "kinematic"},
               controllers=[ctl("Level_14_ChickenCollider", level14=".", winEff="WinPos")])


def arrow(name, x, y, glyph, method):
    return obj(name, x, y, glyph, 0.75, sort=4, collider=box(0.75, 0.75),
               pointer={"onDown": [bind("Chicken", method, "Level_14_PlayerMove")],
                        "onUp": [bind("Chicken", "TouchUp", "Level_14_PlayerMove")]})


def build():
    side = 2 * HALF + RAIL
    chicken = obj("Chicken", CX, CY, "🐔", 0.8, sort=5, controllers=[ctl("Level_14_PlayerMove")], children=[
        sensor("Left", -0.42, 0, 0.08, 0.4),
        sensor("Right", 0.42, 0, 0.08, 0.4),
        sensor("Up", 0, 0.42, 0.4, 0.08),
        sensor("Down", 0, -0.42, 0.4, 0.08),
    ])
    kids = [
        sky(ground=("#a5d86b", "#6fae3f"), ground_top=2.6),
        obj("Barn", -1.9, 2.85, "🛖", 0.7, sort=-7),
        obj("Tree", 2.1, 2.8, "🌳", 0.8, sort=-7),
        obj("Floor", CX, CY, pic=shape("rect", fill="#e6cf8f", bottom="#d4b56a"), size=[2 * HALF, 2 * HALF], sort=-5),
        # the three walls that slide, on their axes: the left one up and down, the rails sideways
        wall("Left#Wall1@DRAG", CX - HALF, CY, RAIL, side),
        wall("Bottom#Wall2@DRAG", CX + 0.45, CY - HALF, side - 0.7, RAIL),
        wall("Top#Wall3@DRAG", CX + 0.45, CY + HALF, side - 0.7, RAIL),
        # slid out of the way: the left wall down below the pen, the rails out past the left posts
        opened("LeftOpen", CX - HALF, CY - HALF - 0.95, RAIL, 1.4),
        opened("BottomOpen", CX - HALF - 0.8, CY - HALF, 1.4, RAIL),
        opened("TopOpen", CX - HALF - 0.8, CY + HALF, 1.4, RAIL),
        # the corner posts the rails slide past, and the shut gate
        obj("PostBottom", CX - HALF + 0.3, CY - HALF, pic=WOOD, size=[0.75, RAIL + 0.08], sort=4,
            collider=box(0.75, RAIL + 0.08)),
        obj("PostTop", CX - HALF + 0.3, CY + HALF, pic=WOOD, size=[0.75, RAIL + 0.08], sort=4,
            collider=box(0.75, RAIL + 0.08)),
        obj("Gate", CX + HALF, CY, pic=shape("rect", fill="#8d6e63", outline="#4e342e", width=6), size=[RAIL, side],
            sort=3, collider=box(RAIL, side)),
        obj("Lock", CX + HALF + 0.05, CY, "🔒", 0.45, sort=4),
        obj("Grain", 2.3, -1.0, "🌾", 0.6),
        arrow("ArrowLeft", -0.85, ARROW_Y, "⬅️", "MoveLeft"),
        arrow("ArrowRight", 0.85, ARROW_Y, "➡️", "MoveRight"),
        arrow("ArrowUp", 0, ARROW_Y + 0.65, "⬆️", "MoveUp"),
        arrow("ArrowDown", 0, ARROW_Y - 0.65, "⬇️", "MoveDown"),
        chicken,
        mark("WinPos", CX, CY + 0.7),
    ]
    c = ctl("Level_14_DragDropAxisLimit", moveDir=["Left", "Up", "Down", "Right"], wall1Ok="LeftOpen",
            wall2Ok="BottomOpen", wall3Ok="TopOpen")
    return level_root(14, [c], kids)


if __name__ == "__main__":
    write_level(14, build())
