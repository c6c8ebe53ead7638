#!/usr/bin/env python3
"""Level 7: lead the puppy through a yard fenced with bones; a bone sends him back to his
mat. His kennel is off the screen to the right: once he reaches the mark at the right end of
the top path, the yard scrolls 3 units left and the kennel comes into view. Anything the
puppy touches that is not a bone wins, so the kennel is the only other collider."""
import picture_kit as pk

BONE = {"box": [0.5, 0.26], "trigger": True}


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
    return [pk.emoji("bone%d" % i, "🦴", x, y, 0.55, order=1, collider=BONE, rot=(20 if i % 2 else -20))
            for i, (x, y) in enumerate(BONES)]


def build():
    # The world is 3 units wider than the screen on the right (x up to 5.8).
    world = pk.node("World", children=[
        pk.shape("Grass", "rect", 1.5, 0, 9.2, 10.4, "#b9e97a", order=-9, bottom="#6fbf4a"),
        pk.shape("Path", "roundRect", 4.3, 2.0, 2.0, 1.6, "#e8d3a4", order=-7, corner=0.4),
        *bones(),
        pk.emoji("Sign", "➡️", 2.45, -3.6, 0.5, order=0),
        pk.emoji("Sign2", "➡️", 2.45, 2.0, 0.5, order=0),
        pk.node("ScrollMark", 2.3, 0),
        pk.emoji("Home", "🏠", 4.3, 2.0, 1.3, order=0, collider={"circle": 0.45, "trigger": True}),
        pk.emoji("Tree", "🌳", 5.2, -2.5, 1.6, order=-1),
    ])
    mat = pk.shape("Mat", "circle", -2.0, -3.5, 0.9, 0.5, "#ff9f1c", order=-6)
    puppy = pk.emoji("Puppy@DRAG", "🐶", -2.0, -3.4, 0.7, order=5, collider={"circle": 0.28},
                     body={"type": "kinematic"},
                     controllers=[{"class": "LevelCollider_7", "fields": {
                         "allTheGame": ["World"], "cameraPos": "World/ScrollMark", "winEff": "World/Home",
                         "Touch": "DragDrop", "playerStartPos": "StartPos"}}])
    # Not returnable: the puppy stays wherever the finger leaves him.
    ctl = pk.node("DragDrop", controllers=[{"class": "LevelDragDrop_Lv6", "fields": {"isReturnable": False}}])
    return pk.level_root(7, [world, mat, pk.node("StartPos", -2.0, -3.4), puppy, ctl])


if __name__ == "__main__":
    pk.write_level(7, build())
