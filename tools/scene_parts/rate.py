"""The rate prompt, "RatePopup": a card over the win screen asking for a few stars. Its node is
inactive while closed; the win screen's `Win` opens it through `RatePopup.Show`."""
from scenekit import (GREY, INK, ORANGE, ORANGE_DARK, WHITE, YELLOW, bind, button, children, clip, ctl, emoji, label,
                      panel, shape, track, ui)


def build():
    p = ui("RatePopup", 0, 0, 1080, 1920, active=False, sortOrder=320)
    p["controllers"] = [ctl("RatePopup")]
    # The shade keeps taps off the win screen underneath until the player answers.
    shade = ui("Shade", 0, 0, 1300, 2400, image={"shape": shape("rect", fill="#00000088")})
    stars = children(ui("Stars", 0, 175, 600, 110),
                     *[emoji("Star_%d" % i, "⭐", -220 + i * 110, 0, 100) for i in range(5)])
    # The card lies over the whole win card (drawn at 0.936 of 800 x 900, its centre 221 px
    # below the middle), so that no edge or button of it shows round the prompt.
    card = children(panel("Card", 0, -221, 860, 900),
                    emoji("Face", "😍", 0, 315, 150),
                    stars,
                    label("Title", "Enjoying Aha?", 0, 55, 760, 110, size=76, color=ORANGE, outline=WHITE),
                    label("Text", "A few stars in the store help us make more tricky puzzles.", 0, -70, 720, 140,
                          size=44, wrap=700, bold=False, color=INK),
                    button("RateBtn", 0, -225, 520, 130, text="Rate now", icon="⭐", fill=YELLOW, edge=ORANGE,
                           text_color=INK, size=56, on=[bind("RatePopup", "OnRateButtonClick", "RatePopup")]),
                    button("NoBtn", 0, -350, 360, 90, text="Not now", fill=WHITE, edge=GREY, text_color="#6f7b88", size=44,
                           on=[bind("RatePopup", "OnNoButtonClick", "RatePopup")]))
    # The card pops in each time the popup opens.
    card["animation"] = {"clip": clip(0.35, [track("", "scale", [[0, 0.6], [0.2, 1.08], [0.35, 1]])]),
                         "playOnEnable": True}
    return children(p, shade, card)
