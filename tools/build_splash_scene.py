#!/usr/bin/env python3
"""Writes content/scenes/splash.json, the first scene: a title card and a loading bar while the
main scene loads in the background. Run it after changing it:
    python3 tools/build_splash_scene.py

The bar is a world sprite whose height the SplashScreen controller drives from 0 to 14.5 units,
always centred on its node. Turned on its side and centred on the left edge of its trough, with
only the part inside the trough drawn, it reads as an ordinary bar filling from left to right.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scenekit import *  # noqa: E402,F401,F403

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "scenes", "splash.json")

FULL_HEIGHT = 14.5     # the controller's full bar height, in sprite units
TROUGH_W, TROUGH_H = 4.6, 0.46
INSET = 0.1           # the fill stays this far inside the trough's ends
BAR_Y = -2.4


def loading_bar():
    clip_w, clip_h = TROUGH_W - 2 * INSET, TROUGH_H - 2 * INSET
    along = 2 * clip_w / FULL_HEIGHT         # half of the centred sprite shows
    across = clip_h / 2                      # the sprite is 2 units wide
    trough = {"name": "BarTrough", "pos": [0, BAR_Y], "sortOrder": 10,
              "sprite": {"shape": shape(fill="#1f4e79", outline=WHITE, width=6, corner=0.5),
                         "size": [TROUGH_W, TROUGH_H], "color": "#ffffffd9"}}
    # Only the bar's part inside this invisible rectangle is drawn.
    window = {"name": "Fill", "sprite": {"shape": shape("rect"), "size": [clip_w, clip_h], "color": "#ffffff00"}}
    bar = {"name": "LoadingBar", "pos": [-clip_w / 2, 0], "rot": -90, "scale": [across, along],
           "sprite": {"shape": shape(fill=YELLOW, bottom=ORANGE, corner=0.5), "size": [2, 0],
                      "mask": "visibleInside"}}
    return children(trough, children(window, bar))


def splash():
    root = {"name": "Splash", "controllers": [ctl("SplashScreen", loadingBar="BarTrough/Fill/LoadingBar")]}
    glow = ui("Glow", 0, 360, 620, 620, image={"shape": shape("circle", fill=WHITE), "color": "#ffffff55",
                                               "raycastTarget": False})
    return children(root,
                    ui("Background", 0, 0, 1080, 1920, sortOrder=-10,
                       image={"shape": shape("rect", fill=SKY_TOP, bottom=SKY_BOTTOM), "raycastTarget": False}),
                    glow,
                    emoji("Bulb", "💡", 0, 380, 420),
                    label("Title", "Aha!", 0, 40, 900, 240, size=200, color=WHITE, outline=INK),
                    label("Tagline", "Every puzzle hides a trick", 0, -130, 960, 90, size=50, color=INK,
                          bold=False),
                    loading_bar(),
                    label("Loading", "Loading…", 0, -580, 600, 80, size=44, color=INK),
                    label("Studio", "Look twice. Tap once.", 0, -740, 1000, 70, size=36,
                          color="#4a6072", bold=False))


if __name__ == "__main__":
    write(OUT, splash(), scene="Splash")
    print("wrote", os.path.relpath(OUT))
