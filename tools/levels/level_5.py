#!/usr/bin/env python3
"""Level 5: seven treasures for the seven slots of the bar at the bottom. Four lie in the
park, one hides under the bush (tap the bush), one in the chest (tap the chest), and the
crying boy has the last one: tap the candy, drag it to him, and he brings out a key. The
key's slot is slot 4; collecting it uses up the candy."""
import picture_kit as pk

SLOTS_Y = -4.15
SLOT_X = [-2.4 + 0.8 * i for i in range(7)]
TAP = {"box": [0.65, 0.65]}


def treasure(slot, label, glyph, x, y, size=0.6, **kw):
    # The slot is the second character of the name.
    return pk.emoji("T%d@TAPTOCOLLECT_%s" % (slot, label), glyph, x, y, size, order=3, collider=TAP, **kw)


def build():
    park = pk.node("Picture", children=[
        pk.sky(ground=("#a5e37a", "#58b947"), ground_top=0.4),
        pk.emoji("SunDeco", "🌤️", -1.9, 2.4, 1.0, order=-5),
        pk.shape("Pond", "ellipse", 1.2, -1.0, 2.2, 0.9, "#4fc3f7", order=-6, outline="#0288d1", width=6),
        pk.emoji("Tree", "🌳", -1.8, 0.9, 2.2, order=-4),
        pk.emoji("Rock", "🪨", 1.9, 0.7, 0.9, order=-2),
        treasure(0, "Gem", "💎", 1.95, 1.05, 0.45),
        treasure(1, "Coin", "🪙", 1.6, -1.05, 0.45),
        treasure(2, "Crown", "👑", -1.75, 2.55, 0.5),
        treasure(3, "Ring", "💍", -0.2, -3.1, 0.45),
        # the bush hides the trophy
        pk.emoji("Bush@TRIGGER1", "🌿", -2.0, -1.6, 1.2, order=4, collider={"box": [1.1, 1.0]}),
        treasure(5, "Trophy", "🏆", -2.0, -1.7, 0.55, active=False),
        # the chest hides the pearl
        pk.emoji("Chest@TRIGGER2", "🧰", 0.2, 1.2, 0.9, order=2, collider={"box": [0.9, 0.8]}),
        pk.node("OpenChest", active=False, children=[
            pk.emoji("EmptyChest", "🧰", 0.2, 1.2, 0.9, order=1),
            pk.emoji("Shine", "✨", -0.25, 1.75, 0.45, order=2),
            treasure(6, "Pearl", "🦪", 0.2, 1.8, 0.5),
        ]),
        # the crying boy trades his key for the candy
        pk.emoji("Boy@DROPTRIGGER", "😭", 1.5, -2.6, 1.1, order=2, collider={"box": [1.0, 1.0]}),
        pk.emoji("Candy@@KEO", "🍬", -0.9, -2.0, 0.6, order=5, collider={"box": [0.6, 0.6]}),
        pk.node("Stage2", active=False, children=[
            pk.emoji("HappyBoy", "😄", 1.5, -2.6, 1.1, order=2),
            treasure(4, "Key", "🔑", 0.75, -2.9, 0.5),
        ]),
    ])
    bar = pk.node("Bar", 0, SLOTS_Y, children=[
        pk.shape("Frame", "roundRect", 0, 0, 5.5, 0.8, "#fff8e7", order=10, outline="#f2c14e", width=6, corner=0.3)]
        + [pk.emoji("Slot%d" % i, "❔", x, 0, 0.5, order=11) for i, x in enumerate(SLOT_X)])
    marks = [pk.node("WinPos", 0, -1.0), pk.node("BoyPos", 1.5, -2.4)]
    ctl = pk.node("Controller", controllers=[
        {"class": "Level_TapGetItemToInventory", "fields": {
            "spriteGotItem": {"emoji": "⭐"}, "Inventory": ["Bar/Slot%d" % i for i in range(7)],
            "keo": "Picture/Candy@@KEO", "winPos": "WinPos", "level": 5,
            "TRIGGER1": "Picture/T5@TAPTOCOLLECT_Trophy", "TRIGGER2": "Picture/OpenChest",
            "particle": "templates/inventory_sparkle.json"}},
        {"class": "LevelDragDrop_Lv5", "fields": {
            "canDragDrop": False, "trigger1": "Picture/Stage2", "winEff": "BoyPos", "level": 5}},
    ])
    return pk.level_root(5, [park, bar] + marks + [ctl])


if __name__ == "__main__":
    pk.write_level(5, build())
