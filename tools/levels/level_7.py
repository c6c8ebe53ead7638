#!/usr/bin/env python3
"""Level 7: lead the puppy through a yard fenced with bones; a bone sends him back to his
mat. His kennel is off the screen to the right: once he reaches the mark at the right end of
the top path, the yard scrolls 3 units left and the kennel comes into view. Anything the
puppy touches that is not a bone wins, so the kennel is the only other collider."""
from worldkit import *  # noqa: F401,F403

BONE = box(0.5, 0.26, trigger=True)


# Bones by position (world units inside the yard). The yard is fenced loosely: there are
# gaps everywhere, and after the scroll the mat still has a free way to the kennel.
BONES = [
    # fence across the bottom path
    (-2.6, -1.9), (-2.1, -1.9), (-1.6, -1.9), (-0.1, -1.9), (0.4, -1.9), (0.9, -1.9), (2.4, -1.9),
    # fence across the middle
    (-2.6, 0.5), (-1.1, 0.5), (-0.6, 0.5), (-0.1, 0.5), (1.4, 0.5), (1.9, 0.5), (2.4, 0.5),
    # strays
    (0.2, -2.8), (-0.7, -0.7), (1.3, -0.6), (-1.8, 2.2), (0.6, 2.0),
    # the part of the yard behind the right edge
    (3.6, 1.2), (5.0, 1.0), (4.8, -1.2), (3.4, -2.8), (3.5, 3.0),
]


def bones():
    return [obj("bone%d" % i, x, y, "🦴", 0.55, sort=1, collider=BONE, rot=(20 if i % 2 else -20))
            for i, (x, y) in enumerate(BONES)]


def build():
    # The world is 3 units wider than the screen on the right (x up to 5.8).
    world = group("World", [
        obj("Grass", 1.5, 0, pic=shape("rect", fill="#b9e97a", bottom="#6fbf4a"), size=[9.2, 10.4], sort=-9),
        obj("Path", 4.3, 2.0, pic=shape("roundRect", fill="#e8d3a4", corner=0.4), size=[2.0, 1.6], sort=-7),
        *bones(),
        obj("Sign", 2.45, -3.6, "➡️", 0.5, sort=0),
        obj("Sign2", 2.45, 2.0, "➡️", 0.5, sort=0),
        mark("ScrollMark", 2.3, 0),
        obj("Home", 4.3, 2.0, "🏠", 1.3, sort=0, collider=circle(0.45, trigger=True)),
        obj("Tree", 5.2, -2.5, "🌳", 1.6, sort=-1),
    ])
    mat = obj("Mat", -2.0, -3.5, pic=shape("circle", fill="#ff9f1c"), size=[0.9, 0.5], sort=-6)
    puppy = obj("Puppy@DRAG", -2.0, -3.4, "🐶", 0.7, sort=5, collider=circle(0.28), body={"type": "kinematic"},
                controllers=[ctl("LevelCollider_7", allTheGame=["World"], cameraPos="World/ScrollMark",
                                 winEff="World/Home", Touch="DragDrop", playerStartPos="StartPos")])
    # Not returnable: the puppy stays wherever the finger leaves him.
    drag = group("DragDrop", [], controllers=[ctl("LevelDragDrop_Lv6", isReturnable=False)])
    return level_root(7, [], [world, mat, mark("StartPos", -2.0, -3.4), puppy, drag])


if __name__ == "__main__":
    write_level(7, build())
