#!/usr/bin/env python3
"""Level 1: a cat asleep on its cushion. Three quick taps on the cat wake it up; the alarm
clock, the yarn and the fish are there to be tapped in vain."""
from worldkit import *  # noqa: F401,F403

CAT = "SleepyCat_TapMeToWin"


def tappable(name, x, y, glyph, size, hit):
    """A picture with a button that reports the tap to the level, naming itself."""
    return obj(name, x, y, glyph, size, collider=box(*hit),
               button={"onClick": [bind(".", "Btn", "LevelSelect", {"node": name})]})


def build():
    kids = [
        obj("Wall", 0, 1.75, pic=shape("rect", fill="#ffe9c7", bottom="#ffd9a0"), size=[5.8, 6.5]),
        obj("Floor", 0, -3.25, pic=shape("rect", fill="#c98b52", bottom="#a96d3a"), size=[5.8, 3.5]),
        obj("Skirting", 0, -1.5, pic=shape("rect", fill="#8c5a2b"), size=[5.8, 0.12]),
        obj("Window", 1.3, 1.2, pic=shape("roundRect", fill="#9fdcff", bottom="#e3f6ff", outline="#ffffff",
                                          width=10, corner=0.08), size=[2.0, 1.8]),
        obj("WindowBarV", 1.3, 1.2, pic=shape("rect", fill="#ffffff"), size=[0.08, 1.8]),
        obj("WindowBarH", 1.3, 1.2, pic=shape("rect", fill="#ffffff"), size=[2.0, 0.08]),
        obj("Sun", 1.75, 1.65, "🌞", 0.7),
        obj("Shelf", -1.6, 0.1, pic=shape("roundRect", fill="#a96d3a", corner=0.3), size=[1.9, 0.16]),
        tappable("AlarmClock", -1.9, 0.6, "⏰", 0.85, (0.85, 0.85)),
        obj("Plant", -1.15, 0.55, "🪴", 0.75),
        obj("Rug", 0, -2.9, pic=shape("ellipse", fill="#8e7dff", bottom="#6b5bd6"), size=[4.2, 1.3]),
        obj("Cushion", 0, -2.45, pic=shape("ellipse", fill="#ff8fab", bottom="#e0607e", outline="#c94b6a", width=4),
            size=[3.0, 0.9]),
        tappable(CAT, 0, -1.75, "🐈", 2.0, (2.0, 1.6)),
        obj("Zzz", 0.95, -0.55, "💤", 0.9),
        obj("AwakeCat", 0, -1.75, "😸", 1.8, active=False),
        obj("Surprise", 0.95, -0.6, "❗", 0.8, active=False),
        tappable("Yarn", 1.85, -3.55, "🧶", 0.85, (0.85, 0.85)),
        tappable("FishPlate", -1.85, -3.55, "🐟", 0.85, (0.9, 0.6)),
        mark("WinPos", 0, -1.5),
    ]
    return level_root(1, [ctl("LevelSelect", displayWinGo=["AwakeCat", "Surprise"],
                              unDisplayWinGo=[CAT, "Zzz"], winPos="WinPos")], kids)


if __name__ == "__main__":
    write_level(1, build())
