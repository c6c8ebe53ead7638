#!/usr/bin/env python3
"""Level 13: a girl melts under a hot sun and thinks of what would cool her down. Six word
cards lie on the sand; exactly the three cool things (ICE CREAM, POOL, FAN) dropped into her
thought box win. A warm word left in the box holds the win back; words are never sent back,
they stay where they are dropped."""
from worldkit import *  # noqa: F401,F403

CARD = dict(fill="#fff8e7", outline="#f2c14e", width=5, corner=0.3)
RIGHT = [("ICE CREAM", -1.5, -2.4), ("POOL", 1.75, -3.5), ("FAN", 0.05, -3.5)]
WRONG = [("SOUP", 1.8, -2.4), ("SCARF", -1.65, -3.5), ("FIRE", 0.4, -2.4)]


def word(text, x, y):
    w = 0.45 + 0.19 * len(text)
    return obj("Word_%s@DRAG" % text.replace(" ", ""), x, y, pic=shape("roundRect", **CARD), size=[w, 0.62],
               sort=5, collider=box(w, 0.62), text={"text": text, "size": 46, "color": "#2b2d42", "bold": True})


def build():
    pic = group("Picture", [
        sky(top="#ffb347", bottom="#ffe29a", ground=("#f4d58d", "#e2b866"), ground_top=-1.75),
        obj("Sun", 2.05, 2.45, "☀️", 1.4, sort=-5),
        obj("Cactus", -2.35, -1.2, "🌵", 1.0, sort=-4),
        obj("Girl", -1.55, -0.9, "👧", 1.4, sort=0),
        obj("Sweat", -0.85, -0.45, "💦", 0.5, sort=1),
        # bubbles rise from her head to the box, so that it reads as her thought
        obj("Bubble1", -1.2, -0.15, pic=shape("circle", fill="#ffffff", outline="#b8c0cc", width=4), size=0.22),
        obj("Bubble2", -0.95, 0.2, pic=shape("circle", fill="#ffffff", outline="#b8c0cc", width=4), size=0.32),
    ])
    box_node = obj("ThinkBox", 0.4, 1.35, pic=shape("roundRect", fill="#ffffff", outline="#b8c0cc", width=6,
                                                   corner=0.45), size=[4.2, 2.1], sort=-1, collider=box(3.9, 1.8))
    words = [word(*w) for w in RIGHT + WRONG]
    marks = [mark("WinPos", 0.4, 1.35)]
    ctl_node = group("WordBox", [], controllers=[ctl(
        "Level_13_DragDrop", Point=["Word_SOUP@DRAG", "Word_SCARF@DRAG", "Word_FIRE@DRAG"],
        wordZInList=["Word_ICECREAM@DRAG", "Word_POOL@DRAG", "Word_FAN@DRAG"], thinkBox="ThinkBox",
        winEff="WinPos")])
    return level_root(13, [], [pic, box_node] + words + marks + [ctl_node])


if __name__ == "__main__":
    write_level(13, build())
