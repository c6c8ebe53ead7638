#!/usr/bin/env python3
"""Level 22: a wolf eyes the sheep across an unfinished fence. The hammer button puts the
planks up one by one; one more press once they all stand puts the hammer away. One gap stays
where no plank fits: the stone goes there. Check tells whether the sheep are safe."""
from worldkit import *  # noqa: F401,F403

FENCE_Y = -0.9
PLANKS = [-2.45, -1.75, -1.05, 1.05, 1.75, 2.45]  # the gap at -0.35 .. 0.35 is the stone's
GAP_X = 0.0


def plank(i, x):
    return obj("Plank%d" % (i + 1), x, FENCE_Y, pic=shape("roundRect", fill="#c98b52", bottom="#8c5a2b",
                                                         outline="#6b421d", width=4, corner=0.25),
               size=[0.55, 1.2], sort=1, active=False)


def build():
    kids = [
        sky(ground=("#aed581", "#7cb342"), ground_top=0.6),
        obj("Moon", 2.0, 2.4, "🌙", 0.8, sort=-7),
        obj("Forest1", -2.1, 1.05, "🌲", 1.1, sort=-6),
        obj("Forest2", -1.2, 1.15, "🌲", 0.9, sort=-6),
        obj("Wolf", 0.3, 0.15, "🐺", 1.2, sort=-5),
        obj("Rail", 0, FENCE_Y + 0.3, pic=shape("rect", fill="#8c5a2b"), size=[5.6, 0.12], sort=0),
        obj("Gap#DROP", GAP_X, FENCE_Y, pic=shape("roundRect", fill="#00000022", corner=0.3), size=[1.3, 1.2],
            sort=0, collider=box(1.3, 1.3)),
        obj("StoneInGap", GAP_X, FENCE_Y - 0.05, "🪨", 1.3, sort=2, active=False),
        obj("Sheep1", -1.4, -2.2, "🐑", 0.9, sort=-1),
        obj("Sheep2", 0.1, -2.7, "🐑", 0.8, sort=-1),
        obj("Lamb", -0.5, -1.85, "🐑", 0.6, sort=-1),
        obj("Stone@DRAG", 1.8, -2.3, "🪨", 0.85, sort=2, collider=box(0.8, 0.7)),
        mark("WinPos", 0, -0.3),
    ] + [plank(i, x) for i, x in enumerate(PLANKS)] + [
        button("BuildBtn", -240, -700, 380, 150, text="Build", icon="🔨", size=56,
               on=[bind(".", "SpawnFence", "Level_22_Tap_DragDrop")]),
        button("CheckBtn", 240, -700, 380, 150, text="Check", icon="✔️", size=56, fill=GREEN, edge=GREEN_DARK,
               on=[bind(".", "ButtonCheckFence", "Level_22_Tap_DragDrop")]),
    ]
    return level_root(22, [
        ctl("Level_22_Tap_DragDrop", Fence=["Plank%d" % (i + 1) for i in range(len(PLANKS))], button="BuildBtn",
            trigger1="StoneInGap", winEff="WinPos")], kids)


if __name__ == "__main__":
    write_level(22, build())
