#!/usr/bin/env python3
"""Level 40, the last one: a school blackboard with 100 - 2 = ? chalked on it. It really is
that easy: 98, typed into the number field and sent with OK. A wrong answer leaves a "?" in
the field."""
from worldkit import *  # noqa: F401,F403


def chalk(name, text, x, y, size=120):
    return obj(name, x, y, pic=None, sort=2, text={"text": text, "size": size, "color": "#f8f9fa", "bold": True})


def build():
    kids = [obj("Wall", 0, 0, pic=shape("rect", fill="#ffe8c2", bottom="#f6cf92"), size=[W + 0.4, H + 0.4], sort=-9),
            obj("Floor", 0, -3.6, pic=shape("rect", fill="#c98b52", bottom="#a96d3a"), size=[W + 0.4, 2.4], sort=-8),
            obj("BoardFrame", 0, 1.0, pic=shape("roundRect", fill="#8d5a2b", corner=0.06), size=[5.0, 2.9], sort=-7),
            obj("Board", 0, 1.0, pic=shape("roundRect", fill="#2f5d50", bottom="#24483e", corner=0.04),
                size=[4.7, 2.6], sort=-6),
            chalk("Sum", "100 − 2 = ?", 0, 1.15),
            obj("Chalk", 1.6, -0.25, pic=shape("roundRect", fill="#f8f9fa", corner=0.4), size=[0.45, 0.12], sort=-5),
            obj("Teacher", -1.6, -1.3, "🧑‍🏫", 1.5, sort=1),
            obj("Apple", 1.4, -1.75, "🍎", 0.6, sort=1),
            obj("Books", 2.1, -1.8, "📚", 0.7, sort=1),
            obj("Desk", 1.6, -2.35, pic=shape("roundRect", fill="#a96d3a", corner=0.1), size=[2.2, 0.5], sort=0),
            mark("WinLosePos", 0.3, -0.9),
            answer_bar("Level_40_TAPFUKINEASY")]
    return level_root(40, [ctl("Level_40_TAPFUKINEASY", input="AnswerBar/AnswerField", winLosePos="WinLosePos")],
                      kids)


if __name__ == "__main__":
    write_level(40, build())
