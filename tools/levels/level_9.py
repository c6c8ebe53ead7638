#!/usr/bin/env python3
"""Level 9: a balloon slips away from a girl in the park. Keeping a finger on it for two
seconds catches it; a tap, or letting go too soon, does nothing."""
from worldkit import *  # noqa: F401,F403

BALLOON = "Balloon@HOLD"


def build():
    bob = clip(2.0, [track("", "position", [[0, 0.5, 1.2], [1.0, 0.5, 1.35], [2.0, 0.5, 1.2]])], loop=True)
    kids = [
        obj("Sky", 0, 1.5, pic=shape("rect", fill="#7fd3ff", bottom="#d9f4ff"), size=[5.8, 7.0]),
        obj("Sun", -1.9, 2.5, "☀️", 0.9),
        obj("Cloud1", 1.4, 2.6, "☁️", 1.1),
        obj("Cloud2", -0.6, 0.4, "☁️", 0.8),
        obj("Bird", 1.9, 0.1, "🐦", 0.6),
        obj("Grass", 0, -3.3, pic=shape("rect", fill="#8fd16a", bottom="#5fa83a"), size=[5.8, 3.4]),
        obj("Tree", -1.9, -1.1, "🌳", 1.9),
        obj("BenchLegL", 1.05, -2.55, pic=shape("rect", fill="#8c5a2b"), size=[0.12, 0.5]),
        obj("BenchLegR", 2.15, -2.55, pic=shape("rect", fill="#8c5a2b"), size=[0.12, 0.5]),
        obj("Bench", 1.6, -2.3, pic=shape("roundRect", fill="#c98b52", outline="#8c5a2b", width=4, corner=0.2),
            size=[1.5, 0.25]),
        obj("Flowers", 1.9, -3.9, "🌷", 0.6),
        obj("Girl", -0.4, -2.6, "👧", 1.4),
        obj("Hand", 0.1, -1.8, "✋", 0.45),
        children(panel("OhNo", 205, -350, 250, 105, fill="#ffffff", edge="#b8c0cc", corner=0.4),
                 label("Text", "Oh no!", 0, 0, 240, 100, size=44)),
        obj(BALLOON, 0.5, 1.2, "🎈", 1.5, collider=circle(0.6, offset=[0, 0.15]),
            animation={"clip": bob, "playOnEnable": True},
            pointer={"onDown": [bind(".", "Hold", "LevelHold_Lv9"), bind(".", "Begin", "HoldGauge")],
                     "onUp": [bind(".", "ReleaseHold", "LevelHold_Lv9"), bind(".", "End", "HoldGauge")]}),
        # the hold's bar over the balloon: it fills while the finger stays on
        group("Gauge", [
            obj("Track", 0, 0, pic=shape("roundRect", fill="#ffffff", outline="#2b2d42", width=5, corner=0.5),
                size=[1.9, 0.3], sort=3),
            obj("Fill", 0, 0, pic=shape("roundRect", fill="#2ec4b6", corner=0.5), size=[1.78, 0.18], sort=4),
            obj("Clock", -1.2, 0, "⏳", 0.45, sort=4)], x=0.65, y=2.45),
        mark("WinPos", 0.5, 1.3),
    ]
    return level_root(9, [ctl("LevelHold_Lv9", winEff="WinPos", winUndisplay=["OhNo"]),
                          ctl("HoldGauge", gauge="Gauge", fill="Gauge/Fill")], kids)


if __name__ == "__main__":
    write_level(9, build())
