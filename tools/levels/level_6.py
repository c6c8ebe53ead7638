#!/usr/bin/env python3
"""Level 6: the sun keeps the baby awake. The moon dropped over the sun makes an eclipse (the
black circle) and night falls; the sunglasses, the umbrella and the teddy are decoys."""
import picture_kit as pk

DRAG = {"box": [0.85, 0.85]}


def build():
    pic = pk.node("Picture", children=[
        pk.sky(top="#4fc3f7", bottom="#fff3c4"),
        pk.shape("Wall", "rect", 0, -3.3, 6.0, 3.0, "#ffe0b2", order=-7, bottom="#ffcc80"),
        pk.emoji("Sun@DropWinPos", "☀️", 0.4, 1.9, 1.7, order=-2, collider={"circle": 0.65}),
        pk.emoji("Moon@DRAG_DragMeToWin", "🌙", -2.1, 2.6, 0.6, order=2, collider={"box": [0.6, 0.6]}),
        pk.emoji("Crib", "🛏️", 0, -2.9, 2.4, order=-1),
        pk.emoji("Baby", "😫", -0.35, -2.45, 0.8, order=0),
        pk.emoji("Sunglasses@DRAG", "🕶️", -1.8, -0.6, 0.8, order=2, collider=DRAG),
        pk.emoji("Umbrella@DRAG", "☂️", 1.9, -0.4, 0.9, order=2, collider=DRAG),
        pk.emoji("Teddy@DRAG", "🧸", 1.9, -2.2, 0.8, order=2, collider=DRAG),
        # night: the eclipse disc over the sun, a dark sky, the baby asleep
        pk.node("Eclipse", active=False, children=[
            pk.shape("Night", "rect", 0, 0, 6.0, 10.4, "#0b1038cc", order=5),
            pk.shape("Disc", "circle", 0.4, 1.9, 1.25, 1.25, "#000000", order=6, outline="#ffd23f", width=10),
            pk.emoji("Sleeping", "😴", -0.35, -2.45, 0.8, order=7),
            pk.emoji("Zzz", "💤", 0.4, -1.7, 0.7, order=7),
            pk.emoji("Star1", "✨", -1.9, 2.4, 0.5, order=7),
            pk.emoji("Star2", "⭐", 2.1, 0.9, 0.4, order=7),
        ]),
    ])
    marks = [pk.node("WinPos", 0.4, 1.9)]
    ctl = pk.node("DragDrop", controllers=[{"class": "LevelDragDrop_Lv6", "fields": {
        "winEff": "WinPos", "blackCircle": "Picture/Eclipse"}}])
    return pk.level_root(6, [pic] + marks + [ctl])


if __name__ == "__main__":
    pk.write_level(6, build())
