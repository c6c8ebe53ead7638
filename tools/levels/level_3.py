#!/usr/bin/env python3
"""Level 3: the monkey only eats bananas, and the only banana hides behind a cloud, its tip
peeking out. A press on the cloud picks up the banana (the cloud has no collider) and the held
banana draws above everything. The picnic food on the blanket are decoys that snap back."""
import picture_kit as pk

DRAG = {"box": [0.8, 0.8]}


def build():
    pic = pk.node("Picture", children=[
        pk.sky(ground=("#8fd694", "#4caf50"), ground_top=-1.6),
        pk.emoji("Sun", "☀️", 1.9, 2.3, 1.1, order=-5),
        pk.emoji("Palm", "🌴", -1.5, -0.2, 3.2, order=-4),
        pk.emoji("Monkey@DropWinPos", "🐒", -1.0, -1.4, 1.7, order=0, collider={"box": [1.5, 1.5]}),
        pk.emoji("Hearts", "💕", -0.4, -0.3, 0.8, order=4, active=False),
        # the banana sits behind the cloud, only its tip shows at the cloud's right edge
        pk.emoji("Banana@DRAG_DragMeToWin", "🍌", 1.05, 1.55, 0.8, order=1, collider={"box": [0.7, 0.7]}),
        pk.emoji("Cloud", "☁️", 0.45, 1.5, 1.9, order=3),
        pk.shape("Blanket", "roundRect", 0.6, -3.5, 4.0, 1.4, "#ff6b8b", order=-3, outline="#ffffff", width=6,
                 corner=0.15),
        pk.emoji("Fish@DRAG", "🐟", -0.7, -3.45, 0.8, order=2, collider=DRAG),
        pk.emoji("Cheese@DRAG", "🧀", 0.3, -3.45, 0.8, order=2, collider=DRAG),
        pk.emoji("Carrot@DRAG", "🥕", 1.3, -3.45, 0.8, order=2, collider=DRAG),
        pk.emoji("Pizza@DRAG", "🍕", 2.2, -3.45, 0.7, order=2, collider=DRAG),
    ])
    marks = [pk.node("WrongPos", -1.0, -0.9), pk.node("WinPos", -1.0, -1.2)]
    # The popup freeze of this level keys on "Level_3_" in the controller node's name.
    ctl = pk.node("Level_3_DragDrop", controllers=[{"class": "LevelDragDrop", "fields": {
        "isDragToWin": True, "wrongEff": "WrongPos", "winEff": "WinPos",
        "winDisplay": ["Picture/Hearts"], "winUndisplay": []}}])
    return pk.level_root(3, [pic] + marks + [ctl])


if __name__ == "__main__":
    pk.write_level(3, build())
