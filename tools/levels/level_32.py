#!/usr/bin/env python3
"""Level 32: a grey morning on the farm. The sun is only a speck behind the clouds, so the boy,
the rooster and the dog sleep on. Pulling the clouds aside changes nothing (they stay wherever
they are dropped); pinching the sun much bigger, to scale 130, wakes everybody at once and
brightens the sky."""
from worldkit import *  # noqa: F401,F403

SUN_SIZE = 0.02   # the sun's picture is tiny: its scale is what the level measures
SUN_START = 30    # 0.6 units across at the start; 130 makes it 2.6


def sleeper(name, x, y, glyph, size, zz=True):
    kids = [obj("Face", 0, 0, glyph, size)]
    if zz:
        kids.append(obj("Zzz", size * 0.5, size * 0.55, "💤", size * 0.5))
    return group(name, kids, x=x, y=y)


def build():
    sun = obj("Sun", 1.3, 1.5, "🌞", SUN_SIZE, scale=[SUN_START, SUN_START],
              collider=circle(SUN_SIZE * 0.6), pinch={"min": 10, "max": 160}, sort=-5)
    kids = [
        sky("#8aa6c1", "#c9d6e3", ground=("#7cb45a", "#4f8a36"), ground_top=-1.4),
        obj("Hill", -1.6, -1.4, pic=shape("ellipse", fill="#8fc46a", bottom="#6aa04a"), size=[4.6, 1.6], sort=-7),
        sun,
        # the grey veil of a sunless morning, lifted when everybody wakes
        obj("Gloom", 0, 0, pic=shape("rect", fill="#1d2a4a55"), size=[W + 0.4, H + 0.4], sort=-4),
        obj("House", -1.25, -0.55, "🏠", 2.1, sort=-3),
        sleeper("BoySleeping", -1.25, -0.35, "😴", 0.55),
        group("BoyAwake", [obj("Face", 0, 0, "😃", 0.55)], x=-1.25, y=-0.35, active=False),
        sleeper("RoosterSleeping", 1.5, -1.75, "🐓", 1.0),
        group("RoosterAwake", [obj("Bird", 0, 0, "🐓", 1.0), obj("Crow", -0.55, 0.6, "🎶", 0.5)],
              x=1.5, y=-1.75, active=False),
        sleeper("DogSleeping", -0.3, -2.75, "🐕", 1.0),
        group("DogAwake", [obj("Dog", 0, 0, "🐶", 0.9), obj("Bark", 0.6, 0.5, "❗", 0.4)],
              x=-0.3, y=-2.75, active=False),
        obj("Fence", 1.6, -2.6, pic=shape("rect", fill="#c98b52", bottom="#8c5a2b"), size=[2.4, 0.1], sort=-3),
        obj("Tree", -2.2, 0.4, "🌳", 1.4, sort=-3),
        # the clouds drag anywhere and stay where they are dropped
        obj("Cloud1@DRAG", 0.35, 1.5, "☁️", 1.3, sort=2, collider=box(1.2, 0.8)),
        obj("Cloud2@DRAG", 2.05, 0.95, "☁️", 1.0, sort=2, collider=box(0.95, 0.65)),
        obj("Cloud3@DRAG", -1.2, 2.1, "☁️", 1.1, sort=2, collider=box(1.0, 0.7)),
        mark("WinPos", 0, 0.2),
    ]
    return level_root(32, [
        ctl("Level_32_CheckZoom", Sun="Sun", winEff="WinPos",
            inactive=["Gloom", "BoySleeping", "RoosterSleeping", "DogSleeping"],
            active=["BoyAwake", "RoosterAwake", "DogAwake"]),
        ctl("Level_32_DragDropAllFalseZoom", winEff="WinPos"),
    ], kids)


if __name__ == "__main__":
    write_level(32, build())
