#!/usr/bin/env python3
"""Level 18: three turtles lie on their backs on the beach, legs in the air. A tap only makes a
turtle wriggle off to another free spot on the sand. Laying the phone face down turns them all
over; then two taps on turtles win. The little phone on the towel shows how the phone is held."""
from worldkit import *  # noqa: F401,F403

SPOTS = [(-1.6, -0.6), (1.4, -1.0), (-0.6, -2.6), (1.5, -3.0), (0.2, 0.6)]
TURTLES = [(1, 0), (2, 1), (3, 2)]  # turtle number, the spot it starts on


def turtle(n, spot):
    x, y = SPOTS[spot]
    name = "Turtle%d" % n
    kids = [
        obj("Shadow", 0, -0.35, pic=shape("ellipse", fill="#00000022"), size=[1.1, 0.3]),
        # belly up, legs in the air, dizzy
        group("OnBack", [obj("Shell", 0, 0, "🐢", 1.1, rot=180, sort=2),
                         obj("Belly", 0.05, 0.05, pic=shape("ellipse", fill="#e9d8a6", outline="#b5a06a", width=3),
                             size=[0.5, 0.36], sort=3),
                         obj("Dizzy", 0.45, 0.45, "💫", 0.35, sort=3)]),
        obj("OnFeet", 0, 0, "🐢", 1.1, sort=2, active=False),
        # set straight again when a turtle on its feet is tapped
        group("Straight", []),
    ]
    spots = ["Spots/Spot%d" % (i + 1) for i in range(len(SPOTS))]
    return group(name, kids, x=x, y=y, collider=box(1.0, 0.8), body={},
                 button={"onClick": [bind(name, "Move", "Level_18_Turtle")]},
                 controllers=[ctl("Level_18_Turtle", Level18flip="Beach", pointCollider=spots)])


def build():
    spots = [obj("Spot%d" % (i + 1), x, y, collider=circle(0.3, trigger=True),
                 controllers=[ctl("Level_18_MoveAvoidCollider")]) for i, (x, y) in enumerate(SPOTS)]
    kids = [
        sky("#9fe3ff", "#dff6ff", ground=("#f7e2a8", "#e9c46a"), ground_top=1.2),
        obj("Sea", 0, 1.55, pic=shape("rect", fill="#3fa7d6", bottom="#2b8cbe"), size=[W + 0.4, 0.8], sort=-7),
        obj("Wave", -1.2, 1.3, "🌊", 0.6, sort=-6),
        obj("Sun", 2.0, 2.6, "☀️", 0.8, sort=-7),
        obj("Palm", -2.2, 1.9, "🌴", 1.4, sort=-5),
        obj("Shell", 2.2, -1.9, "🐚", 0.45, sort=-4),
        obj("Crab", -2.1, -3.6, "🦀", 0.6, sort=-4),
        obj("Towel", 1.95, 0.55, pic=shape("roundRect", fill="#ff6b8b", outline="#e04a6d", width=3, corner=0.2),
            size=[1.2, 0.75], rot=-8, sort=-4),
        obj("Phone", 1.95, 0.6, "📱", 0.5, rot=-8, sort=-3),
        obj("OrientationText", 1.75, 0.0, text={"text": "Portrait", "size": 30, "color": "#6b421d", "bold": True},
            sort=-3),
        group("Spots", spots),
    ] + [turtle(n, s) for n, s in TURTLES] + [mark("WinPos", 0, -1.0)]
    flip = ctl("Level_18_FlipDevice", text="OrientationText", vPos="WinPos",
               TurtleList=["Turtle%d" % n for n, _ in TURTLES])
    return level_root(18, [], [group("Beach", [], controllers=[flip])] + kids)


if __name__ == "__main__":
    write_level(18, build())
