#!/usr/bin/env python3
"""Level 11: a snowy night and a frozen camper by an empty fire place. The straw goes on the
fire place, then the stick on top; rubbing the stick fast (a quick scrub back and forth, six
strokes) sets it smoking, and three seconds later the fire burns. The stick first, or either
dropped off the fire place, goes back with the wrong mark."""
from worldkit import *  # noqa: F401,F403

PLACE = (0.0, -1.45)


def log(name, x, y, rot, active=True):
    return obj(name, x, y, pic=shape("roundRect", fill="#8d5a2b", bottom="#6b421d", outline="#4a2c12", width=4,
                                     corner=0.45), size=[1.1, 0.22], rot=rot, sort=2, active=active)


def stick(name, x, y, rot=0, active=True, **kw):
    return obj(name, x, y, pic=shape("roundRect", fill="#c98b52", bottom="#a96d3a", outline="#6b421d", width=4,
                                     corner=0.45), size=[1.5, 0.16], rot=rot, sort=6, active=active, **kw)


def fire_view():
    """The fire place as the level shows it once the straw is on: logs, straw, the stick and
    its sparks as bones, and the smoke on a track of its own."""
    bones = [log("Logs", 0, -0.05, 12), log("Logs2", 0, -0.05, -12),
             obj("Straw", 0, 0.2, "🌾", 0.85, sort=3),
             stick("Stick", 0, 0.45, rot=20, active=False),
             obj("Spark", 0.05, 0.2, "✨", 0.5, sort=7, active=False),
             obj("Smoke", 0, 0.6, "💨", 0.8, rot=90, sort=7, active=False, color="#5c677d")]
    shown = lambda stick_on, spark_on=False: [  # noqa: E731
        track("Logs", "active", [[0, 1]]), track("Straw", "active", [[0, 1]]),
        track("Stick", "active", [[0, 1 if stick_on else 0]]), track("Spark", "active", [[0, 1 if spark_on else 0]])]
    sway = track("Straw", "scale", [[0, 1], [0.5, 1.06], [1, 1]])
    anims = skeleton(
        cui_rom=clip(1, shown(False) + [sway], loop=True),
        cui_rom_gay=clip(1, shown(True) + [sway, track("Stick", "rotation", [[0, 20]])], loop=True),
        cui_rom_gay_activate=clip(0.3, shown(True, True) + [
            track("Stick", "rotation", [[0, 20], [0.15, -8], [0.3, 20]]),
            track("Stick", "position", [[0, 0, 0.45], [0.15, 0.25, 0.4], [0.3, 0, 0.45]]),
            track("Spark", "alpha", [[0, 1], [0.15, 0.3], [0.3, 1]])]),
        smoke=clip(1.2, [track("Smoke", "active", [[0, 1]]),
                         track("Smoke", "position", [[0, 0, 0.6], [1.2, 0.2, 1.6]]),
                         track("Smoke", "alpha", [[0, 0.9], [1.2, 0]])], loop=True))
    return group("FireView", bones, x=PLACE[0], y=PLACE[1], active=False, skeleton=anims)


def build():
    flakes = [(-2.3, 2.6), (-0.6, 2.9), (1.0, 2.5), (2.4, 2.8), (-1.5, 1.6), (2.0, 1.5), (0.3, 1.9)]
    kids = [sky(top="#1d2b64", bottom="#4a5fa8", ground=("#f1f5ff", "#cfd9ee"), ground_top=0.3),
            obj("Moon", 1.9, 2.1, "🌙", 0.7, sort=-7),
            obj("Tent", 1.7, 0.75, "⛺", 1.3, sort=-6),
            obj("Tree", -2.3, 0.9, "🌲", 1.2, sort=-6),
            obj("Camper", -1.55, -0.35, "🥶", 1.1, sort=1),
            # the empty fire place: a ring of stones and the cold logs on it
            obj("Stones", PLACE[0], PLACE[1] - 0.15, pic=shape("ellipse", fill="#8d99ae", bottom="#5c677d",
                                                               outline="#3d4556", width=6), size=[2.0, 0.8], sort=0),
            obj("FirePlace#GrassPos", PLACE[0], PLACE[1], collider=box(2.0, 1.2)),
            group("Wood", [log("Log1", 0, -0.05, 12), log("Log2", 0, -0.05, -12)], x=PLACE[0], y=PLACE[1]),
            # the rub spot: where the stick goes, and where the finger rubs it
            obj("StickSpot#StickPos", PLACE[0], PLACE[1] + 0.3, collider=box(2.0, 1.3),
                pointer={"onSlide": [bind(".", "SlideDetect", "Level_11_FastSlideDetect")], "slideDistance": 0.5,
                         "slideTime": 0.3}),
            fire_view(),
            group("Blaze", [log("Log1", 0, -0.05, 12), log("Log2", 0, -0.05, -12),
                            obj("Flames", 0, 0.45, "🔥", 1.6, sort=8)], x=PLACE[0], y=PLACE[1], active=False),
            obj("RubCount", PLACE[0] + 1.25, PLACE[1] + 0.9, pic=None, sort=9,
                text={"text": "", "size": 84, "color": "#e63946", "bold": True, "outline": "#ffffff",
                      "outlineWidth": 4}),
            # what the camper has brought: the straw and the stick, on the snow
            obj("Straw!Grass@DRAG", -1.6, -3.2, "🌾", 0.95, sort=6, collider=box(1.0, 1.0)),
            stick("Stick!Stick@DRAG", 1.5, -3.2, rot=10, collider=box(1.5, 0.6)),
            mark("WinPos", PLACE[0], PLACE[1] + 0.6)]
    for i, (x, y) in enumerate(flakes):
        kids.insert(1, obj("Snow%d" % (i + 1), x, y, "❄️", 0.3, sort=-7))
    return level_root(11, [ctl("Level_11_FastSlideDetect", animView="FireView", romlua="Blaze", wood="Wood",
                               text="RubCount", winEff="WinPos")], kids)


if __name__ == "__main__":
    write_level(11, build())
