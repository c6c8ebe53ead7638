"""Development aids, hidden unless switched on: the frame-rate display (F3, --fps) in the top left
corner and the advert test panel (F4, --ad-panel) with one button per kind of advert. Each holder
node stays active to watch its key; its "Panel" child is what shows."""
from scenekit import GREEN, GREEN_DARK, ORANGE, ORANGE_DARK, PINK, PURPLE, WHITE, bind, button, children, ctl, label, \
    shape, ui

ORDER = 900  # above everything the game draws


def fps_display():
    # wide enough for the frame figures and the picture cache's hit rate
    holder = ui("FpsDisplay", -160, 930, 760, 56, sortOrder=ORDER)
    holder["controllers"] = [ctl("FpsDisplay", panel="FpsDisplay/Panel", label="FpsDisplay/Panel/Text")]
    panel = ui("Panel", 0, 0, 760, 56, active=False,
               image={"shape": shape(fill="#000000", corner=0.3), "color": "#000000aa", "raycastTarget": False})
    return children(holder, children(panel, label("Text", "… fps", 0, 0, 740, 56, size=30, color="#7CFC8A")))


def ad_panel():
    holder = ui("AdTestPanel", 0, -430, 760, 440, sortOrder=ORDER + 1)
    holder["controllers"] = [ctl("AdTestPanel", panel="AdTestPanel/Panel", ads="Ads",
                                 status="AdTestPanel/Panel/Status")]
    panel = ui("Panel", 0, 0, 760, 440, active=False,
               image={"shape": shape(fill="#1d1f33", outline="#8e7dff", width=6, corner=0.08),
                      "color": "#ffffffee"})
    on = lambda op: [bind("AdTestPanel", op, "AdTestPanel")]
    children(panel,
             label("Title", "Advert test panel (F4)", 0, 170, 700, 60, size=36, color=WHITE),
             button("BannerShowBtn", -180, 70, 330, 100, text="Banner on", size=38, fill=GREEN, edge=GREEN_DARK,
                    on=on("ShowBanner")),
             button("BannerHideBtn", 180, 70, 330, 100, text="Banner off", size=38, fill=PURPLE, edge="#6b5bd6",
                    on=on("HideBanner")),
             button("InterstitialBtn", -180, -50, 330, 100, text="Interstitial", size=38, fill=ORANGE,
                    edge=ORANGE_DARK, on=on("ShowInters")),
             button("RewardedBtn", 180, -50, 330, 100, text="Rewarded", size=38, fill=PINK, edge="#e04a6d",
                    on=on("CallVideoAd")),
             label("Status", "", 0, -160, 700, 60, size=32, color="#c9d1ff", bold=False))
    return children(holder, panel)


def build():
    return [fps_display(), ad_panel()]
