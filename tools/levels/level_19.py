#!/usr/bin/env python3
"""Level 19: four birds peck at the seed field; a boy below holds a slingshot. Press on the
boy, aim with the finger and let go: the stone flies where the band points. A stone that
hits a bird brings it down, the others fly off and the level starts again; the trick is to
shoot the question line itself, through the gap between the birds. Touching a bird sends the
other three flying off. A stone that hits nothing comes back to the slingshot."""
from worldkit import *  # noqa: F401,F403

PIVOT = (0.0, -2.35)
BIRDS = [(-1.9, 0.7, "🐦"), (-0.75, 0.55, "🐤"), (0.55, 0.7, "🐦"), (1.85, 0.55, "🐤")]


def bird(k, x, y, glyph):
    # "@BIRD" for the stone, "#Bird<k>" for a touch
    return obj("Bird%d#Bird%d@BIRD" % (k, k), x, y, glyph, 0.75, sort=3, collider=circle(0.32))


def build():
    stone = obj("Stone", 0.62, 0, "🪨", 0.3, rot=90, sort=6, active=False,
                collider=circle(0.12, trigger=True), body={"type": "kinematic"},
                controllers=[ctl("Level_19_UpdateRock", winEff="WinPos",
                                 birdList=["Bird%d#Bird%d@BIRD" % (k, k) for k in range(4)], shooter="Shooter")])
    sling = obj("Sling", PIVOT[0], PIVOT[1], rot=90, children=[
        obj("Band", 0.3, 0, pic=shape("roundRect", fill="#8d5a2b", outline="#5d3a1a", width=4, corner=0.5),
            size=[0.6, 0.12], sort=5),
        stone,
    ])
    kids = [
        sky(ground=("#a5d86b", "#6fae3f"), ground_top=1.2),
        obj("Sun", 1.9, 2.6, "☀️", 0.8, sort=-7),
        *[obj("Seed%d" % i, -2.2 + i * 0.62, 0.15 + (i % 2) * 0.2, "🌱", 0.45, sort=1) for i in range(8)],
        *[bird(k, x, y, g) for k, (x, y, g) in enumerate(BIRDS)],
        obj("Fork", PIVOT[0], PIVOT[1] - 0.3, pic=shape("roundRect", fill="#6d4c41", corner=0.4), size=[0.14, 0.6],
            sort=4),
        sling,
        obj("Boy@PLAYER", 0, -3.3, "🧒", 1.1, sort=2, collider=circle(0.5, offset=[0, 0.15])),
        obj("Peek", -0.7, -2.7, "👀", 0.45, sort=6, active=False),
        obj("Sleepy", 1.2, 1.3, "💤", 0.5, sort=6, active=False),
        # the question line's place: moved to its height when the level starts
        obj("QuestionLine@TEXT", 0, 3.4, collider=box(W - 0.3, 0.9)),
        mark("WinPos", 0, 2.2),
        group("Shooter", [], controllers=[ctl("Level_19_ShootBird", player="Sling", pivot="Sling", stone="Sling/Stone",
                                              textFire="QuestionLine@TEXT", winEff="WinPos")]),
    ]
    c = ctl("Level_19_DragDropAllFalse", BirdList=["Bird%d#Bird%d@BIRD" % (k, k) for k in range(4)],
            stone="Sling/Stone", focus="Peek", pause="Sleepy")
    return level_root(19, [c], kids)


if __name__ == "__main__":
    write_level(19, build())
