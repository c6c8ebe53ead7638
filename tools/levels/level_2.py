#!/usr/bin/env python3
"""Level 2: a nursery at bedtime. The baby has to go into the cot; the teddy and the bottle
can be picked up too, but dropping them anywhere is wrong."""
from worldkit import *  # noqa: F401,F403

BABY = "Baby@DRAG_DragMeToWin"


def draggable(name, x, y, glyph, size):
    return obj(name, x, y, glyph, size, sort=2, collider=box(size * 0.8, size * 0.8))


def build():
    kids = [
        obj("Wall", 0, 1.75, pic=shape("rect", fill="#cfe7ff", bottom="#b4d6f7"), size=[5.8, 6.5]),
        obj("Floor", 0, -3.25, pic=shape("rect", fill="#f2d2a9", bottom="#e0b884"), size=[5.8, 3.5]),
        obj("Skirting", 0, -1.5, pic=shape("rect", fill="#ffffff"), size=[5.8, 0.12]),
        obj("Window", -1.4, 1.4, pic=shape("roundRect", fill="#1d2b64", bottom="#3d4f99", outline="#ffffff",
                                           width=10, corner=0.08), size=[1.9, 1.7]),
        obj("Moon", -1.7, 1.75, "🌙", 0.6),
        obj("Star1", -0.9, 1.0, "✨", 0.35),
        obj("Star2", -1.05, 1.85, "⭐", 0.25),
        obj("Frame", 1.45, 1.5, pic=shape("roundRect", fill="#fff4d6", outline="#e0a96d", width=8, corner=0.1),
            size=[1.2, 1.0]),
        obj("FrameDuck", 1.45, 1.5, "🦆", 0.6),
        # the cot: its mattress is where the baby has to go
        obj("Bed@DropWinPos", 0.9, -1.4, "🛏️", 2.6, collider=box(2.4, 1.4)),
        obj("SleepingBaby", 0.3, -1.78, "😴", 0.62, active=False),
        obj("Zzz", 0.95, -1.05, "💤", 0.55, active=False),
        obj("Toybox", -1.9, -2.2, pic=shape("roundRect", fill="#ff9f1c", bottom="#e07b00", outline="#b35f00",
                                            width=5, corner=0.15), size=[1.3, 0.9]),
        obj("Blocks", -1.9, -1.5, "🧩", 0.6),
        obj("Rug", 0, -3.4, pic=shape("ellipse", fill="#ffb3c6", bottom="#ff8fab"), size=[4.6, 1.4]),
        draggable("Teddy@DRAG", -1.6, -3.4, "🧸", 1.0),
        draggable(BABY, 0.1, -3.2, "👶", 1.2),
        draggable("Bottle@DRAG", 1.7, -3.5, "🍼", 0.8),
        mark("WrongPos", 0, -1.0),
        mark("WinPos", 0.8, -1.2),
    ]
    return level_root(2, [ctl("LevelDragDrop", isDragToWin=True, wrongEff="WrongPos", winEff="WinPos",
                              winDisplay=["SleepingBaby", "Zzz"], winUndisplay=[BABY])], kids)


if __name__ == "__main__":
    write_level(2, build())
