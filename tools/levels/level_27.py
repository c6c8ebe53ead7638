#!/usr/bin/env python3
"""Level 27: a fight in the ring. The ninja's health bar is nearly empty, the ogre's full: ten
punches only wear the ogre down, and the eleventh is the ogre's turn - the ninja goes down and
the fight starts again. The trick: drag one health bar onto the other to swap them, then a
single punch knocks the ogre out."""
from worldkit import *  # noqa: F401,F403

LEFT, RIGHT, BAR_Y = -1.3, 1.3, 2.25
BAR_LEN = 1.9


def health_bar(name, x, fill, length):
    """A bar the player can pick up: its frame, and the fill that is its health. The fill is
    turned a quarter so that its sprite's height is the bar's length. It draws above the held
    sort order (10), which the dragged bar keeps after the swap."""
    frame = shape("roundRect", fill="#2b2d42", outline="#ffffff", width=6, corner=0.4)
    return obj(name, x, BAR_Y, pic=frame, size=[BAR_LEN + 0.2, 0.42], sort=4, collider=box(BAR_LEN + 0.2, 0.6),
               children=[obj("Fill", 0, 0, pic=shape("roundRect", fill=fill, corner=0.4), size=[0.26, length], rot=90,
                             sort=12)])


def fighter():
    bones = [obj("Body", 0, 0, "🥷", 1.6, sort=3),
             obj("Fist", 0.6, 0.1, "👊", 0.6, rot=-90, sort=4),
             obj("Pow", 2.55, 0.35, "💥", 0.9, sort=6, active=False),
             obj("Hit", 2.2, 0.2, "🤛", 0.8, sort=6, active=False),
             obj("Dizzy", 0, 0.9, "💫", 0.6, sort=6, active=False)]
    anims = skeleton(
        anim_1=clip(0.35, [track("Fist", "position", [[0, 0.6, 0.1], [0.15, 2.1, 0.3], [0.35, 0.6, 0.1]]),
                           track("Pow", "active", [[0, 0], [0.12, 1], [0.3, 0]]),
                           track("Body", "rotation", [[0, 0], [0.15, -8], [0.35, 0]])]),
        anim_2=clip(0.8, [track("Hit", "active", [[0, 1], [0.35, 0]]),
                          track("Hit", "position", [[0, 2.2, 0.2], [0.3, 0.5, 0.2]]),
                          track("Fist", "active", [[0, 0]]),
                          track("Body", "rotation", [[0, 0], [0.3, 0], [0.8, 80]]),
                          track("Body", "position", [[0, 0, 0], [0.3, 0, 0], [0.8, -0.3, -0.5]]),
                          track("Dizzy", "active", [[0, 0], [0.5, 1]])]))
    return group("Fighter", bones, x=-1.3, y=-1.1, skeleton=anims)


def build():
    hud = group("HPBars", [
        obj("NinjaIcon", LEFT - 0.3, BAR_Y + 0.5, "🥷", 0.45, sort=4),
        obj("OgreIcon", RIGHT + 0.3, BAR_Y + 0.5, "👹", 0.45, sort=4),
        # where each bar lies: the other one dropped here swaps them
        obj("NinjaSpot@DROP1", LEFT, BAR_Y, collider=box(BAR_LEN + 0.3, 0.8)),
        obj("OgreSpot@DROP2", RIGHT, BAR_Y, collider=box(BAR_LEN + 0.3, 0.8)),
        health_bar("NinjaHP@DRAG1", LEFT, "#e63946", BAR_LEN * 0.15),
        health_bar("OgreHP@DRAG2", RIGHT, "#2ec4b6", BAR_LEN),
    ])
    kids = [sky(top="#ffb4a2", bottom="#ffd6a5", ground=("#e9c46a", "#d4a84b"), ground_top=-0.4),
            obj("Crowd", 0, 0.9, pic=None, sort=-7, text={"text": "👏 👏 👏 👏 👏", "size": 70}),
            obj("Ropes", 0, 0.1, pic=shape("rect", fill="#e63946"), size=[W + 0.4, 0.08], sort=-6),
            obj("Ropes2", 0, -0.25, pic=shape("rect", fill="#ffffff"), size=[W + 0.4, 0.08], sort=-6),
            obj("Ogre", 1.45, -0.85, "👹", 2.0, sort=2),
            fighter(),
            hud,
            # the two places the bars are put when they swap
            mark("NinjaPlace", RIGHT, BAR_Y), mark("OgrePlace", LEFT, BAR_Y),
            obj("Boom", 0, 0, audio={"clip": "woodhit", "playOnEnable": True}, active=False),
            mark("KoPos", 0.1, 1.25), mark("WrongPos", -1.3, -0.3),
            children(ui("PunchBar", 0, -660, 10, 10),
                     button("PunchBtn", 0, 0, 620, 190, text="PUNCH", icon="👊", size=84, fill="#e63946",
                            edge="#9d0208", on=[bind(".", "Tap1", "Level_27_HPExchange")]))]
    return level_root(27, [ctl("Level_27_HPExchange", hp1="HPBars/NinjaHP@DRAG1", hp2="HPBars/OgreHP@DRAG2",
                               pos1="NinjaPlace", pos2="OgrePlace", animView="Fighter",
                               enemyHPbar="HPBars/OgreHP@DRAG2/Fill", hpbar="HPBars", sound="Boom", winEff="KoPos",
                               wrongpos="WrongPos")], kids)


if __name__ == "__main__":
    write_level(27, build())
