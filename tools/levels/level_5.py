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


WOOD = dict(fill="#b8743a", bottom="#7a4520", outline="#4a2a14", width=4)
GOLD = dict(fill="#ffd54f", bottom="#f2a900", outline="#a86f00", width=3)


def chest(name, x, y, opened, **kw):
    """A wooden treasure chest with gold bands and a lock; opened, its lid stands up behind and
    gold glows inside."""
    def part(part_name, px, py, kind, size, sort, **shape_kw):
        return obj(part_name, px, py, pic=shape(kind, **shape_kw), size=size, sort=sort)

    body = [part("Body", 0, -0.15, "roundRect", [1.0, 0.5], 2, corner=0.12, **WOOD),
            part("BandL", -0.3, -0.15, "rect", [0.1, 0.5], 3, **GOLD),
            part("BandR", 0.3, -0.15, "rect", [0.1, 0.5], 3, **GOLD)]
    if opened:
        # the lid thrown back: its inside faces the player, gold-rimmed, above the open box
        kids = [part("Lid", 0, 0.45, "polygon", [1.16, 0.62], 1, fill="#c98b52", bottom="#7a4520", outline="#f2a900",
                     width=7, points=[[-0.43, -0.5], [-0.5, 0.5], [0.5, 0.5], [0.43, -0.5]]),
                part("Hollow", 0, 0.1, "ellipse", [0.98, 0.24], 1, fill="#3a2010"),
                part("Gold", 0, 0.14, "ellipse", [0.84, 0.2], 2, fill="#fff3b0", bottom="#ffb300", outline="#a86f00",
                     width=2)] + body
    else:
        kids = body + [part("Lid", 0, 0.2, "roundRect", [1.0, 0.42], 2, corner=0.45, **WOOD),
                       part("LidBandL", -0.3, 0.2, "rect", [0.1, 0.4], 3, **GOLD),
                       part("LidBandR", 0.3, 0.2, "rect", [0.1, 0.4], 3, **GOLD)]
    kids += [part("Lock", 0, -0.02, "roundRect", [0.2, 0.24], 4, corner=0.25, **GOLD),
             part("Hasp", 0, -0.04, "ellipse", [0.05, 0.09], 4, fill="#4a2a14")]
    return group(name, kids, x, y, **kw)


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
        chest("Chest@TRIGGER2", 0.2, 1.2, False, collider=box(1.0, 0.85)),
        group("OpenChest", [
            chest("EmptyChest", 0.2, 1.2, True),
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
