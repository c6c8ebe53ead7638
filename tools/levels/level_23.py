#!/usr/bin/env python3
"""Level 23: a bird flies back and forth over a tree with an empty nest on it. Every tap on
the picture makes it stop and flap for a second; the third tap lets its egg go. Let go over
the nest (between the two marks at the nest's rims) the egg lands in it and wins; anywhere
else it falls to the grass and breaks. The trick a player finds: tap once over the nest, and
tap twice more while the bird hangs there."""
from worldkit import *  # noqa: F401,F403

NEST_X, NEST_Y = 0.9, -1.05
BIRD_Y = 1.9
RIM = 0.32  # half the range over the nest in which a let-go egg lands in it
TOP = 3.1   # the tap area ends under the question line


def build():
    area_h = TOP - BANNER_TOP
    tap_area = obj("TapArea", 0, BANNER_TOP + area_h / 2, collider=box(W, area_h),
                   button={"onClick": [bind(".", "PlayerFire", "Level_23_TapBird")]})
    bird = group("Bird", [
        # the emoji looks left; the bird is drawn looking right and mirrored when it turns back
        obj("Fly", 0, 0, "🐦", 1.1, scale=[-1, 1]),
        # the pose of a tap: tilted back, flapping, for a second
        group("Flap", [obj("Pose", 0, 0, "🐦", 1.15, rot=-18, scale=[-1, 1]),
                        obj("Puff", -0.55, 0.35, "💨", 0.45)], active=False),
        obj("Egg", 0.05, -0.5, "🥚", 0.45, active=False, sort=2),
    ], x=-2.0, y=BIRD_Y, controllers=[ctl("Level_23_BirdMove", level23=".")])
    sky_layer = group("Air", [bird])
    kids = [
        sky(ground=("#8fd16a", "#5fa83a"), ground_top=-2.9),
        obj("Sun", -1.9, 2.7, "☀️", 0.9, sort=-7),
        obj("Cloud", 1.6, 2.6, "☁️", 0.9, sort=-7),
        obj("Tree", NEST_X, -2.35, "🌳", 3.0, sort=-5),
        obj("Nest", NEST_X, NEST_Y, "🪹", 0.85, sort=1),
        obj("EggInNest", NEST_X, NEST_Y + 0.12, "🥚", 0.4, sort=0, active=False),
        obj("Flowers", -1.9, -3.4, "🌼", 0.5),
        obj("Flowers2", 2.2, -3.6, "🌷", 0.5),
        mark("RimRight", NEST_X + RIM, NEST_Y + 0.3),
        mark("RimLeft", NEST_X - RIM, NEST_Y + 0.3),
        mark("NestHeight", NEST_X, NEST_Y + 0.08),
        mark("GroundHeight", 0, -3.6),
        mark("WinPos", NEST_X, NEST_Y + 0.6),
        tap_area,
        sky_layer,
    ]
    c = ctl("Level_23_TapBird", bird="Air/Bird", egg="Air/Bird/Egg", eggPos="NestHeight", eggPos2="GroundHeight",
            brokenEggPos1="RimRight", brokenEggPos2="RimLeft", brokenEgg="EggInNest",
            brokenEggSprite={"shape": shape("ellipse", fill="#ffd23f", outline=WHITE, width=14)}, winPos="WinPos")
    return level_root(23, [c], kids)


if __name__ == "__main__":
    write_level(23, build())
