#!/usr/bin/env python3
"""Level 21: a race down the hill to the finish line. The dog runs a little ahead of the boy
and wins the race unless something tasty lands in its bowl: then it stops to eat and the boy
runs on. While the player holds the food, the boy waits. The dog crossing first loses the
race, and the level starts again."""
from worldkit import *  # noqa: F401,F403

# Both runners go down and to the right at 45 degrees: their own y axis leads down the slope,
# and their pictures are turned back upright.
RUN = -135
FINISH_Y = -1.5


def runner(name, x, y, glyph, size, flip=False):
    return group(name, [obj("Picture", 0, 0, glyph, size, rot=-RUN, scale=[-1, 1] if flip else None)], x, y,
                 rot=RUN, sortOrder=3)


def build():
    kids = [
        sky(ground=("#9ccc65", "#689f38"), ground_top=1.0),
        obj("Track", 0.2, 0.5, pic=shape("roundRect", fill="#e0c08a", bottom="#c9a36a", corner=0.4),
            size=[1.7, 6.4], rot=45, sort=-7),
        obj("FinishLine", 0, FINISH_Y - 0.3, pic=shape("rect", fill="#ffffff", outline="#2b2d42", width=4),
            size=[5.8, 0.16], sort=-6),
        obj("FlagL", -2.5, FINISH_Y, "🏁", 0.6, sort=-5),
        obj("FlagR", 2.5, FINISH_Y + 0.25, "🏁", 0.6, sort=-5),
        obj("Tree", -2.2, 0.2, "🌳", 1.3, sort=-5),
        obj("Bush", 2.3, 2.2, "🌳", 0.9, sort=-5),
        obj("Bowl#Meat", -1.1, -3.0, pic=shape("ellipse", fill="#e53935", bottom="#b71c1c", outline="#7f0000",
                                               width=4), size=[1.1, 0.45], sort=0, collider=box(1.2, 0.9)),
        obj("BowlLabel", -1.1, -2.55, "🐾", 0.35, sort=1),
        obj("FullBowl", -1.1, -2.85, "🍖", 0.6, sort=1, active=False),
        obj("Sausage@DRAG", 1.3, -3.3, "🌭", 0.8, sort=2, collider=box(0.8, 0.6)),
        obj("Bone@DRAG", 0.2, -3.6, "🦴", 0.7, sort=2, collider=box(0.7, 0.5)),
        runner("Dog", -1.55, 2.45, "🐕", 0.85, flip=True),
        runner("Boy", -2.35, 2.6, "🏃", 0.85, flip=True),
        mark("CaughtPos", 1.9, -1.1),
        mark("WinPos", -1.1, -2.6),
    ]
    return level_root(21, [
        ctl("Level_21_DragDrop", playerMove="Boy", dogMove="Dog", trigger1="FullBowl", winEff="WinPos")], kids)


def wire(root):
    # each mover names the other, so that the finish line stops both
    for k in root["children"]:
        if k["name"] == "Dog":
            k["controllers"] = [ctl("Level_21_UpdateMove", player="Boy", wrongEff="CaughtPos")]
        elif k["name"] == "Boy":
            k["controllers"] = [ctl("Level_21_UpdateMove", player="Dog", wrongEff="CaughtPos")]
    return root


if __name__ == "__main__":
    write_level(21, wire(build()))
