#!/usr/bin/env python3
"""Level 37: a farm with twenty cows in the meadow and twelve chickens by the coop. How many
legs? 12 x 2 + 20 x 4 = 104, typed into the number field under the picture and sent with OK.
A wrong answer stays in the field to be corrected."""
from worldkit import *  # noqa: F401,F403


def build():
    kids = [sky(ground=("#8fd46b", "#5fae45"), ground_top=1.2),
            obj("Barn", -1.75, 2.0, "🛖", 1.3, sort=-7),
            obj("Fence", 1.2, 1.45, pic=shape("rect", fill="#c98b52", bottom="#a96d3a"), size=[3.2, 0.12], sort=-7),
            obj("Sun", 2.1, 2.7, "☀️", 0.8, sort=-7),
            mark("WinLosePos", 0, -0.3)]
    # twenty cows in four rows of five
    for i in range(20):
        r, k = divmod(i, 5)
        kids.append(obj("Cow%d" % (i + 1), -2.1 + k * 1.05 + (0.25 if r % 2 else 0), 0.75 - r * 0.68, "🐄", 0.72,
                        sort=r))
    # twelve chickens in two rows by the coop
    for i in range(12):
        r, k = divmod(i, 6)
        kids.append(obj("Chicken%d" % (i + 1), -2.2 + k * 0.85 + (0.4 if r else 0), -1.95 - r * 0.5, "🐔", 0.48,
                        sort=5 + r))
    kids.append(answer_bar("Level_37_CheckInputField"))
    return level_root(37, [ctl("Level_37_CheckInputField", input="AnswerBar/AnswerField", winLosePos="WinLosePos")],
                      kids)


if __name__ == "__main__":
    write_level(37, build())
