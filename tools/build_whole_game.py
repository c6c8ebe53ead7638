#!/usr/bin/env python3
"""Writes tests/game/whole_game.play: the whole game from a fresh install, every level in
order by the moves of its own walkthrough (tests/levels/level_N.play, from its start to the win
screen's Next), with what comes between levels as a player meets it: the rate prompt, the boat
scene every five pieces of wood, the interstitials, and after level 40 the main scene again
with the no-new-levels notice.
    python3 tools/build_whole_game.py            (writes it with the interstitials below)
    python3 tools/build_whole_game.py --adverts  (plays it with build/dev/aha to find after which
                                                  levels an interstitial comes, then writes it)
Run it again whenever a level or a walkthrough changes: the adverts move with the play time.
A walkthrough's own set-up (pref, date, restart), its screenshots and its counts since launch
(vibrations, the store) belong to its own run and are left out. A level without a template yet
is jumped over with a comment, as the grid's button would refuse it."""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "tests")
OUT = os.path.join(TESTS, "game", "whole_game.play")
CONTENT = os.path.join(HERE, "..", "content", "levels")

# Lines that belong to a walkthrough's own run only.
DROPPED = ("pref ", "date ", "restart", "screenshot ", "expect vibrations", "expect pref ", "expect banner",
           "expect advert", "advert ")
# After these levels' Next the gathered play time passes 60 s and an interstitial comes up
# over the next level (found by playing; the count starts again after each).
INTERSTITIAL_AFTER = {9, 17, 22, 28, 31, 39}
# The rate prompt comes 0.7 s after the win screen opens once the level left before was 2, 5,
# 8, ...; once a day, so only the first time in a run of one day.
RATE_PROMPT_AT = 3


def level_moves(n):
    path = os.path.join(TESTS, "levels", "level_%d.play" % n)
    with open(path, encoding="utf-8") as f:
        lines = [l.rstrip("\n") for l in f]
    start = next(i for i, l in enumerate(lines) if l.strip() == "start %d" % n)
    end = next(i for i, l in enumerate(lines) if l.strip() == "tap bound:NextLevelBtn")
    out = []
    for l in lines[start + 1:end]:
        s = l.strip()
        if s.startswith(DROPPED):
            continue
        out.append(l)
    return out


def build(interstitials=None):
    if interstitials is None:
        interstitials = INTERSTITIAL_AFTER
    out = ["# The whole game from a fresh install, written by tools/build_whole_game.py from the",
           "# level walkthroughs: do not edit, run the tool again.",
           "date 2024-05-01",
           "wait 2",
           "start 1"]
    wood = 0
    for n in range(1, 41):
        if not os.path.exists(os.path.join(CONTENT, "level_%d.json" % n)):
            out += ["", "# level %d has no template yet: the Next before it is refused (\"level %d is not available"
                    % (n, n), "# yet\"), and the game goes on from the grid's button of the next level"]
            continue
        if n > 1 and not os.path.exists(os.path.join(CONTENT, "level_%d.json" % (n - 1))):
            out += ["pref level %d" % n, "start %d" % n]
        out += ["", "# ---- level %d ----" % n, "expect level %d" % n]
        if n > 1:
            # A walkthrough times its moves from the grid button's start (a bird already on its
            # way, a bar running down): the level is started again from the grid as at its start.
            out += ["start %d" % n]
        out += level_moves(n)
        if n == RATE_PROMPT_AT:
            out += ["wait 1", "expect active RatePopup", "tap bound:OnNoButtonClick", "wait 0.5"]
        out += ["tap bound:NextLevelBtn"]
        if n == 40:
            break
        wood += 1
        boat = wood == 5
        waited = 0.0
        if n in interstitials:
            # the advert comes 2 s after Next, over the boat scene or the next level
            out += ["wait 2.5", "expect advert interstitial", "advert close", "wait 0.5"]
            waited = 3.0
        if boat:
            wood = 0
            out += ["wait %.1f" % max(0.0, 6.7 - waited), "expect active BoatScr/Card/NextBtn", "tap BoatScr/Card/NextBtn",
                    "wait 0.7"]
        elif not waited:
            # the next level comes in 0.7 s after Next
            out += ["wait 0.7"]
    out += ["", "# ---- after level 40: the main scene again, and the notice on the home screen ----",
            "wait 3", "expect pref level 41", "expect active NoLevelPopup", "expect pref CommingSoon 1",
            "tap NoLevelPopup/OkBtn", "wait 0.5", "expect inactive NoLevelPopup"]
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    print("wrote", os.path.relpath(OUT))


def find_adverts(binary):
    """Plays the script, moving the interstitials to where the game shows them: a failure in a
    level whose previous Next has no advert block means one came up there; an advert block that
    finds none goes."""
    found = set(INTERSTITIAL_AFTER)
    for _ in range(40):
        build(found)
        run = subprocess.run([binary, "--headless", "--fresh", "--script", OUT], capture_output=True, text=True)
        if run.returncode == 0:
            return found
        m = re.search(r"whole_game\.play:(\d+): (.*)", run.stdout + run.stderr)
        if not m:
            raise SystemExit("the whole game failed without a line: " + (run.stdout + run.stderr)[-400:])
        line, what = int(m.group(1)), m.group(2)
        with open(OUT, encoding="utf-8") as f:
            before = f.read().split("\n")[:line]
        level = max(int(h.split()[3]) for h in before if h.startswith("# ---- level "))
        played = [n for n in range(1, 41) if os.path.exists(os.path.join(CONTENT, "level_%d.json" % n))]
        prev = max((n for n in played if n < level), default=None)
        if "expected advert interstitial, saw none" in what:
            found.discard(level)
        elif prev is not None and prev not in found:
            found.add(prev)
        else:
            raise SystemExit("whole_game.play:%d: %s (not an advert: mend the walkthrough or this tool)" % (line, what))
    raise SystemExit("no advert placing found")


if __name__ == "__main__":
    if "--adverts" in sys.argv[1:]:
        ads = find_adverts(os.path.join(HERE, "..", "build", "dev", "aha"))
        print("interstitials after levels", sorted(ads), "(put them into INTERSTITIAL_AFTER)")
    else:
        build()
