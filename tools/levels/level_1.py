#!/usr/bin/env python3
"""Level 1: a cat asleep on its cushion. Three quick taps on the cat wake it up; the alarm
clock, the yarn and the fish are there to be tapped in vain."""
from worldkit import *  # noqa: F401,F403

CAT = "SleepyCat_TapMeToWin"


def tappable(name, x, y, glyph, size, hit):
    """A picture with a button that reports the tap to the level, naming itself."""
    return obj(name, x, y, glyph, size, collider=box(*hit),
               button={"onClick": [bind(".", "Btn", "LevelSelect", {"node": name})]})


FUR = dict(fill="#f6b26b", bottom="#e08a3c", outline="#9a5420", width=4)
INKY = "#4a2a14"


def sleeping_cat(x, y):
    """A ginger cat curled up asleep: body, tail round the front, head on its paws, ears and
    closed eyes. The whole cat is one tappable node, reported to the level by name."""
    def part(name, px, py, kind, size, sort=1, **kw):
        return obj(name, px, py, pic=shape(kind, **kw), size=size, sort=sort)

    def line(name, px, py, size, points, width, color=INKY, sort=3):
        return obj(name, px, py, pic=shape("line", fill=color, outline=color, width=width, points=points),
                   size=size, sort=sort)

    kids = [
        part("Body", 0.2, -0.15, "ellipse", [1.9, 1.05], **FUR),
        line("Tail", 0.05, -0.55, [1.9, 0.5], [[0.45, 0.45], [0.5, 0.0], [0.3, -0.35], [-0.1, -0.45], [-0.45, -0.3]],
             18, color="#e08a3c", sort=2),
        part("Paws", -0.55, -0.5, "ellipse", [0.75, 0.3], sort=2, **FUR),
        part("EarL", -1.0, 0.42, "polygon", [0.36, 0.4], sort=2, fill="#f6b26b", outline="#9a5420", width=4,
             points=[[-0.5, -0.5], [-0.2, 0.5], [0.5, -0.3]]),
        part("EarR", -0.42, 0.45, "polygon", [0.36, 0.4], sort=2, fill="#f6b26b", outline="#9a5420", width=4,
             points=[[-0.5, -0.3], [0.2, 0.5], [0.5, -0.5]]),
        part("Head", -0.7, 0.05, "circle", [0.85, 0.8], sort=3, **FUR),
        line("EyeL", -0.88, 0.08, [0.2, 0.09], [[-0.5, 0.5], [-0.2, -0.4], [0.2, -0.4], [0.5, 0.5]], 5, sort=4),
        line("EyeR", -0.52, 0.08, [0.2, 0.09], [[-0.5, 0.5], [-0.2, -0.4], [0.2, -0.4], [0.5, 0.5]], 5, sort=4),
        part("Nose", -0.7, -0.06, "ellipse", [0.1, 0.07], sort=4, fill="#ff7b9c"),
        line("Mouth", -0.7, -0.13, [0.16, 0.06], [[-0.5, 0.3], [0.0, -0.4], [0.5, 0.3]], 3, sort=4),
    ]
    return group(CAT, kids, x, y, collider=box(2.2, 1.5),
                 button={"onClick": [bind(".", "Btn", "LevelSelect", {"node": CAT})]})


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
        sleeping_cat(0, -1.85),
        obj("Zzz", 0.75, -0.75, "💤", 0.9),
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
