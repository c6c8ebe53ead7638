"""The settings screen, "SettingScr": music, sound and vibration switches and the three outside
links. It waits below the screen and slides up with the root state "SettingIn"; the close
button (and a tap beside the card) plays "SettingOut" and lifts the dimmer."""
from scenekit import (GREEN, GREEN_DARK, GREY, ORANGE, ORANGE_DARK, PANEL_EDGE, PINK, PURPLE, WHITE, bind, button,
                      children, ctl, emoji, label, panel, shape, ui)

OFF_DOWN = (0, -2100)
SCREEN = "SettingScr"
SWITCH_W, SWITCH_H = 230, 110


def toggle(name, on_glyph, off_glyph):
    """A switch: a pill with its knob to the right and a green face when on, grey with the knob
    to the left when off. The two faces are the pictures the controller swaps."""
    knob = lambda x: ui("Knob", x, 0, 90, 90, image={"shape": shape("circle", fill=WHITE, outline="#00000022",
                                                                        width=4), "raycastTarget": False})
    face = lambda face_name, fill, edge, text, text_x, knob_x, glyph, active: children(
        ui(face_name, 0, 0, SWITCH_W, SWITCH_H, active=active,
           image={"shape": shape(fill=fill, outline=edge, width=6, corner=0.5), "raycastTarget": False}),
        label("Label", text, text_x, 0, 110, SWITCH_H, size=40, color=WHITE),
        knob(knob_x),
        emoji("Icon", glyph, knob_x, 0, 60))
    n = ui(name, 250, 0, SWITCH_W, SWITCH_H, image={"shape": shape(fill="#00000000"), "raycastTarget": True},
           button={"onClick": [bind(SCREEN, {"MusicSwitch": "Mute", "SoundSwitch": "SoundOn",
                                             "VibrationSwitch": "VibrateBtn"}[name], "Setting")]})
    return children(n,
                    face("On", GREEN, GREEN_DARK, "ON", -45, 60, on_glyph, True),
                    face("Off", GREY, "#8f99a6", "OFF", 45, -60, off_glyph, False))


def switch_row(name, y, glyph, text, switch_name, on_glyph, off_glyph):
    row = ui(name, 0, y, 760, 140, image={"shape": shape(fill="#ffffff", outline="#f0dca8", width=4, corner=0.3),
                                          "raycastTarget": False})
    return children(row,
                    emoji("Icon", glyph, -300, 0, 90),
                    label("Label", text, -90, 0, 300, 100, size=54, align="left"),
                    toggle(switch_name, on_glyph, off_glyph))


def link(name, y, text, glyph, method, fill, edge):
    return button(name, 0, y, 620, 130, text=text, icon=glyph, fill=fill, edge=edge, size=54,
                  on=[bind(SCREEN, method, "Setting")])


def build():
    s = ui(SCREEN, *OFF_DOWN, 1080, 1920, sortOrder=220)
    path = lambda row, switch, face: "%s/Card/%s/%s/%s" % (SCREEN, row, switch, face)
    s["controllers"] = [ctl(
        "Setting", canvas=".", musicBG="Audio/Music", musicBG2="Audio/Music2", soundEff="Audio/Sfx",
        muteSpriteOn=path("MusicRow", "MusicSwitch", "On"), muteSpriteOff=path("MusicRow", "MusicSwitch", "Off"),
        soundOnSprite=path("SoundRow", "SoundSwitch", "On"), soundOffSprite=path("SoundRow", "SoundSwitch", "Off"),
        canVibrateSpriteOn=path("VibrationRow", "VibrationSwitch", "On"),
        canVibrateSpriteOff=path("VibrationRow", "VibrationSwitch", "Off"))]
    # A tap beside the card closes the screen, as it would any card over the dimmed home screen;
    # its light shade also dims the home screen's idea card, which stands above the dimmer.
    outside = ui("Outside", 0, 0, 1080, 1920, image={"shape": shape("rect", fill="#00000040")},
                 button={"onClick": [bind(SCREEN, "Back", "Setting")]})
    card = children(panel("Card", 0, 0, 900, 1320),
                    emoji("Gear", "⚙️", 0, 530, 150),
                    label("Title", "Settings", 0, 410, 700, 110, size=84, color=ORANGE, outline=WHITE),
                    button("BackBtn", 380, 590, 100, 100, icon="✖️", fill=PINK, edge="#e04a6d",
                           on=[bind(SCREEN, "Back", "Setting")]),
                    switch_row("MusicRow", 250, "🎵", "Music", "MusicSwitch", "🎵", "🔇"),
                    switch_row("SoundRow", 90, "🔊", "Sound", "SoundSwitch", "🔊", "🔇"),
                    switch_row("VibrationRow", -70, "📳", "Vibration", "VibrationSwitch", "📳", "📴"),
                    ui("Divider", 0, -185, 700, 6, image={"shape": shape("rect", fill=PANEL_EDGE),
                                                          "raycastTarget": False}),
                    link("RateBtn", -290, "Rate us", "⭐", "Rate", ORANGE, ORANGE_DARK),
                    link("ShareBtn", -440, "Share", "📤", "Share", GREEN, GREEN_DARK),
                    link("FeedbackBtn", -590, "Feedback", "✉️", "FeedBack", PURPLE, "#6b5bd6"))
    return children(s, outside, card)
