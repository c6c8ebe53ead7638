#!/usr/bin/env python3
"""Level 30: a sheep in the middle of a meadow of squares, six wolves closing in and a bar
running down. A wolf dragged onto a free square beside it (the free ones light up) stays
there; three wolves in a line blink and vanish. Two lines before the bar runs out save the
sheep; otherwise the wolves run in and the level starts again."""
from worldkit import *  # noqa: F401,F403

STEP = 1.3
XS = [-STEP, 0.0, STEP]
YS = [1.3, 0.0, -1.3, -2.6]
SHEEP = (1, 1)  # the sheep's square: no cell, no wolf
# The bar loses 0.13 of its scale x a frame and runs out at 0.1: 30 s at 60 frames a second.
SECONDS = 30
BAR_SCALE = round(0.1 + 0.13 * 60 * SECONDS, 2)
BAR_W = 4.2
# (name, column, row): two lines are one move each away, W3 up and W4 down
WOLVES = [("wolf1@DRAG", 0, 0), ("wolf2@DRAG", 1, 0), ("wolf3@DRAG", 2, 1),
          ("wolf4@DRAG", 1, 2), ("wolf5@DRAG", 0, 3), ("wolf6@DRAG", 2, 3)]


def cell_name(c, r):
    return "Cell%d%d@DROP" % (r, c)


def side(name, dx, dy):
    """A wolf's side over the neighbouring square: it senses a wolf standing there."""
    return obj(name, dx, dy, collider=box(0.4, 0.4, trigger=True), body={"type": "kinematic"},
               controllers=[ctl("Level_30_CheckColWolf")])


def wolf(name, c, r):
    return children(obj(name, XS[c], YS[r], "🐺", 0.95, sort=4, collider=box(0.8, 0.8)),
                    side("SideL", -STEP, 0), side("SideR", STEP, 0), side("SideU", 0, STEP), side("SideD", 0, -STEP))


def build():
    cells, squares = [], []
    for r, y in enumerate(YS):
        for c, x in enumerate(XS):
            if (c, r) == SHEEP:
                continue
            shade = "#9ed97a" if (c + r) % 2 else "#8ccc68"
            squares.append(obj("Square%d%d" % (r, c), x, y, pic=shape("roundRect", fill=shade, outline="#6fa84f",
                                                                         width=4, corner=0.12), size=[1.22, 1.22],
                               sort=-4))
            cells.append(obj(cell_name(c, r), x, y, pic=shape("roundRect", fill="#ffffff", corner=0.12),
                             size=[1.16, 1.16], sort=-3, color="#ffffff00", collider=box(1.2, 1.2),
                             controllers=[ctl("Level_30_DropPos", canDrop=False)]))
    pic = group("Picture", [
        sky(ground=("#b5e48c", "#76c893"), ground_top=2.0),
        obj("Pen", 0, 0, pic=shape("roundRect", fill="#f6e7c1", outline="#c98b52", width=8, corner=0.2),
            size=[1.2, 1.2], sort=-4),
        obj("Forest1", -2.3, 2.55, "🌲", 0.8, sort=-7),
        obj("Forest2", 2.35, 2.6, "🌲", 0.7, sort=-7),
    ] + squares)
    # a plain rectangle: the renderer fills it as it shrinks instead of drawing a new picture
    bar = children(obj("TimeBar", -BAR_W / 2, 2.35, scale=[BAR_SCALE, 1], sort=2),
                   obj("Fill", BAR_W / 2 / BAR_SCALE, 0, pic=shape("rect", fill="#ff7043"), size=[BAR_W / BAR_SCALE, 0.26],
                       sort=2))
    track = obj("Track", 0, 2.35, pic=shape("roundRect", fill="#fff8e7", outline="#6b4f2a", width=5, corner=0.4),
                size=[BAR_W + 0.12, 0.38], sort=1)
    wolves = [wolf(*w) for w in WOLVES]
    names = [w[0] for w in WOLVES]
    kids = [pic, track, bar, obj("Clock", -2.45, 2.35, "⏳", 0.5, sort=3),
            obj("Sheep", 0, 0, "🐑", 0.95, sort=3)] + cells + wolves + [
        mark("WinPos", 0, 0.6),
        group("Board", [], controllers=[ctl("Level_30_TapDragDrop", dropPos=[cell_name(c, r) for r in range(4)
                                                                           for c in range(3) if (c, r) != SHEEP],
                                            wolfList=names, winEff="WinPos")]),
        group("Timer", [], controllers=[ctl("Level_30_CountDownBar", bar="TimeBar", Lv30="Board", wolfList=names,
                                            winEff="WinPos", player="Sheep")]),
    ]
    return level_root(30, [], kids)


if __name__ == "__main__":
    write_level(30, build())
