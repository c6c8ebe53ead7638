#!/usr/bin/env python3
"""Level 12: party time, and the soda bottle on the table is still closed. There is no
opener in sight: one hard shake of the phone (the bottle with it) pops the cap."""
from worldkit import *  # noqa: F401,F403

GLASS = dict(fill="#3fb06a", bottom="#21784a", outline="#1a5c39", width=5)


def bottle_body(name, active=True, extra=()):
    """The green bottle standing on the table: body, shoulder, neck and label."""
    return group(name, [
        obj("Body", 0, -1.25, pic=shape("roundRect", corner=0.3, **GLASS), size=[1.25, 2.3]),
        obj("Shoulder", 0, 0.05, pic=shape("ellipse", **GLASS), size=[1.25, 0.9]),
        obj("Neck", 0, 0.65, pic=shape("roundRect", corner=0.3, **GLASS), size=[0.5, 1.1]),
        obj("Label", 0, -1.2, pic=shape("roundRect", fill="#ffd23f", outline="#e07b00", width=4, corner=0.25),
            size=[1.3, 0.85]),
        obj("LabelStar", 0, -1.2, "🍋", 0.55),
        obj("Shine", -0.35, -0.9, pic=shape("roundRect", fill="#ffffff55", corner=0.5), size=[0.14, 1.3]),
    ] + list(extra), y=-0.2, active=active)


def build():
    kids = [
        sky("#ffe29a", "#fff4d6"),
        obj("Wall", 0, 0.6, pic=shape("rect", fill="#ffeec2", bottom="#ffd98f"), size=[5.8, 6.0], sort=-7),
        obj("Bunting", 0, 2.55, pic=shape("polygon", fill="#ff6b8b",
                                          points=[[-0.5, 0.5], [0.5, 0.5], [0.35, 0.0], [0.2, 0.5], [0.05, 0.0],
                                                  [-0.1, 0.5], [-0.25, 0.0], [-0.4, 0.5]]), size=[5.4, 0.6]),
        obj("Balloon1", -2.1, 1.6, "🎈", 1.0),
        obj("Balloon2", 2.15, 1.8, "🎈", 0.85, rot=-10),
        obj("Boy", -1.85, -0.3, "🥳", 1.1),
        obj("Girl", 1.95, -0.2, "😋", 1.0),
        obj("Table", 0, -2.85, pic=shape("roundRect", fill="#c98b52", bottom="#8c5a2b", outline="#6b421d", width=5,
                                         corner=0.15), size=[5.4, 0.45]),
        obj("TableFront", 0, -3.8, pic=shape("rect", fill="#a86c38", bottom="#7a4a22"), size=[5.0, 1.5]),
        obj("Cup1", -1.9, -2.2, "🥤", 0.8),
        obj("Cake", 1.85, -2.15, "🎂", 0.95),
        bottle_body("SodaClosed", extra=[
            obj("Cap", 0, 1.3, pic=shape("roundRect", fill="#e63946", bottom="#a4161a", outline="#7a0f12", width=4,
                                         corner=0.25), size=[0.64, 0.32])]),
        bottle_body("SodaOpen", active=False, extra=[
            obj("Foam", 0, 1.55, "🫧", 0.9),
            obj("Spray", -0.55, 1.95, "💦", 0.8, rot=20),
            obj("Spray2", 0.6, 2.0, "💦", 0.7, rot=-30),
            obj("FlyingCap", 0.95, 2.55, pic=shape("roundRect", fill="#e63946", bottom="#a4161a", outline="#7a0f12",
                                                  width=4, corner=0.25), size=[0.64, 0.32], rot=35),
            obj("Party", -1.1, 2.6, "🎉", 0.8)]),
        mark("WinPos", 0, 0.9),
    ]
    return level_root(12, [ctl("Level_12_Shake", winEff="WinPos", bottle="SodaClosed", bottleOpen="SodaOpen")], kids)


if __name__ == "__main__":
    write_level(12, build())
