"""The "Ads" node of the main scene: the ad service, the ads facade and the advert glue, and the
spot the earned light bulb starts from (drawn above the screens, below the advert overlay)."""
from scenekit import ctl, children, ui


def build():
    node = {"name": "Ads", "controllers": [
        ctl("AdsBase"),
        ctl("AdsManager", adsBase="Ads"),
        ctl("AdHelper", Ads="Ads", bongDen="templates/bulb.json", bongDenSpawnPos="Ads/BulbSpawn",
            bongDenEndPos="IdeaPanel/Card/Count", bongDenEndPlayPos="TopBar/Idea/Count"),
    ]}
    return children(node, ui("BulbSpawn", 0, 0, 10, 10, sortOrder=450))
