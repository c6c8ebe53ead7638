#!/usr/bin/env python3
"""Level 3: the monkey only eats bananas, and the only banana hides behind a cloud, its tip
peeking out. A press on the cloud picks up the banana (the cloud has no collider) and the held
banana draws above everything. The picnic food on the blanket are decoys that snap back."""
from worldkit import *  # noqa: F401,F403

DRAG = box(0.8, 0.8)


def build():
    pic = group("Picture", [
        sky(ground=("#8fd694", "#4caf50"), ground_top=-1.6),
        obj("Sun", 1.9, 2.3, "☀️", 1.1, sort=-5),
        obj("Palm", -1.5, -0.2, "🌴", 3.2, sort=-4),
        obj("Monkey@DropWinPos", -1.0, -1.4, "🐒", 1.7, sort=0, collider=box(1.5, 1.5)),
        obj("Hearts", -0.4, -0.3, "💕", 0.8, sort=4, active=False),
        # the banana sits behind the cloud, only its tip shows at the cloud's right edge
        obj("Banana@DRAG_DragMeToWin", 1.05, 1.55, "🍌", 0.8, sort=1, collider=box(0.7, 0.7)),
        obj("Cloud", 0.45, 1.5, "☁️", 1.9, sort=3),
        obj("Blanket", 0.6, -3.25, pic=shape("roundRect", fill="#ff6b8b", outline="#ffffff", width=6, corner=0.15),
            size=[3.9, 1.3], sort=-3),
        obj("Fish@DRAG", -0.65, -3.2, "🐟", 0.8, sort=2, collider=DRAG),
        obj("Cheese@DRAG", 0.25, -3.2, "🧀", 0.8, sort=2, collider=DRAG),
        obj("Carrot@DRAG", 1.15, -3.2, "🥕", 0.8, sort=2, collider=DRAG),
        obj("Pizza@DRAG", 2.0, -3.2, "🍕", 0.7, sort=2, collider=DRAG),
    ])
    marks = [mark("WrongPos", -1.0, -0.9), mark("WinPos", -1.0, -1.2)]
    # While the pause or skip screen is open the drag freezes where it is.
    drag = group("Level_3_DragDrop", [], controllers=[ctl(
        "LevelDragDrop", isDragToWin=True, wrongEff="WrongPos", winEff="WinPos", winDisplay=["Picture/Hearts"],
        winUndisplay=[], freezeWhilePopupOpen=True)])
    return level_root(3, [], [pic] + marks + [drag])


if __name__ == "__main__":
    write_level(3, build())
