"""The back key's quit popup: the key watcher, the dark backdrop and the popup card. The card is
drawn at 1/1.3 of its shown size: the open animation pops it up to a scale of 1.3."""
from scenekit import (GREEN, GREEN_DARK, INK, PINK, WHITE, backdrop, bind, button, children, ctl, emoji, label,
                      panel)

ORDER = 650  # above every screen, popup and the transition mask


def build():
    watcher = {"name": "BackKey", "controllers": [ctl("BackKeyHandle", quitGO="QuitPopup", root=".",
                                                       pauseTransparentBG="QuitBG")]}
    popup = panel("QuitPopup", 0, 0, 640, 520, active=False, sortOrder=ORDER + 1, scale=0.0)
    popup["controllers"] = [ctl("QuitPopup", bgTrans="QuitBG")]
    children(popup,
             emoji("Wave", "👋", 0, 150, 150),
             label("Question", "Quit the game?", 0, 30, 600, 90, size=56, color=INK),
             button("QuitBtn", -140, -140, 250, 110, text="Quit", size=46, fill=PINK, edge="#e04a6d",
                    text_color=WHITE, on=[bind("QuitPopup", "QUit", "QuitPopup")]),
             button("CancelBtn", 140, -140, 250, 110, text="Cancel", size=46, fill=GREEN, edge=GREEN_DARK,
                    text_color=WHITE, on=[bind("QuitPopup", "Cancel", "QuitPopup")]))
    return [watcher, backdrop("QuitBG", ORDER), popup]
