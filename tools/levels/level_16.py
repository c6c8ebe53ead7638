#!/usr/bin/env python3
"""Level 16: the goat stands at the foot of a cliff and the fresh grass grows on top. The
ladder is far too short and the crate no better; the goat dropped on the trampoline bounces
up onto the cliff and eats."""
from worldkit import *  # noqa: F401,F403

DRAG = box(0.85, 0.85)
ROCK = dict(fill="#a1887f", bottom="#6d4c41", outline="#4e342e", width=5)


def build():
    kids = [
        sky(ground=("#d7c08a", "#b39b62"), ground_top=-2.4),
        obj("Sun", -2.0, 2.5, "☀️", 0.9, sort=-7),
        obj("Cloud", -0.4, 2.35, "☁️", 1.1, sort=-7),
        # the cliff on the right, overhanging the trampoline, its green top at y 0.55
        obj("Cliff", 1.45, -0.95, pic=shape("polygon", points=[[-0.07, 0.5], [0.5, 0.5], [0.5, -0.5], [-0.05, -0.5],
                                                               [-0.18, -0.1], [-0.42, 0.2], [-0.5, 0.45]], **ROCK),
            size=[3.1, 3.2], sort=-6),
        obj("CliffTop", 1.4, 0.6, pic=shape("roundRect", fill="#8fd16a", bottom="#5fa83a", corner=0.4),
            size=[3.3, 0.35], sort=-5),
        obj("Grass1", 1.2, 0.95, "🌿", 0.6, sort=-4),
        obj("Grass2", 2.4, 0.95, "🌿", 0.55, sort=-4),
        obj("Daisy", 2.05, 0.9, "🌼", 0.4, sort=-4),
        obj("Stone1", -0.3, -3.3, "🪨", 0.6, sort=-3),
        obj("Cactus", -2.35, -2.0, "🌵", 0.9, sort=-3),
        # the trampoline at the foot of the cliff
        obj("TrampolineLegs", 0.45, -2.95, pic=shape("polygon", fill="#455a64",
                                                   points=[[-0.5, 0.5], [-0.38, 0.5], [-0.3, -0.5], [-0.45, -0.5],
                                                           [-0.5, 0.5], [0.5, 0.5], [0.45, -0.5], [0.3, -0.5],
                                                           [0.38, 0.5]]), size=[1.4, 0.55], sort=-2),
        obj("Trampoline@DROPTRIGGER", 0.45, -2.6, pic=shape("ellipse", fill="#29b6f6", bottom="#0277bd",
                                                          outline="#01579b", width=5), size=[1.5, 0.45], sort=-1,
            collider=box(1.5, 0.9, offset=[0, 0.2])),
        obj("Goat+@DRAG", -1.55, -2.35, "🐐", 1.0, sort=2, collider=DRAG),
        obj("Ladder@DRAG", -0.55, -1.75, "🪜", 1.1, sort=1, collider=box(0.7, 1.0)),
        obj("Crate@DRAG", -2.2, -3.5, "📦", 0.75, sort=1, collider=DRAG),
        # shown by the bounce: the springs, the goat flying up (it ends on the cliff top) and
        # its hearts once there
        obj("Boing", 0.45, -2.05, "💫", 0.7, sort=3, active=False),
        obj("GoatJump", 0.45, -2.0, "🐐", 1.0, sort=4, active=False),
        obj("Hearts", 1.0, 1.75, "💕", 0.7, sort=4, active=False),
        mark("WinPos", -0.9, 1.3),
        mark("WrongPos", -1.0, -1.0),
    ]
    return level_root(16, [ctl("Level_16_DragDrop", winEff="WinPos", wrongEff="WrongPos", trigger1="GoatJump",
                               trigger2="Hearts", trigger3="Boing")], kids)


if __name__ == "__main__":
    write_level(16, build())
