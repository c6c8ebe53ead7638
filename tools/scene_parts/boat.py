"""The boat screen ("BoatScr"): a little sailing boat that grows by one part for every five pieces
of wood. Seven parts, each a node of its own so that DongThuyen can switch it on and pulse it:
hull, deck, cabin, mast, sail, flag, and the finishing touches (jib, portholes, anchor, lifebuoy).
A faint outline of the finished boat stays behind them, so even an empty sea shows the goal."""
from scenekit import (GREEN, GREEN_DARK, INK, ORANGE, WHITE, bind, button, children, clip, ctl, emoji, label,
                      panel, shape, track, ui)

OFF_RIGHT = (1200, 0)

WOOD = "#9c6a3c"
WOOD_DARK = "#5c3a1a"
WOOD_LIGHT = "#c89560"
TRIANGLE_RIGHT = [[-0.5, 0.5], [-0.5, -0.5], [0.5, -0.5]]  # right angle bottom left: a sail off the mast
TRIANGLE_LEFT = [[0.5, 0.5], [0.5, -0.5], [-0.5, -0.5]]
HULL = [[-0.5, 0.5], [0.5, 0.5], [0.36, -0.5], [-0.36, -0.5]]

PARTS = ["Hull", "Deck", "Cabin", "Mast", "Sail", "Flag", "Finish"]
BOAT = "BoatScr/Card/Sea/Boat/"


def poly(name, x, y, w, h, points, fill, outline=None, width=0, **kw):
    return ui(name, x, y, w, h, image={"shape": shape("polygon", fill=fill, outline=outline, width=width,
                                                      points=points), "raycastTarget": False}, **kw)


def box(name, x, y, w, h, fill, outline=None, width=0, kind="rect", corner=0.2, **kw):
    return ui(name, x, y, w, h, image={"shape": shape(kind, fill=fill, outline=outline, width=width, corner=corner),
                                       "raycastTarget": False}, **kw)


def parts():
    """The seven parts, in building order, positioned in the Boat node. Each part's own position
    is the middle of what it draws: the flying wood lands there and the pulse grows from there."""
    hull = children(poly("Hull", 0, -150, 580, 170, HULL, WOOD, WOOD_DARK, 8),
                    box("Stripe", 0, 42, 500, 20, WOOD_LIGHT),
                    box("Keel", 0, -70, 380, 14, WOOD_DARK))
    deck = children(box("Deck", 0, -50, 620, 38, WOOD_LIGHT, WOOD_DARK, 6, kind="roundRect", corner=0.3),
                    *[box("Plank%d" % i, -180 + 120 * i, 0, 6, 30, WOOD_DARK) for i in range(4)])
    cabin = children(ui("Cabin", -120, 50, 240, 230),
                     box("Walls", 0, -30, 220, 150, "#f7e0b5", WOOD_DARK, 6, kind="roundRect", corner=0.12),
                     box("Window", -45, -20, 62, 62, "#9ee0ff", WOOD_DARK, 5, kind="circle"),
                     box("Door", 50, -50, 56, 100, WOOD, WOOD_DARK, 4, kind="roundRect", corner=0.2),
                     poly("Roof", 0, 75, 260, 80, [[0, 0.5], [0.5, -0.5], [-0.5, -0.5]], "#e4572e", "#a8321a", 5))
    mast = box("Mast", 90, 230, 26, 520, "#7a4b24", WOOD_DARK, 4)
    sail = children(poly("Sail", 205, 285, 200, 360, TRIANGLE_RIGHT, WHITE, "#b8c0cc", 5),
                    box("Seam", -35, -40, 6, 220, "#dfe5ec"))
    flag = poly("Flag", 150, 478, 96, 60, TRIANGLE_RIGHT, "#ff4d6d", "#b5213f", 4)
    finish = children(ui("Finish", 0, 120, 600, 600),
                      poly("Jib", 0, 215, 150, 270, TRIANGLE_LEFT, "#fff3c4", "#d9b44a", 5),
                      *[box("Porthole%d" % i, 40 + 90 * i, -268, 40, 40, "#9ee0ff", WOOD_DARK, 5, kind="circle")
                        for i in range(3)],
                      emoji("Anchor", "⚓", -215, -270, 84),
                      emoji("Lifebuoy", "🛟", -262, -88, 74))
    built = [hull, deck, cabin, mast, sail, flag, finish]
    for p in built:
        p["active"] = False
    return built


