#!/usr/bin/env python3
"""What the generators leave out must be exactly what the game reads as the default: a value
left out that the game reads otherwise changes a level without a word.
    python3 tools/scenekit_test.py   (ctest tools/scenekit)
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenekit  # noqa: E402


class Same(unittest.TestCase):
    def test_values_compare_as_the_game_reads_them(self):
        cases = [
            # written, default, same
            (0.6, 0.6000000238418579, True),  # the float the game holds
            (0.60001, 0.6000000238418579, False),
            (1, 1.0, True),  # an int written for a float
            (0.99999999, 1.0, True),  # rounds to the same float
            (True, 1, False),  # a bool is not a number
            (1, True, False),
            (False, False, True),
            (3, 3, True),
            ("#FFFFFF", "#ffffffff", True),  # no alpha: opaque
            ("#ffffff80", "#ffffffff", False),
            ("", None, True),  # no node
            (None, None, True),
            ("Door", None, False),
            ("center", "center", True),
            ("Center", "center", False),
            ([0, 0], [0.0, 0.0], True),
            ([0, 0, 1], [0.0, 0.0], False),
            ([], [], True),
            ({}, None, False),  # a picture is not "no picture"
        ]
        for written, default, expected in cases:
            with self.subTest(written=written, default=default):
                self.assertEqual(scenekit.same(written, default), expected)


class LeaveOut(unittest.TestCase):
    def test_defaults_go_and_the_rest_stays(self):
        node = {"name": "Root", "pos": [0, 0], "scale": [1, 1], "rot": 0, "active": True, "sortOrder": 0,
                "sprite": {"size": [1, 1], "shape": {"kind": "rect", "fill": "#ffffff"}},
                "controllers": [{"class": "Level", "enabled": True}],
                "animator": {"applyDefaultsOnEnable": True, "states": [
                    {"name": "In", "layer": 0, "clip": {"length": 1, "loop": False, "tracks": [
                        {"path": "", "prop": "scale", "keys": [[0, 1]], "step": False}]}},
                    {"name": "Pill", "layer": 2, "clip": "anims/pill.json"}]},
                "children": [{"name": "Label", "ui": True, "anchored": [0, 0], "rect": [100, 100],
                              "text": {"text": "Hi", "align": "center", "size": 48, "bold": False}},
                             {"name": "Off", "active": False, "scale": [1, 1, 2], "pos": [0, 0.001]}]}
        self.assertEqual(scenekit.leave_out_defaults(node), {
            "name": "Root", "sortOrder": 0,  # none and 0 differ
            "sprite": {"shape": {}},  # a view stays, empty or not
            "controllers": [{"class": "Level"}],
            # a track's path stays: the advert banner's check follows tracks that name one
            "animator": {"states": [{"name": "In", "clip": {"tracks": [{"path": "", "prop": "scale",
                                                                        "keys": [[0, 1]]}]}},
                                    {"name": "Pill", "layer": 2, "clip": "anims/pill.json"}]},
            "children": [{"name": "Label", "ui": True, "text": {"text": "Hi"}},
                         {"name": "Off", "active": False, "scale": [1, 1, 2], "pos": [0, 0.001]}]})

    def test_a_template_instance_keeps_its_overrides(self):
        inst = {"name": "Btn", "template": "templates/x.json", "active": True, "pos": [0, 0], "scale": 1,
                "fields": {"Level.currentLevel": 0}}
        self.assertEqual(scenekit.leave_out_defaults(dict(inst)), inst)

    def test_records_in_an_asset_lose_their_own_defaults_but_keep_their_places(self):
        fields = {"LevelList": ["", "levels/level_1.json"],
                  "TextLevelData": [{"isBlackText": True}, {"hint": "h", "isBlackText": False}]}
        scenekit._leave_out_fields(fields, "Data")
        self.assertEqual(fields, {"LevelList": ["", "levels/level_1.json"],
                                  "TextLevelData": [{}, {"hint": "h", "isBlackText": False}]})


if __name__ == "__main__":
    unittest.main()
