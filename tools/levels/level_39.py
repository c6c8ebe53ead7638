#!/usr/bin/env python3
"""Level 39: a gorilla stands guard in the jungle, beating its chest. A coconut hangs in the
palm. Thrown at its chest or head the coconut just bounces back; dropped on the gorilla's
left or right side it knocks it over to that side, and the level is won."""
from worldkit import *  # noqa: F401,F403


def build():
    kids = [
        sky(top="#a8e6cf", bottom="#dcedc1", ground=("#6a994e", "#386641"), ground_top=-2.2),
        obj("Palm", -1.9, -0.4, "🌴", 3.0, sort=-5),
        obj("Bush", 2.2, -2.1, "🌿", 1.1, sort=-4),
        obj("Coconut@DRAG", -1.55, 0.7, "🥥", 0.6, sort=6, collider=box(0.65, 0.65)),
        obj("Banana@DRAG", 2.1, -3.4, "🍌", 0.6, sort=6, collider=box(0.6, 0.6)),
        obj("GorillaLive", 0.55, -1.3, "🦍", 2.3, sort=2),
        # the chest and head: a drop there comes back
        obj("Chest", 0.55, -1.2, collider=box(1.2, 2.2)),
        obj("Side@DROPLEFT", -0.35, -1.5, collider=box(0.6, 1.6)),
        obj("Side@DROPRIGHT", 1.45, -1.5, collider=box(0.6, 1.6)),
        # knocked over to the side it was hit on, seeing stars
        children(obj("GorillaDownLeft", 0.1, -2.3, "🦍", 2.0, sort=2, rot=80, active=False),
                 obj("DizzyLeft", -0.6, 0.5, "💫", 0.7, sort=3)),
        children(obj("GorillaDownRight", 1.0, -2.3, "🦍", 2.0, sort=2, rot=-80, active=False),
                 obj("DizzyRight", 0.6, 0.5, "💫", 0.7, sort=3)),
        mark("WinPos", 0.55, -0.8),
        group("Gorilla", [], controllers=[ctl("Level_39_KillGorrila", monkeyLive="GorillaLive",
                                              monkeyDieRight="GorillaDownRight", monkeyDieLeft="GorillaDownLeft",
                                              winEff="WinPos")]),
    ]
    return level_root(39, [], kids)


if __name__ == "__main__":
    write_level(39, build())
