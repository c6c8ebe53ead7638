#!/usr/bin/env python3
"""Level 5: seven treasures for the seven slots of the bar at the bottom. Four lie in the
park, one hides under the bush (tap the bush), one in the chest (tap the chest), and the
crying boy has the last one: tap the candy, drag it to him, and he brings out a key. The
key's slot is slot 4; collecting it uses up the candy."""
from worldkit import *  # noqa: F401,F403

SLOTS_Y = -3.75  # the bar sits just above the advert banner
SLOT_X = [-2.4 + 0.8 * i for i in range(7)]
TAP = box(0.65, 0.65)


def treasure(slot, label, glyph, x, y, size=0.6, **kw):
    # The slot is the second character of the name.
    return obj("T%d@TAPTOCOLLECT_%s" % (slot, label), x, y, glyph, size, sort=3, collider=TAP, **kw)


def build():
    park = group("Picture", [
        sky(ground=("#a5e37a", "#58b947"), ground_top=0.4),
        obj("SunDeco", 0.9, 2.5, "🌤️", 1.0, sort=-5),
        obj("Pond", 1.2, -1.0, pic=shape("ellipse", fill="#4fc3f7", outline="#0288d1", width=6), size=[2.2, 0.9],
            sort=-6),
        obj("Tree", -1.8, 0.9, "🌳", 2.2, sort=-4),
        obj("Rock", 1.9, 0.7, "🪨", 0.9, sort=-2),
        treasure(0, "Gem", "💎", 1.95, 1.05, 0.45),
        treasure(1, "Coin", "🪙", 1.6, -1.05, 0.45),
        # caught in the tree top
        treasure(2, "Crown", "👑", -1.5, 1.45, 0.5),
        treasure(3, "Ring", "💍", -0.3, -2.75, 0.45),
        # the bush hides the trophy
        obj("Bush@TRIGGER1", -2.0, -1.6, "🌿", 1.2, sort=4, collider=box(1.1, 1.0)),
        treasure(5, "Trophy", "🏆", -2.0, -1.7, 0.55, active=False),
        # the chest hides the pearl
        obj("Chest@TRIGGER2", 0.2, 1.2, "🧰", 0.9, sort=2, collider=box(0.9, 0.8)),
        group("OpenChest", [
            obj("EmptyChest", 0.2, 1.2, "🧰", 0.9, sort=1),
            obj("Shine", -0.25, 1.75, "✨", 0.45, sort=2),
            treasure(6, "Pearl", "🦪", 0.2, 1.8, 0.5),
        ], active=False),
        # the crying boy trades his key for the candy
        obj("Boy@DROPTRIGGER", 1.5, -2.4, "😭", 1.1, sort=2, collider=box(1.0, 1.0)),
        obj("Candy@@KEO", -0.9, -2.0, "🍬", 0.6, sort=5, collider=box(0.6, 0.6)),
        group("Stage2", [
            obj("HappyBoy", 1.5, -2.4, "😄", 1.1, sort=2),
            treasure(4, "Key", "🔑", 0.7, -2.7, 0.5),
        ], active=False),
    ])
    bar = group("Bar", [
        obj("Frame", 0, 0, pic=shape("roundRect", fill="#fff8e7", outline="#f2c14e", width=6, corner=0.3),
            size=[5.5, 0.75], sort=10)]
        + [obj("Slot%d" % i, x, 0, "❔", 0.5, sort=11) for i, x in enumerate(SLOT_X)], y=SLOTS_Y)
    marks = [mark("WinPos", 0, -1.0), mark("BoyPos", 1.5, -2.2)]
    controller = group("Controller", [], controllers=[
        ctl("Level_TapGetItemToInventory", spriteGotItem={"emoji": "⭐"},
            Inventory=["Bar/Slot%d" % i for i in range(7)], keo="Picture/Candy@@KEO", winPos="WinPos", level=5,
            TRIGGER1="Picture/T5@TAPTOCOLLECT_Trophy", TRIGGER2="Picture/OpenChest",
            particle="templates/inventory_sparkle.json"),
        ctl("LevelDragDrop_Lv5", canDragDrop=False, trigger1="Picture/Stage2", winEff="BoyPos",
            dropTriggers=True),
    ])
    return level_root(5, [], [park, bar] + marks + [controller])


if __name__ == "__main__":
    write_level(5, build())
