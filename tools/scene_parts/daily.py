"""The daily bonus screen ("DailyScr"): a week of day cells, one reward of ideas a day.

Every cell is a button named "Day<N>" (the controller reads the day from the digits) with
    child 0  "Reward": the reward, on a patch of the cell's colour;
    child 1  "Today":  the golden frame of today's cell (offered or taken);
and below them a "Taken" check that the reward patch covers: when Daily hides child 0 of the
cell taken today, the check shows through. Past days of the week get a "Done" stamp drawn over
the cell. Upcoming days keep the look given here."""
from scenekit import INK, ORANGE, PINK, WHITE, bind, button, children, ctl, emoji, label, panel, shape, ui

OFF_DOWN = (0, -2100)
REWARDS = [1, 1, 2, 1, 2, 2, 3]
CELL = "#fde9c4"
CELL_EDGE = "#e8b45c"
# (x, y, w, h) in the card; the seventh day is the big one
SPOTS = [(-330, 200, 200, 260), (-110, 200, 200, 260), (110, 200, 200, 260), (330, 200, 200, 260),
         (-330, -110, 200, 260), (-110, -110, 200, 260), (220, -110, 420, 260)]
SCREEN_ORDER = 210  # the screen's own draw-order group; the cells' layers sit just above it


def cell(day, reward, x, y, w, h):
    c = ui("Day%d" % day, x, y, w, h,
           image={"shape": shape(fill=CELL, outline=CELL_EDGE, width=6, corner=0.14)},
           button={"interactable": False, "onClick": [bind("DailyScr", "GetDailyBonus", "Daily", reward)]})
    size = 76 if reward == 1 else 62
    bulbs = [emoji("Idea%d" % i, "💡", (i - (reward - 1) / 2) * (size - 6), 25, size) for i in range(reward)]
    patch = children(ui("Reward", 0, -20, w - 24, 170, sortOrder=SCREEN_ORDER + 2,
                        image={"shape": shape(fill=CELL, corner=0.1), "raycastTarget": False}),
                     *bulbs,
                     label("Amount", "+%d" % reward, 0, -50, w - 30, 70, size=52, color=ORANGE, outline=WHITE))
    today = children(ui("Today", 0, 0, w + 26, h + 26, active=False, sortOrder=SCREEN_ORDER + 3,
                        image={"shape": shape(fill="#00000000", outline="#ffb703", width=14, corner=0.16),
                               "raycastTarget": False}),
                     label("Ribbon", "TODAY", 0, -(h / 2) - 4, 170, 52, size=36, color=WHITE, outline="#e07b00",
                           image={"shape": shape(fill="#ffb703", corner=0.45), "raycastTarget": False}))
    return children(c, patch, today,
                    label("Title", "Day %d" % day, 0, h / 2 - 38, w, 60, size=42, color=INK,
                          sortOrder=SCREEN_ORDER + 2),
                    emoji("Taken", "✅", 0, -20, 120, sortOrder=SCREEN_ORDER + 1))


def done_mark(day, x, y, w, h):
    """A past day: the reward is gone, a check in its place."""
    return children(ui("Done%d" % day, x, y - 20, w - 24, 170, active=False, sortOrder=SCREEN_ORDER + 4,
                       image={"shape": shape(fill="#eadcc0", corner=0.1), "raycastTarget": False}),
                    emoji("Check", "✅", 0, 0, 110))


def build():
    scr = ui("DailyScr", *OFF_DOWN, 1080, 1920, sortOrder=SCREEN_ORDER)
    scr["controllers"] = [ctl("Daily", canvas=".",
                              DailyBonus=["DailyScr/Card/Day%d" % d for d in range(1, 8)],
                              bongDen="templates/bulb.json", bongDenPos="IdeaPanel/Card/Count",
                              doneMarks=["DailyScr/Card/Done%d" % d for d in range(1, 8)])]
    card = children(panel("Card", 0, -170, 960, 1240),
                    emoji("Icon", "🎁", 0, 520, 150),
                    label("Title", "Daily bonus", 0, 390, 800, 110, size=80, color=ORANGE, outline=WHITE),
                    *[cell(d + 1, REWARDS[d], *SPOTS[d]) for d in range(7)],
                    *[done_mark(d + 1, *SPOTS[d]) for d in range(7)],
                    label("Info", "Come back every day for free ideas. Tap today's gift to take it!",
                          0, -330, 860, 130, size=42, wrap=860, bold=False),
                    button("CloseBtn", 0, -500, 420, 130, text="Close", icon="✖️", fill=PINK, edge="#e04a6d", size=60,
                           on=[bind("DailyScr", "Back", "Daily")]))
    return children(scr, card)
