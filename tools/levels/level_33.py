#!/usr/bin/env python3
"""Level 33: a hungry rat at the foot of a garden, five numbered signs on the paths before it.
Paths 0, 3 and 4 lead to the pond and to the corn: pressing one sends the rat there, which is
a loss, and the level starts again. Sign 2 only wobbles; sign 1 slides aside and shows the
cheese it hid. The cheese dragged onto the rat wins."""
from worldkit import *  # noqa: F401,F403

RAT = (0.0, -3.1)
# way points of the three losing paths
WAY = {1: (-1.0, -2.3), 2: (-1.85, -0.6), 3: (-1.85, 1.15), 4: (1.55, 1.05), 5: (0.95, -2.2), 6: (2.05, -0.9),
       7: (1.95, 0.95)}
# where each sign sits, and where it slides to when pressed (posList, by its digit)
SIGNS = {0: (-1.45, -1.35), 1: (0.0, 0.35), 2: (-0.55, 1.3), 3: (2.05, -1.75), 4: (0.75, -0.9)}
SLIDES = {0: (-2.3, -1.9), 1: (-0.95, 0.05), 2: (-0.55, 1.3), 3: (2.35, -2.6), 4: (0.15, -1.35)}
PATHS = [[RAT, WAY[1], WAY[2], WAY[3]], [RAT, WAY[4]], [RAT, WAY[5], WAY[6], WAY[7]], [RAT, SIGNS[1]],
         [SIGNS[1], SIGNS[2]]]


def dots(path, name):
    """A dotted trail along a polyline."""
    out = []
    for (x0, y0), (x1, y1) in zip(path, path[1:]):
        n = max(2, int(((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5 / 0.28))
        for k in range(n):
            t = k / n
            out.append(obj("%s_%d" % (name, len(out)), x0 + (x1 - x0) * t, y0 + (y1 - y0) * t,
                           pic=shape("circle", fill="#d9b27c"), size=0.13, sort=-6))
    return out


def sign(d):
    x, y = SIGNS[d]
    wobble = clip(0.6, [track("", "rotation", [[0, 0], [0.15, 18], [0.3, -18], [0.45, 10], [0.6, 0]])])
    extra = {"animation": {"clip": wobble}} if d == 2 else {}
    return obj(str(d), x, y, pic=shape("circle", fill="#fff8e7", outline="#8c5a2b", width=6), size=0.7, sort=4,
               collider=circle(0.35), text={"text": str(d), "size": 60, "color": "#2b2d42", "bold": True},
               button={"onClick": [bind("RatPaths", "Unlock", "Level_33_DragDropWin", {"node": "Signs/%d" % d})]},
               **extra)


def build():
    trails = []
    for i, p in enumerate(PATHS):
        trails += dots(p, "Trail%d" % i)
    kids = [
        sky(top="#bde7a6", bottom="#8fd694"),
        group("Trails", trails),
        obj("Water", -1.85, 1.75, "💧", 0.9, sort=-4),
        obj("Pond", -1.85, 1.55, pic=shape("ellipse", fill="#4fb3ff", bottom="#1f78c8"), size=[1.6, 0.8], sort=-5),
        obj("Corn", 1.75, 1.45, "🌽", 1.0, sort=-4),
        obj("Cheese@DRAG", SIGNS[1][0], SIGNS[1][1], "🧀", 0.6, sort=2, collider=box(0.6, 0.6)),
        group("Signs", [sign(d) for d in range(5)]),
        obj("Rat@DROP", RAT[0], RAT[1], "🐀", 1.0, sort=5, collider=box(1.0, 0.8)),
        obj("Flower1", 2.3, -3.3, "🌼", 0.5, sort=-4),
        obj("Flower2", -2.3, -3.4, "🌷", 0.5, sort=-4),
        mark("WinPos", RAT[0], RAT[1] + 0.2),
        mark("LossMark1", -1.85, 1.5),
        mark("LossMark2", 1.75, 1.3),
        group("PosRat", [mark("posRat%d" % k, *WAY[k]) for k in range(1, 8)]),
        group("PosList", [mark("Slide%d" % d, *SLIDES[d]) for d in range(5)]),
        group("RatPaths", [], controllers=[ctl(
            "Level_33_DragDropWin", winEff="WinPos", rat="Rat@DROP",
            **{"posRat%d" % k: "PosRat/posRat%d" % k for k in range(1, 8)},
            posWrong1="LossMark1", posWrong2="LossMark2", water="Water", corn="Corn",
            posList=["PosList/Slide%d" % d for d in range(5)])]),
    ]
    return level_root(33, [], kids)


if __name__ == "__main__":
    write_level(33, build())