def ghost():
    """The finished boat's outline, faint, behind the parts."""
    faint = "#ffffff40"
    return children(ui("Ghost", 0, 0, 10, 10),
                     poly("Hull", 0, -150, 580, 170, HULL, faint, "#ffffff80", 5),
                     box("Mast", 90, 230, 26, 520, faint),
                     poly("Sail", 205, 285, 200, 360, TRIANGLE_RIGHT, faint, "#ffffff80", 5),
                     poly("Jib", 0, 335, 150, 270, TRIANGLE_LEFT, faint))


def sea():
    s = ui("Sea", 0, 190, 920, 860,
           image={"shape": shape("rect", fill="#8fd8ff", bottom="#e3f6ff", outline="#5fb3e0", width=6),
                  "raycastTarget": False})
    boat = children(ui("Boat", 0, -60, 700, 700), *parts())
    return children(s,
                    emoji("Sun", "☀️", 330, 330, 130),
                    emoji("Cloud1", "☁️", -290, 320, 120),
                    emoji("Cloud2", "☁️", 120, 360, 90),
                    emoji("Gull", "🐦", -200, 200, 60),
                    box("Water", 0, -280, 920, 300, "#2f8fd8"),
                    box("Swell", 0, -140, 920, 26, "#5fb3e0"),
                    ghost_at(ghost()),
                    boat,
                    box("WaterFront", 0, -330, 920, 200, "#2f8fd8cc"),
                    *[box("Crest%d" % i, -360 + 180 * i, -265, 110, 12, "#d9f1ff", kind="roundRect", corner=0.5)
                      for i in range(5)],
                    emoji("Fish", "🐟", -300, -370, 70),
                    emoji("Fish2", "🐠", 280, -340, 60))


def ghost_at(g):
    g["anchored"] = [0, -60]
    return g


def wood_pile():
    """The five pieces in hand, shown over the boat as they turn into the new part: they rise a
    unit (DongThuyen's tween) while "5woodFadeOut" fades them and lets them swell a little."""
    spots = [(-110, -40), (0, -40), (110, -40), (-55, 40), (55, 40)]
    logs = [emoji("Log%d" % i, "🪵", x, y, 120) for i, (x, y) in enumerate(spots)]
    fade = clip(1.0, [track("", "scale", [[0, 1], [1.0, 1.25]])] +
                [track("Log%d" % i, "alpha", [[0, 1], [0.3, 1], [1.0, 0]]) for i in range(5)])
    pile = ui("WoodPile", 0, 0, 360, 200, active=False,
              animator={"states": [{"name": "5woodFadeOut", "layer": 0, "clip": fade}],
                        "defaults": ["", "", "", ""]})
    return children(pile, *logs)


def build():
    # Over everything but the popups, with a backdrop of its own: neither the home screen's idea
    # card nor the in-game top bar shows through or takes taps while the boat is on screen.
    scr = ui("BoatScr", *OFF_RIGHT, 1080, 1920, sortOrder=250, active=False,
             image={"shape": shape("rect", fill="#7fd3ff", bottom="#d9f4ff")})
    scr["controllers"] = [ctl("DongThuyen",
                              particleStar="templates/star_burst.json",
                              woodList=[BOAT + p for p in PARTS],
                              wood="BoatScr/Card/Counter/Wood",
                              nextLevel="BoatScr/Card/NextBtn",
                              woodRemove="BoatScr/WoodPile",
                              woodText="BoatScr/Card/Counter/Count",
                              woodpos="BoatScr/WoodPos")]
    counter = children(ui("Counter", 0, -380, 520, 150,
                          image={"shape": shape(fill=WHITE, outline="#f2c14e", width=6, corner=0.45),
                                 "raycastTarget": False}),
                       emoji("Wood", "🪵", -120, 0, 120),
                       label("Count", "0", 20, 0, 140, 130, size=100, color=ORANGE, outline=WHITE),
                       label("OfFive", "/ 5", 130, -8, 130, 100, size=60, color=INK))
    card = children(panel("Card", 0, 30, 1000, 1600),
                    button("BackBtn", -410, 715, 130, 120, icon="⬅️", fill=GREEN, edge=GREEN_DARK,
                           on=[bind("HomeScr", "FixShipToHOme")]),
                    label("Title", "My boat", 40, 715, 600, 120, size=80, color=ORANGE, outline=WHITE),
                    sea(),
                    counter,
                    label("Caption", "Every new level you solve gives a piece of wood. Five pieces build the "
                          "next part of the boat!", 0, -545, 860, 140, size=40, wrap=860, bold=False),
                    button("NextBtn", 0, -700, 480, 140, text="NEXT", icon="➡️", size=70, active=False,
                           on=[bind("WinScr", "NextLevelBtn", "Win", 1)]))
    return children(scr, card, ui("WoodPos", 0, 40, 10, 10), wood_pile())
