#!/usr/bin/env python3
"""Level 29: a boy fishes in a pond with a bare hook; the fish swims by and ignores it. A worm
hides in the apple tree on the bank: every tap shakes the tree, the sixth shakes the worm
out onto the grass. The worm dragged onto the hook catches the fish; the leaf and the boot
lying about are dragged in vain."""
from worldkit import *  # noqa: F401,F403


def build():
    pic = group("Picture", [
        sky(ground=("#8fd694", "#4caf50"), ground_top=-0.45),
        obj("Cloud", -1.6, 2.4, "☁️", 1.2, sort=-5),
        obj("Pond", -1.25, -2.0, pic=shape("ellipse", fill="#4fb3ff", bottom="#1f78c8", outline="#e8f7ff", width=6),
            size=[3.4, 2.6], sort=-6),
        obj("Reeds", -2.6, -0.95, "🌾", 0.8, sort=-4),
        obj("Boy", 1.15, -2.85, "🧒", 1.2, sort=1),
        # the rod from the boy's hands out over the water, the line down to the hook
        obj("Rod", 0.25, -1.55, pic=shape("line", fill="#6b421d", points=[[0.5, -0.5], [-0.5, 0.5]]),
            size=[1.9, 2.3], sort=2),
        obj("FishLine", -0.7, -0.95, pic=shape("rect", fill="#ffffff"), size=[0.025, 1.1], sort=2),
    ])
    kids = [
        pic,
        # the tree is the button that shakes it; the worm waits in its crown
        obj("Worm@DRAG@BUG", 1.55, 1.0, "🪱", 0.6, sort=4, active=False, collider=box(0.75, 0.75)),
        # the apples hang in the crown and shake with it
        children(obj("Tree", 1.55, 0.85, "🌳", 2.6, sort=3, collider=box(2.2, 2.4),
                     button={"onClick": [bind("TreeWorm", "ShakeTree", "Level_29_TapDragDrop")]}),
                 obj("Apple1", -0.5, 0.45, "🍎", 0.35, sort=3), obj("Apple2", 0.5, 0.05, "🍎", 0.35, sort=3)),
        obj("Hook@DROP", -0.7, -1.55, "🪝", 0.45, sort=3, collider=box(0.9, 0.9)),
        obj("WormHooked", -0.68, -1.62, "🪱", 0.4, sort=4, active=False),
        obj("FishSwimming", -1.9, -2.4, "🐟", 0.8, sort=1),
        obj("FishCaught", -1.9, -2.4, "🐟", 0.9, sort=5, active=False),
        obj("Splash", -0.9, -2.8, "💦", 0.8, sort=5, active=False),
        obj("Leaf@DRAG", 2.2, -1.55, "🍂", 0.6, sort=4, collider=box(0.65, 0.65)),
        obj("Boot@DRAG", -0.05, -3.65, "🥾", 0.7, sort=4, collider=box(0.7, 0.7)),
        mark("WinPos", -0.7, -1.0),
        group("TreeWorm", [], controllers=[ctl(
            "Level_29_TapDragDrop", tree="Tree", worm="Worm@DRAG@BUG", wormHooked="WormHooked",
            enable=["FishCaught", "Splash"], disable=["FishSwimming", "Hook@DROP"], winEff="WinPos")]),
    ]
    return level_root(29, [], kids)


if __name__ == "__main__":
    write_level(29, build())
