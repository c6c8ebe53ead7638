#!/usr/bin/env python3
"""Level 35: a farm kitchen. The goat waits by the fence, a pot hangs over the fire. The empty
pail dropped on the goat comes back full of milk; the milk on the fire boils in the pot; the
lemon squeezed into the boiled milk curdles it; the spoon dropped in brings up the stirring,
and five quick stirs (back and forth over the pot) turn it into cheese. The carrot, and any
drop that fits no step, goes back without a word."""
from worldkit import *  # noqa: F401,F403

POT = (1.15, -0.9)


def pot(name, milk, active=True, kids=(), **kw):
    """The pot over the fire with what is in it (milk's colour and look)."""
    body = obj("Body", 0, 0, pic=shape("roundRect", fill="#5c677d", bottom="#3d4556", outline="#2b2d42", width=6,
                                       corner=0.25), size=[1.5, 1.0], sort=3)
    top = obj("Milk", 0, 0.42, pic=shape("ellipse", fill=milk, outline="#3d4556", width=4), size=[1.4, 0.32], sort=4)
    return group(name, [body, top] + list(kids), x=POT[0], y=POT[1], active=active, **kw)


def stir_view():
    """The curds with the spoon in them; the stir sends the spoon round the pot once."""
    spoon = obj("Spoon", 0, 0.6, "🥄", 0.8, rot=-30, sort=6)
    curds = [obj("Curd%d" % i, x, 0.45, pic=shape("circle", fill="#fff3b0"), size=0.22, sort=5)
             for i, x in enumerate((-0.35, 0.05, 0.4))]
    stir = clip(0.4, [track("Spoon", "position", [[0, -0.35, 0.6], [0.1, 0, 0.7], [0.2, 0.35, 0.6], [0.3, 0, 0.5],
                                                  [0.4, -0.35, 0.6]]),
                      track("Spoon", "rotation", [[0, -30], [0.2, 30], [0.4, -30]])])
    view = pot("Stirring", "#fffdf0", active=False, kids=[spoon] + curds)
    view["skeleton"] = skeleton(stir_activate=stir)
    return view


def build():
    kids = [sky(ground=("#c98b52", "#a96d3a"), ground_top=-0.3),
            obj("Fence", -1.2, 0.1, pic=shape("rect", fill="#f6cf92", bottom="#e0b36e"), size=[3.4, 0.14], sort=-7),
            obj("Barn", -2.2, 1.2, "🛖", 1.0, sort=-7),
            # the goat, and the stages of the milk
            obj("Goat", -1.45, 0.6, "🐐", 1.3, sort=1, collider=box(1.3, 1.1)),
            obj("Pail emptyMilk@DRAG", -1.8, -2.0, "🪣", 0.8, sort=6, collider=box(0.85, 0.85)),
            obj("Milked@DRAG", -1.45, -0.45, "🥛", 0.8, sort=6, collider=box(0.85, 0.85), active=False),
            # the fire under the pot
            obj("Logs", POT[0], POT[1] - 0.95, pic=shape("roundRect", fill="#8d5a2b", corner=0.45), size=[1.4, 0.22],
                sort=1),
            obj("Campfire fire", POT[0], POT[1] - 0.7, "🔥", 0.9, sort=2, collider=box(1.6, 1.6, offset=[0, 0.35])),
            obj("Hanger", POT[0], POT[1] + 0.75, pic=shape("rect", fill="#2b2d42"), size=[0.06, 0.55], sort=2),
            # the empty pot; the stages below are drawn over it
            pot("EmptyPot", "#3d4556"),
            pot("Pot boildeMilk2", "#ffffff", active=False, collider=box(1.6, 1.2),
                kids=[obj("Steam", 0, 0.85, "♨️", 0.5, sort=5)]),
            pot("Curds milked2", "#fff3b0", active=False, collider=box(1.6, 1.2),
                kids=[obj("Lumps", 0, 0.45, pic=shape("ellipse", fill="#ffe066"), size=[0.9, 0.2], sort=5)]),
            stir_view(),
            # the stir spot: the finger stirs over the pot
            obj("StirSpot", POT[0], POT[1], collider=box(1.8, 1.5),
                pointer={"onSlide": [bind(".", "PointSlide", "Level_35_DragDropManyThing")], "slideDistance": 0.5,
                         "slideTime": 0.3}),
            obj("Cheese", POT[0], POT[1] + 1.05, "🧀", 1.0, sort=8, active=False),
            # on the table: the lemon, the spoon and a carrot that is no use
            obj("Table", 0, -3.2, pic=shape("roundRect", fill="#f6cf92", bottom="#e0b36e", outline="#a96d3a", width=6,
                                            corner=0.1), size=[5.2, 1.3], sort=0),
            obj("Lemon@DRAG", -0.2, -3.1, "🍋", 0.75, sort=6, collider=box(0.8, 0.8)),
            obj("Spoon@DRAG", 1.0, -3.1, "🥄", 0.75, rot=-30, sort=6, collider=box(0.8, 0.8)),
            obj("Carrot@DRAG", 2.1, -3.1, "🥕", 0.75, sort=6, collider=box(0.8, 0.8)),
            mark("WinPos", -0.2, 1.9)]
    return level_root(35, [ctl("Level_35_DragDropManyThing", goat="Goat", milked="Milked@DRAG",
                               emptyMilk="Pail emptyMilk@DRAG", boiledMilk="Pot boildeMilk2",
                               boiledMilk2="Curds milked2", fire="Campfire fire", fruit="Lemon@DRAG", cheese="Cheese",
                               animationQuaySua="Stirring", winEff="WinPos")], kids)


if __name__ == "__main__":
    write_level(35, build())
