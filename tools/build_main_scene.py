#!/usr/bin/env python3
"""Writes content/scenes/play_ok.json, the main scene: the scene root with its controllers and
animation states, every screen, the effects. Run it after changing it:
    python3 tools/build_main_scene.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scenekit import *  # noqa: E402,F401,F403

import importlib

HERE = os.path.dirname(os.path.abspath(__file__))


def part(name, fallback):
    """A screen from tools/scene_parts/<name>.py (its build()), or the fallback placeholder."""
    try:
        mod = importlib.import_module("scene_parts." + name)
    except ModuleNotFoundError:
        return fallback()
    return mod.build()
OUT = os.path.join(HERE, "..", "content", "scenes", "play_ok.json")

OFF_RIGHT = (1200, 0)
OFF_LEFT = (-1200, 0)
OFF_DOWN = (0, -2100)
# The top bar sits BAR_SHIFT px left of centre: the idea counter is placed at x 563 in the menus
# and 350 in play by the top bar's controller, and both must land wholly on screen (the 170 px
# pill ends 32 px inside the right edge in the menus).
BAR_SHIFT = -140
BAR_IN, BAR_OUT = (BAR_SHIFT, 880), (BAR_SHIFT, 1120)
IDEA_IN, IDEA_OUT = (350, 855), (350, 1100)
GRID_Y = -40
QUESTION_IN, QUESTION_OUT = (0, 690), (1300, 690)
# The level container rides in beside the grid, a screen width behind it, so that the level
# never slides across the grid's buttons: with the level at x 500 inside it, the container goes
# from 700 (level just off the right edge) to -500 (level centred) as the grid goes to -1200.
LEVEL_OUT, LEVEL_IN = (700, 0), (-500, 0)
# Every counter of ideas keeps itself at the stored count.
IDEA_COUNT = [ctl("IdeaCount")]


# The panels that slide up over the home screen, each under the dimmer's shade.
PANELS = ["SettingScr", "DailyScr", "IdeaScr"]


def presses(path, on):
    """A screen on its way out stops taking presses the moment it starts to go: it still draws as it
    slides or fades, but the player has closed it and what lies beneath is theirs again."""
    return track(path, "takesPresses", [[0, 1 if on else 0]], step=True)


def panels_away(but=None):
    """The panels other than `but` put below the screen at once. A panel's slide out is a state of
    layer 0 like every move of the home screen, so a press on the home a moment after a close cuts
    it short: without these tracks the panel would stay where it was cut, over the next screen."""
    return [slide(p, OFF_DOWN, OFF_DOWN, 0.01) for p in PANELS if p != but]


# ---- the root animation player ----------------------------------------------------------------
def states():
    s = []

    def add(name, layer, length, tracks, events=None):
        s.append({"name": name, "layer": layer, "clip": clip(length, tracks, events=events)})

    # layer 0: the main screens
    # The grid is switched on as it comes into sight and off once it is out of it, so that its
    # buttons work out their looks and the current-level marker again on every way onto it.
    grid_on = track("SelectLevelScr/Grid", "active", [[0, 1]], step=True)
    grid_off_at = lambda t: track("SelectLevelScr/Grid", "active", [[0, 1], [t, 0]], step=True)
    add("HomeIdle", 0, 0.01, [track("SelectLevelScr/Grid", "active", [[0, 0]], step=True),
        slide("HomeScr", (0, 0), (0, 0), 0.01), slide("SelectLevelScr", OFF_RIGHT, OFF_RIGHT, 0.01),
        slide("SelectLevelScr/Grid", (0, GRID_Y), (0, GRID_Y), 0.01), slide("SelectLevelScr/Level", LEVEL_OUT, LEVEL_OUT, 0.01),
        slide("SettingScr", OFF_DOWN, OFF_DOWN, 0.01), slide("DailyScr", OFF_DOWN, OFF_DOWN, 0.01),
        slide("IdeaScr", OFF_DOWN, OFF_DOWN, 0.01),
        slide("SelectLevelScr/QuestionLine", QUESTION_OUT, QUESTION_OUT, 0.01)])
    add("SelectLevelIn", 0, 0.4, [grid_on, slide("HomeScr", (0, 0), OFF_LEFT),
                                  slide("SelectLevelScr", OFF_RIGHT, (0, 0)), *panels_away()])
    add("SelectLevelOut", 0, 0.4, [grid_off_at(0.4), slide("HomeScr", OFF_LEFT, (0, 0)),
                                   slide("SelectLevelScr", (0, 0), OFF_RIGHT)])
    add("GameIn", 0, 0.45, [grid_off_at(0.45), slide("SelectLevelScr/Grid", (0, GRID_Y), (-1200, GRID_Y), 0.45),
                            slide("SelectLevelScr/Level", LEVEL_OUT, LEVEL_IN, 0.45),
                            slide("SelectLevelScr/QuestionLine", QUESTION_OUT, QUESTION_IN, 0.45)])
    add("GameOut", 0, 0.45, [grid_on, slide("SelectLevelScr/Grid", (-1200, GRID_Y), (0, GRID_Y), 0.45),
                             slide("SelectLevelScr/Level", LEVEL_IN, LEVEL_OUT, 0.45),
                             slide("SelectLevelScr/QuestionLine", QUESTION_IN, QUESTION_OUT, 0.45)])
    add("SettingIn", 0, 0.4, [slide("SettingScr", OFF_DOWN, (0, 0)), presses("SettingScr", True), *panels_away("SettingScr")])
    add("SettingOut", 0, 0.4, [slide("SettingScr", (0, 0), OFF_DOWN), presses("SettingScr", False)])
    add("DailyIn", 0, 0.4, [slide("DailyScr", OFF_DOWN, (0, 0)), presses("DailyScr", True), *panels_away("DailyScr")])
    add("DailyOut", 0, 0.4, [slide("DailyScr", (0, 0), OFF_DOWN), presses("DailyScr", False)])
    # The idea screen's states share their names with the idea pill's on layer 2. Played without
    # a layer (the home's idea button, the idea screen's own buttons) the first listed, these,
    # run; the grid's comings and goings name layer 2 and move only the pill.
    add("IdeaIn", 0, 0.4, [slide("IdeaScr", OFF_DOWN, (0, 0)), presses("IdeaScr", True), *panels_away("IdeaScr")])
    add("IdeaOut", 0, 0.4, [slide("IdeaScr", (0, 0), OFF_DOWN), presses("IdeaScr", False)])
    add("HomeToFixShip", 0, 0.4, [slide("HomeScr", (0, 0), OFF_LEFT), *panels_away()])
    add("FixShipToHOme", 0, 0.4, [slide("HomeScr", OFF_LEFT, (0, 0))])
    # layer 1: the top bar
    add("SettingBarHidden", 1, 0.01, [slide("TopBar", BAR_OUT, BAR_OUT, 0.01)])
    add("SettingBarIn", 1, 0.35, [slide("TopBar", BAR_OUT, BAR_IN, 0.35)])
    add("SettingBarOut", 1, 0.35, [slide("TopBar", BAR_IN, BAR_OUT, 0.35)])
    # layer 2: the idea pill of the home screen
    add("IdeaShown", 2, 0.01, [slide("IdeaPanel", IDEA_IN, IDEA_IN, 0.01)])
    add("IdeaIn", 2, 0.4, [slide("IdeaPanel", IDEA_OUT, IDEA_IN)])
    add("IdeaOut", 2, 0.4, [slide("IdeaPanel", IDEA_IN, IDEA_OUT)])
    # layer 3: the boat screen
    # The boat screen is switched on as it comes in, so that it shows the stored wood and parts
    # each time it is opened, and off once it is out of sight.
    boat_on = track("BoatScr", "active", [[0, 1]], step=True)
    add("FixShipHidden", 3, 0.01, [slide("BoatScr", OFF_RIGHT, OFF_RIGHT, 0.01),
                                   track("BoatScr", "active", [[0, 0]], step=True)])
    add("FixShipOn", 3, 0.4, [boat_on, slide("BoatScr", OFF_RIGHT, (0, 0))])
    add("FixShipInGame", 3, 0.5, [boat_on, slide("BoatScr", OFF_RIGHT, (0, 0), 0.5)])
    add("FixShipOut", 3, 0.5, [slide("BoatScr", (0, 0), OFF_RIGHT, 0.5),
                               track("BoatScr", "active", [[0, 1], [0.5, 0]], step=True)])
    return {"states": s, "defaults": ["HomeIdle", "SettingBarHidden", "IdeaShown", "FixShipHidden"]}


# ---- screens ----------------------------------------------------------------------------------------
def home():
    h = ui("HomeScr", 0, 0, 1080, 1920)
    h["controllers"] = [ctl("HomeScreen", canvas=".", audi="Audio/Sfx", _Idea="HomeScr/IdeaBtn/Count",
                            _Idea2="IdeaPanel/Card/Count", pauseTransparentBG="NoLevelBG",
                            noLevelPopup="NoLevelPopup")]
    children(h,
             emoji("Bulb", "💡", 0, 330, 300),
             label("Title", "Aha!", 0, 110, 900, 220, size=190, color=WHITE, outline=INK),
             label("Tagline", "40 tricky puzzles. Think outside the box!", 0, -20, 960, 90, size=40, color=INK,
                   bold=False),
             button("PlayBtn", 0, -230, 520, 170, text="PLAY", icon="▶️", size=84,
                    on=[bind("HomeScr", "PlayBtn")]),
             button("SettingsBtn", -330, -520, 170, 170, icon="⚙️", fill=PURPLE, edge="#6b5bd6",
                    on=[bind("HomeScr", "SettingBtn")]),
             children(button("IdeaBtn", -110, -520, 170, 170, icon="💡", fill=YELLOW, edge=ORANGE,
                             on=[bind("HomeScr", "Idea")]),
                      label("Count", "2", 50, -55, 90, 70, size=46, color=INK, controllers=IDEA_COUNT)),
             button("DailyBtn", 110, -520, 170, 170, icon="📅", fill=PINK, edge="#e04a6d",
                    on=[bind("HomeScr", "Daily")]),
             button("BoatBtn", 330, -520, 170, 170, icon="⛵", fill=GREEN, edge=GREEN_DARK,
                    on=[bind("HomeScr", "DongThuyen")]),
             label("Hint", "Tap PLAY to start", 0, -760, 900, 80, size=40, color="#4a6072", bold=False))
    return h


def idea_panel():
    # The idea count at the top of the home screen, over the dimmer: it stays in sight while the
    # idea screen is open, and the daily gift's light bulb lands on it. A tap opens the screen.
    p = ui("IdeaPanel", *IDEA_IN, 300, 120, sortOrder=210)
    card = children(button("Card", 0, 0, 280, 110, fill=YELLOW, edge=ORANGE,
                           on=[bind("IdeaScr", "IdeaBtnIn", "IdeaScr"), bind(".", "IncreaseOppa", "RootGameobject"),
                               bind("Audio/Sfx", "PlayMusicButton", "AudioManager")]),
                    emoji("Bulb", "💡", -70, 0, 80),
                    label("Count", "2", 40, -2, 150, 90, size=56, controllers=IDEA_COUNT))
    return children(p, card)


def idea_screen():
    # What ideas are for and the video that earns one more. Its backdrop takes the taps around
    # the card and closes the screen as the close button does, dimmer and all.
    close = [bind("IdeaScr", "IdeaBtnOut", "IdeaScr"), bind(".", "DecreaseOppa", "RootGameobject"),
             bind("Audio/Sfx", "PlayMusicButton", "AudioManager")]
    s = ui("IdeaScr", *OFF_DOWN, 1080, 1920, sortOrder=205,
           image={"shape": shape("rect", fill="#00000000")}, button={"onClick": close})
    s["controllers"] = [ctl("IdeaScr")]
    card = children(panel("Card", 0, -40, 900, 1120),
                    emoji("Bulb", "💡", 0, 400, 200),
                    label("Title", "Ideas", 0, 240, 800, 120, size=84, color=ORANGE, outline=WHITE),
                    children(ui("Hint", 0, 90, 780, 130,
                                image={"shape": shape(fill="#fff1c9", corner=0.3), "raycastTarget": False}),
                             emoji("Icon", "💡", -320, 0, 90),
                             label("Text", "1 idea: a hint for the level", 50, 0, 640, 110, size=42, bold=False,
                                   align="left")),
                    children(ui("Skip", 0, -60, 780, 130,
                                image={"shape": shape(fill="#ffe0e7", corner=0.3), "raycastTarget": False}),
                             emoji("Icon", "⏭️", -320, 0, 90),
                             label("Text", "2 ideas: skip the level", 50, 0, 640, 110, size=42, bold=False,
                                   align="left")),
                    label("Offer", "Out of ideas? Watch a short video for one more.", 0, -200, 800, 110, size=40,
                          wrap=780, bold=False),
                    button("MoreBtn", 0, -320, 520, 120, text="+1 idea", icon="🎬", fill=GREEN, edge=GREEN_DARK,
                           size=52, on=[bind("Ads", "CallVideoAd", "AdHelper")]),
                    button("CloseBtn", 0, -470, 420, 120, text="Back", icon="⬅️", fill=PINK, edge="#e04a6d", size=56,
                           on=close))
    return children(s, card)


def level_grid():
    grid = ui("Grid", 0, GRID_Y, 1080, 1500)
    for i in range(40):
        n = i + 1
        col, row = i % 5, i // 5
        x, y = -400 + col * 200, 540 - row * 170
        b = ui("LevelBtn_%d" % n, x, y, 160, 140,
               image={"shape": shape(fill=ORANGE, outline=ORANGE_DARK, width=6, corner=0.25)},
               button={}, controllers=[ctl("LevelBtn")])
        children(b,
                 label("Number", "%02d" % n, 0, 8, 150, 90, size=62, color=WHITE, outline=ORANGE_DARK),
                 # finished: a green tile of its own, number and star, over the orange of the
                 # current level, so the two never look alike
                 ui("Done", 0, 0, 160, 140, active=False,
                    image={"shape": shape(fill=GREEN, outline=GREEN_DARK, width=6, corner=0.25),
                           "raycastTarget": False},
                    children=[label("Number", "%02d" % n, -8, 8, 130, 90, size=56, color=WHITE, outline=GREEN_DARK),
                              emoji("Star", "⭐", 50, -42, 56)]),
                 ui("Locked", 0, 0, 160, 140, active=False,
                    image={"shape": shape(fill="#9aa5b1", outline="#6f7b88", width=6, corner=0.25),
                           "raycastTarget": False},
                    children=[emoji("Lock", "🔒", 0, 0, 90)]))
        grid.setdefault("children", []).append(b)
    children(grid, label("Heading", "Choose a level", 0, 700, 900, 100, size=64, color=WHITE, outline=INK),
             # The marker is put half a unit below the current button, where the next row starts:
             # its hand is drawn up on the button's own lower corner, clear of the button below.
             children(ui("QuestionMark", 0, -2600, 10, 10, sortOrder=5), emoji("Hand", "👆", 62, 60, 64)))
    return grid


def select_level():
    s = ui("SelectLevelScr", *OFF_RIGHT, 1080, 1920)
    s["controllers"] = [ctl("SelectLevel", canvas=".")]
    # The question line rides in with the level and out with it; it sits above the level.
    children(s, level_grid(), ui("Level", 0, 0, 1080, 1920),
             # on a card of its own, tinted against the letters' colour when a level starts: the
             # line stays readable over any picture, a night sky too
             label("QuestionLine", "", *QUESTION_OUT, 1000, 180, size=54, wrap=940, sortOrder=100,
                   image={"shape": shape(fill=WHITE, corner=0.3), "color": "#ffffffd9", "raycastTarget": False}))
    return s


def top_bar():
    bar = ui("TopBar", *BAR_OUT, 1080, 160, sortOrder=100)
    bar["controllers"] = [ctl("SettingBar", ideaTxt="TopBar/Idea/Count", currentLeveLText="TopBar/LevelText",
                              idea="TopBar/Idea", passLevelBtn="TopBar/PassLevel", pauseBtn="TopBar/PauseBtn",
                              backBtn="TopBar/BackBtn", skipLevel="TopBar/SkipBtn", pauseScr="PauseScr",
                              SkipScr="SkipScr!Skip")]
    x = lambda screen_x: screen_x - BAR_SHIFT  # children are placed by where they show on screen
    children(bar,
             ui("Strip", x(0), 0, 1080, 160, image={"shape": shape("rect", fill="#ffffffcc"), "raycastTarget": True}),
             label("LevelText", "Level 1", x(-150), 0, 420, 110, size=58),
             button("BackBtn", x(-450), 0, 130, 120, icon="⬅️", fill=GREEN, edge=GREEN_DARK,
                    on=[bind("SelectLevelScr", "Back", "SelectLevel")]),
             button("PauseBtn", x(-450), 0, 130, 120, icon="⏸️", fill=PURPLE, edge="#6b5bd6", active=False,
                    on=[bind("TopBar", "Pause")]),
             # the controller moves it: x 563 in the menus (right edge), 350 in play (left of skip)
             children(button("Idea", 563, 0, 170, 110, icon="💡", fill=YELLOW, edge=ORANGE,
                             on=[bind("TopBar", "Pause"), bind("PauseScr", "ShowHint")]),
                      label("Count", "2", 42, -2, 80, 80, size=50, controllers=IDEA_COUNT)),
             button("SkipBtn", x(460), 0, 120, 120, icon="⏭️", fill=PINK, edge="#e04a6d", active=False,
                    on=[bind("TopBar", "OpenSkipScr")]),
             ui("PassLevel", x(200), 0, 10, 10, active=False))
    return bar


def win_screen():
    w = ui("WinScr", 0, 0, 900, 1100, active=False, sortOrder=300)
    w["controllers"] = [ctl("Win", winWord="WinScr/Card/WinWord", addWood="WinWood", ratePopup="RatePopup",
                            rewardButton="WinScr/Card/RewardBtn", transioGo="TransMask", adsHelper="Ads",
                            currentLevel=0)]
    card = children(panel("Card", 0, -170, 800, 900, scale=0.72),
                    emoji("Trophy", "🏆", 0, 280, 220),
                    label("Title", "Brilliant!", 0, 120, 700, 120, size=90, color=ORANGE, outline=WHITE),
                    label("WinWord", "", 0, -20, 700, 160, size=46, bold=False, wrap=680),
                    button("NextBtn", 0, -200, 460, 140, text="NEXT", icon="➡️", size=70,
                           on=[bind("WinScr", "NextLevelBtn", "Win", 0)]),
                    button("RewardBtn", 0, -350, 460, 110, text="+1 idea", icon="🎬", fill=GREEN, edge=GREEN_DARK,
                           size=46, on=[bind("WinScr", "VideoBtn", "Win")]))
    return children(w, ui("Dim", 0, 0, 1300, 2400, image={"shape": shape("rect", fill="#00000066")}), card)


def win_wood():
    # The piece of wood floats up above the win card. It is not under the win screen, whose
    # pop-up scale would pull it to the card's centre.
    return ui("WinWood", 0, 0, 150, 150, active=False, sortOrder=310,
              image={"emoji": "🪵", "raycastTarget": False})


def pause_card(name, skip):
    p = ui(name, 0, 0, 860, 1000, active=False, sortOrder=300)
    base = name
    p["controllers"] = [ctl("Pause", pauseTransparentBG="PauseBG", textHint=base + "/Card/HintText",
                            textSkip=base + "/Card/SkipText", textSpriteSkip=base + "/Card/SkipCaption",
                            textSpriteHint=base + "/Card/HintCaption", bongDenSprite=base + "/Card/Bulb",
                            skipButton=base + "/Card/SkipBtn", watchVideoSkipButton=base + "/Card/VideoBtn", ads="Ads",
                            **({} if skip else {"hintPrice": base + "/Card/HintBtn/Price"}))]
    card = panel("Card", 0, -40, 820, 960, scale=0.76)
    # On the pause card the video offer (and the skip it can turn into) sits below the hint
    # button, which stays: both must be seen and pressed at once. The skip card shows one of them.
    offer_y = -80 if skip else -200
    children(card,
             label("HintCaption", "HINT", 0, 270 if not skip else 380, 600, 100,
                   size=64 if not skip else 80, color=ORANGE, outline=WHITE, active=False),
             label("SkipCaption", "SKIP", 0, 380, 600, 110, size=80, color=PINK, outline=WHITE, active=False),
             label("Paused", "PAUSED" if not skip else "", 0, 380, 600, 110, size=80, color=PURPLE, outline=WHITE),
             label("HintText", "", 0, 110 if not skip else 170, 720, 220, size=46, bold=False, wrap=700,
                   active=False),
             emoji("Bulb", "💡", 0, 200, 170, active=False),
             label("SkipText", "Skip this level for 2 ideas?", 0, 60, 720, 100, size=44, bold=False, active=False),
             button("SkipBtn", 0, offer_y, 460, 110 if not skip else 120, text="Skip (2)", icon="⏭️", fill=PINK, edge="#e04a6d", size=52,
                    active=False, on=[bind(base, "Skip", "Pause")]),
             button("VideoBtn", 0, offer_y, 460, 110 if not skip else 120, text="+1 idea", icon="🎬", fill=GREEN, edge=GREEN_DARK, size=46,
                    active=False, on=[bind(base, "WatchVideoSkipButton", "Pause")]),
             button("CloseBtn", 360, 430, 100, 100, icon="✖️", fill=PINK, edge="#e04a6d",
                    on=[bind(base, "ClosePauseScr", "Pause")]))
    if not skip:
        children(card,
                 # the price goes once the hint is paid for: further hints in the level are free
                 children(button("HintBtn", 0, -70, 460, 120, text="Hint", icon="💡", fill=YELLOW, edge=ORANGE,
                                 text_color=INK, size=52, on=[bind(base, "ShowHint", "Pause")]),
                          label("Price", "(1)", 165, 0, 110, 100, size=52, color=INK)),
                 button("RestartBtn", -230, -345, 180, 150, icon="🔄", fill=GREEN, edge=GREEN_DARK,
                        on=[bind(base, "Restart", "Pause")]),
                 button("LevelsBtn", 0, -345, 180, 150, icon="🔢", fill=PURPLE, edge="#6b5bd6",
                        on=[bind(base, "Level", "Pause")]),
                 button("HomeBtn", 230, -345, 180, 150, icon="🏠", fill=ORANGE, edge=ORANGE_DARK,
                        on=[bind(base, "Home", "Pause")]))
    return children(p, card)


def effects():
    burst = lambda name, glyph: emoji(name, glyph, 0, 0, 260, active=False, sortOrder=120)
    marks = [emoji("O_%d" % i, "⭕", 0, 0, 150, active=False, sortOrder=120) for i in range(6)]
    return [burst("WinEff", "✅"), burst("WrongEff", "❌"), children(ui("OMarks", 0, 0, 10, 10), *marks)]


# The screen's half-diagonal is 5.74 world units. At the mask's full scale (0.1) the opening's
# radius is 13, so it clears the whole screen, top bar and corners, while the mask is not half
# grown: a quick close at the start and a quick open after the dark pause.
IRIS_DIAMETER = 260


def trans_mask():
    # Mask is only a scale (invisible); the curtain's round opening follows it and the dark
    # sprite under the opening covers everything outside it.
    t = ui("TransMask", 0, 0, 1080, 1920, active=False, sortOrder=500)
    t["controllers"] = [ctl("Transion", Mask="TransMask/Mask")]
    dark = {"name": "Dark", "sprite": {"shape": shape("rect", fill="#2b2d42"), "size": [6.2, 10.6],
                                       "mask": "visibleOutsideRound"}}
    opening = children({"name": "Opening", "sprite": {"size": [1, 1]}}, dark)
    curtain = children({"name": "Curtain", "controllers": [ctl("IrisCurtain", hole="TransMask/Mask",
                                                               holeSize=IRIS_DIAMETER)]}, opening)
    return children(t, {"name": "Mask", "scale": [0.1, 0.1, 0]}, curtain)


def oppa():
    o = ui("Oppa", 0, 0, 1080, 1920, sortOrder=200,
           animator={"states": [
               {"name": "ChangeToBlack", "layer": 0, "clip": clip(0.3, [
                   track("Shade", "active", [[0, 1]], step=True), presses("Shade", True),
                   track("Shade", "alpha", [[0, 0], [0.3, 0.55]])])},
               {"name": "ChangeToTransparent", "layer": 0, "clip": clip(0.3, [
                   track("Shade", "alpha", [[0, 0.55], [0.3, 0]]),
                   track("Shade", "active", [[0, 1], [0.3, 0]], step=True), presses("Shade", False)])}],
               "defaults": ["", "", "", ""]})
    shade = ui("Shade", 0, 0, 1080, 1920, active=False,
               image={"shape": shape("rect", fill="#000000"), "color": "#00000000"},
               button={"onClick": [bind(".", "DecreaseOppa", "RootGameobject")]})
    return children(o, shade)


def placeholder_screen(name, title, glyph, state_out, order=210, extra=None):
    s = ui(name, *OFF_DOWN, 1080, 1920, sortOrder=order)
    card = children(panel("Card", 0, 0, 900, 1300),
                    emoji("Icon", glyph, 0, 480, 180),
                    label("Title", title, 0, 330, 800, 120, size=80, color=ORANGE, outline=WHITE))
    if extra:
        children(card, *extra)
    return children(s, card)


def audio():
    # The effects ("Sfx", with the audio controller and the wood-hit loop) and the two music
    # nodes are siblings: the settings switch the effects node off without silencing the music.
    sfx = {"name": "Sfx", "controllers": [ctl("AudioManager", au2="Audio/Sfx/WoodHit", right="right", wrong="wrong",
                                                useKey="usekey", starEff="star", claim="claim",
                                                buttonClick="click", winFireWork="firework",
                                                winWoodHit="woodhit", bgMusic="Audio/Music",
                                                bgMusic2="Audio/Music2")]}
    return children({"name": "Audio"},
                    {"name": "Music", "active": False, "audio": {"clip": "music1", "loop": True, "playOnEnable": True,
                                                                   "volume": 0.6}},
                    {"name": "Music2", "active": False, "audio": {"clip": "music2", "loop": True,
                                                                    "playOnEnable": True, "volume": 0.5}},
                    children(sfx, {"name": "WoodHit", "audio": {"clip": "woodhit", "loop": True}}))


def main_scene():
    root = {"name": "PlayOk", "animator": states(),
            "controllers": [
                ctl("RootGameobject", _audio="Audio/Sfx", _daily="DailyScr", _home="HomeScr", pause="PauseScr",
                    dongThuyen="BoatScr", transScr="TransMask", settingBar="TopBar", level="SelectLevelScr/Level",
                    levelSharedText="SelectLevelScr/QuestionLine", _Data="data/levels.json",
                    questionMark="SelectLevelScr/Grid/QuestionMark", backDongThuyen="BoatScr/Card/BackBtn",
                    hint="PauseScr/Card/HintText", oppa="Oppa", winEff="WinEff", wrongEff="WrongEff",
                    oEff=["OMarks/O_%d" % i for i in range(6)], blockRayCast="Blocker"),
                ctl("GameManager", tapEff="templates/tap_effect.json", Canvas="TapLayer", WinScr="WinScr"),
                ctl("Storage"),
                ctl("DataGane", _data="data/levels.json", dataString="data/level_texts.json")]}
    children(root,
             ui("Background", 0, 0, 1080, 1920, sortOrder=-10,
                image={"shape": shape("rect", fill=SKY_TOP, bottom=SKY_BOTTOM), "raycastTarget": False}),
             audio(),
             part("ads", lambda: {"name": "Ads", "controllers": [ctl("AdHelper")]}),
             home(), select_level(),
             top_bar(), oppa(), idea_screen(), idea_panel(),
             part("settings", lambda: placeholder_screen("SettingScr", "Settings", "⚙️", "SettingOut")),
             part("daily", lambda: placeholder_screen("DailyScr", "Daily bonus", "📅", "DailyOut")),
             part("boat", lambda: children(ui("BoatScr", *OFF_RIGHT, 1080, 1920, sortOrder=150),
                                           children(panel("Card", 0, 0, 1000, 1500),
                                                    emoji("Boat", "⛵", 0, 200, 400),
                                                    button("BackBtn", -400, 650, 130, 120, icon="⬅️", fill=GREEN,
                                                           edge=GREEN_DARK, on=[bind("HomeScr", "FixShipToHOme")])))),
             *effects(),
             win_screen(), win_wood(),
             backdrop("PauseBG", 290),
             pause_card("PauseScr", skip=False),
             pause_card("SkipScr!Skip", skip=True),
             backdrop("NoLevelBG", 305),
             no_level_popup(),
             part("rate", lambda: ui("RatePopup", 0, 0, 10, 10, active=False, sortOrder=320)),
             *part("quit", lambda: []),
             *part("dev", lambda: []),
             trans_mask(),
             ui("TapLayer", 0, 0, 10, 10, sortOrder=600),
             ui("Blocker", 0, 0, 1080, 1920, active=False, sortOrder=700,
                image={"shape": shape("rect", fill="#00000000")}))
    return root


def no_level_popup():
    # drawn at 1/1.3 of its shown size: the notice pops up to a scale of 1.3
    p = panel("NoLevelPopup", 0, 0, 660, 540, active=False, sortOrder=310, scale=0.0)
    p["controllers"] = [ctl("UiHide", alsoHide=["NoLevelBG"])]
    return children(p,
                    emoji("Party", "🎉", 0, 160, 140),
                    label("Text", "You solved all 40 levels! New levels are coming soon.", 0, 0, 600, 160, size=40,
                          wrap=580, bold=False),
                    button("OkBtn", 0, -170, 240, 100, text="OK", size=50, on=[bind("NoLevelPopup", "Hide", "UiHide")]))


if __name__ == "__main__":
    write(OUT, main_scene(), scene="PlayOk")
    print("wrote", os.path.relpath(OUT))
