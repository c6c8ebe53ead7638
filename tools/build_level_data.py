#!/usr/bin/env python3
"""Writes the level catalogue (content/data/levels.json) and the level-text table
(content/data/level_texts.json). The catalogue lists the template of every level that exists
under content/levels/ (level_N.json); the others stay empty until their level is built.
    python3 tools/build_level_data.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "content")
sys.path.insert(0, HERE)
from scenekit import write_asset  # noqa: E402

# (question line, hint that gives the trick away, win line, question in black?)
TEXTS = {
    1: ("Wake up the sleepy cat!", "Tap the cat three times, quickly.", "Good morning, kitty!", True),
    2: ("Put the baby to bed.", "Drag the baby into the cot.", "Sweet dreams!", True),
    3: ("The monkey only eats bananas. Feed him!", "A banana is hiding behind the cloud. Drag it out to the monkey.", "Yum, a banana!", True),
    4: ("Ring the bell!", "Put two fingers on the hammer and turn them to swing it up.", "Ding dong!", True),
    5: ("Find all 7 treasures!", "Tap the bush and the chest. Tap the candy, then drag it to the crying boy.", "Treasure hunter!", True),
    6: ("It is too bright for the baby to sleep. Make it dark!", "Drag the moon over the sun.", "Good night!", True),
    7: ("Take the puppy home. Don't touch the bones!", "Walk the puppy between the bones to an arrow at the right edge: his home is just off the screen.", "Home sweet home!", True),
    8: ("How many stars are there?", "Look behind the cloud, on the tree and on the shirt, and count the shooting star: 10.", "Star counter!", False),
    9: ("Don't let the balloon fly away!", "Hold your finger on the balloon for two seconds.", "Got it!", True),
    10: ("Get the gem out of the cave!", "Shake your phone to knock the rocks down, then touch the gem.", "Shiny!", True),
    11: ("Make a fire to keep warm.", "Straw on the fire place, the stick on its spot, then rub the stick fast.", "Toasty!", True),
    12: ("Open the soda!", "No opener needed: shake your phone hard, as you would shake the bottle.", "Pop!", True),
    13: ("It's so hot! What is the girl wishing for? Fill her thought box.", "Exactly three cool things go in the box: ice cream, pool and fan. Take the warm words out.", "Mind reader!", True),
    14: ("Help the chicken escape!", "Slide all three walls open first, then walk the chicken into the gate.", "Free at last!", True),
    15: ("Find the two ladybugs.", "One hides under the leaf, the other on the sun.", "Sharp eyes!", True),
    16: ("The goat wants the fresh grass up on the cliff.", "The ladder is far too short. Drop the goat on the trampoline and wait.", "Boing!", True),
    17: ("Where did the hen come from?", "Egg, nest, hatching egg, chick, cock: one to a frame. Then slide the farm with a second finger to find the hen.", "Egg-cellent!", True),
    18: ("Help the turtles get up.", "Turn your phone face down, then tap two turtles.", "Back on their feet!", True),
    19: ("Stop the birds from stealing the seeds.", "Don't shoot the birds. Shoot the question line!", "Bullseye!", True),
    20: ("Put the tiger in the cage.", "Pinch the tiger with two fingers to make it tiny.", "Kitty tiger!", True),
    21: ("Help the boy win the race!", "The dog is hungry: drop the sausage or the bone in its red bowl.", "Good dog!", True),
    22: ("Keep the wolf away from the sheep.", "Press the hammer until it goes away, put the stone in the gap, then press Check.", "Safe and sound!", True),
    23: ("Help the bird lay its egg in the nest.", "Tap once when the bird is over the nest, then twice more while it waits there.", "Right on target!", True),
    24: ("How many eggs are there?", "Turn the phone upside down first. There are 14.", "Counted right!", True),
    25: ("The fish needs air!", "Drag the girl's soap bubble into the fishbowl.", "Blub blub!", True),
    26: ("Put out the fire!", "Dragonflies flying low bring rain: bring all three down to the meadow.", "Fire's out!", True),
    27: ("Win the fight!", "Drag one health bar onto the other to swap them, then attack.", "Knockout!", True),
    28: ("Make the baby stop crying.", "Turn your phone upside down so the tear runs back.", "All smiles!", True),
    29: ("Catch a fish.", "The fish wants a worm, and one hides in the tree: tap the tree six times, then drag the worm onto the hook.", "What a catch!", True),
    30: ("Save the sheep from the wolves before time runs out!", "Drag a wolf onto a free square beside it: three wolves in a line vanish. Make two lines.", "Wolves gone!", True),
    31: ("How many ropes are there?", "Some ropes hide under others. Drag them apart to count them all: 10.", "Knot bad!", True),
    32: ("Wake everybody up.", "Pinch the sun much, much bigger.", "Rise and shine!", True),
    33: ("The rat only eats cheese. Which way should it go?", "No path leads to cheese. Press sign 1: it hides the cheese. Drag the cheese to the rat.", "Squeak!", True),
    34: ("Get rid of the flies.", "One fly is on the cake, the other is shut in the jam jar: drag the lid off onto the table, then tap both flies.", "Buzz off!", True),
    35: ("Make some cheese.", "Can to the goat, milk to the fire, lemon to the milk, then stir five times.", "Say cheese!", True),
    36: ("Scare the bird away.", "Dress the scarecrow: drag the leaf, the pumpkin and the shirt onto it.", "Shoo!", True),
    37: ("How many legs are there in the farm?", "12 chickens have 24 legs, 20 cows have 80 legs. Type 104.", "Leg-endary!", True),
    38: ("Catch both ghosts. You have two taps!", "Tap the red ghost to turn it green, drag it onto the green one, then tap the pair.", "Boo-yah!", False),
    39: ("Defeat the gorilla! Its chest is hard as rock.", "Drop the coconut on the gorilla's left or right side, not on its chest.", "Bonk!", True),
    40: ("Last one! What is 100 minus 2?", "Really, it is that easy: type 98.", "You finished the game!", True),
}


def main():
    levels = ["" for _ in range(41)]
    for n in range(1, 41):
        if os.path.exists(os.path.join(CONTENT, "levels", "level_%d.json" % n)):
            levels[n] = "levels/level_%d.json" % n
    records = [{"isBlackText": True}]
    for n in range(1, 41):
        q, h, w, black = TEXTS[n]
        r = {"textLevel": q, "hint": h, "onCompleteText": w}
        if not black:
            r["isBlackText"] = False
        records.append(r)
    rows = [{"Level": n, "game": TEXTS[n][0], "hint": TEXTS[n][1], "win": TEXTS[n][2]} for n in range(1, 41)]
    write_asset(os.path.join(CONTENT, "data", "levels.json"), "Data",
                {"LevelList": levels, "TextLevelData": records})
    write_asset(os.path.join(CONTENT, "data", "level_texts.json"), "MstItems", {"Entities": rows})
    print("levels with a template:", [n for n in range(1, 41) if levels[n]])


if __name__ == "__main__":
    main()
