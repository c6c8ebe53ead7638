#!/usr/bin/env python3
"""Level 31: a heap of ropes on the deck, tangled so that they cannot be counted where they
lie: several lie exactly on top of others. Every rope can be dragged aside and stays where it
is left. The counter below takes the answer with plus, minus and OK: there are 10."""
from worldkit import *  # noqa: F401,F403

COLOURS = ["#e63946", "#f4a261", "#2a9d8f", "#8e7dff", "#ffd23f", "#3a86ff", "#ff6b8b", "#6a994e", "#b5651d",
           "#ffffff"]
# (x, y, rotation): ropes 7 to 10 lie exactly on ropes 1, 3, 4 and 5, hiding under them
PLACES = [(-0.35, 0.4, 20), (0.3, 0.3, -35), (0.0, 0.05, 75), (-0.2, -0.25, -10), (0.35, -0.3, 45), (0.05, 0.6, -70)]
HIDDEN = [0, 2, 3, 4]


def rope(i, x, y, rot, sort):
    # a rope is a long thin rounded bar; its collider is the bar itself
    return obj("Rope%d@DROP" % (i + 1), x, y, pic=shape("roundRect", fill=COLOURS[i], outline="#5a3d1e", width=4,
                                                        corner=0.5), size=[2.6, 0.26], rot=rot, sort=sort,
               collider=box(2.6, 0.34))


def build():
    kids = [
        obj("Sea", 0, 0.8, pic=shape("rect", fill="#7fd3ff", bottom="#1f78c8"), size=[5.8, 8.8], sort=-9),
        obj("Deck", 0, -0.9, pic=shape("roundRect", fill="#c98b52", bottom="#a96d3a", outline="#6b421d", width=8,
                                       corner=0.1), size=[5.4, 5.2], sort=-8),
        obj("Gull", -2.0, 2.6, "🕊️", 0.6, sort=-7),
        obj("Anchor", 2.25, -2.2, "⚓", 0.6, sort=-7),
        obj("Sailor", -2.15, -2.15, "👩‍✈️", 0.8, sort=-7),
    ]
    ropes = []
    # the hidden ropes first, so that each lies under its twin
    for k, src in enumerate(HIDDEN):
        x, y, rot = PLACES[src]
        ropes.append(rope(6 + k, x, y, rot, sort=k))
    for i, (x, y, rot) in enumerate(PLACES):
        ropes.append(rope(i, x, y, rot, sort=5 + i))
    kids += ropes
    kids += [
        mark("WinPos", 0, 1.9),
        counter(bind("Ropes", "Remove", "Level_31_DragRope"), bind("Ropes", "Add", "Level_31_DragRope"),
                bind("Ropes", "Ok", "Level_31_DragRope"), y=-640),
        group("Ropes", [], controllers=[ctl("Level_31_DragRope", text="Counter/Number", winEff="WinPos")]),
    ]
    return level_root(31, [], kids)


if __name__ == "__main__":
    write_level(31, build())
