#!/usr/bin/env python3
"""Level 15: a garden with plenty of red things in it. Two ladybugs hide: one under the big
leaf, with only its head peeking out, the other sitting on the sun. Tapping each one marks
it; the second one found wins. The strawberries, the mushroom and the flowers are only red."""
from worldkit import *  # noqa: F401,F403


def ladybug(name, x, y, size, method, rot=0, sort=None):
    # The bug is its own button; the controller hides it once found, so it counts once.
    return obj(name, x, y, "🐞", size, rot=rot, sort=sort, collider=circle(max(0.3, size * 0.55)),
               button={"onClick": [bind(".", method, "Level_15_TapOnly", arg={"node": name})]})


def build():
    kids = [
        sky(ground=("#8fd16a", "#5fa83a"), ground_top=-1.2),
        obj("Sun", -1.75, 2.35, "☀️", 1.4),
        ladybug("Ladybug2", -1.6, 2.2, 0.3, "Tap2", rot=-25, sort=1),
        obj("Cloud", 1.4, 2.5, "☁️", 1.2),
        obj("Tree", 1.9, 0.2, "🌳", 2.0),
        obj("Butterfly", 0.2, 1.5, "🦋", 0.6),
        obj("Strawberry1", -2.1, -1.9, "🍓", 0.55),
        obj("Strawberry2", -1.5, -2.2, "🍓", 0.5),
        obj("Mushroom", 1.55, -1.7, "🍄", 0.8),
        obj("Flower1", -0.5, -1.6, "🌺", 0.7),
        obj("Flower2", 2.2, -2.9, "🌹", 0.6),
        obj("Tulip", -2.2, -3.3, "🌷", 0.6),
        obj("Snail", 1.3, -3.55, "🐌", 0.6),
        # only the head peeks out from under the leaf's lower edge
        ladybug("Ladybug1", 0.15, -3.05, 0.45, "Tap1", rot=150),
        obj("Leaf", 0.0, -2.55, pic=shape("ellipse", fill="#4caf50", bottom="#2e7d32", outline="#1b5e20", width=5),
            size=[1.9, 1.0], rot=12, sort=2),
        obj("LeafVein", 0.0, -2.55, pic=shape("rect", fill="#1b5e20"), size=[1.6, 0.05], rot=12, sort=3),
        obj("LeafStem", -1.0, -2.8, pic=shape("rect", fill="#1b5e20"), size=[0.45, 0.07], rot=30, sort=3),
        obj("Cherries", -0.9, -3.6, "🍒", 0.55),
        mark("Mark1", 0.15, -3.05),
        mark("Mark2", -1.6, 2.2),
        mark("WinPos", 0, 0.4),
    ]
    return level_root(15, [ctl("Level_15_TapOnly", winEff1="Mark2", winEff2="Mark1", vpos="WinPos")], kids)


if __name__ == "__main__":
    write_level(15, build())
