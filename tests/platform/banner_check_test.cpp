/*
 * Feeds small scene and level trees to the banner checks and compares the paths they report with
 * the expected ones. Each tree sets nodes that just cross the banner's top edge beside near
 * misses, so a wrong offset, scale or size changes the list. Results are sorted first, so the
 * order of discovery does not matter, but a path reported twice would fail.
 */
#include "platform/content/banner_check.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace aha;

namespace {

std::vector<std::string> Faults(const char* json) {
    std::vector<std::string> paths;
    for (auto& e : CheckUnderBanner("scenes/s.json", nlohmann::ordered_json::parse(json)))
        paths.push_back(e.path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The banner's top edge is 810 px below the canvas centre.
TEST(BannerCheck, RefusesWhatAPlayerReadsOrPressesUnderTheBannerWhereverTheScreenSlides) {
    // Low reaches -790 - 30 = -820 and is refused; Clear stops at -800. Hidden counts though
    // inactive, and stands for its child too. Deep passes through the parent's scale: -500 - 250 -
    // 25 = -775. Below starts off screen, but its track brings it to 0, where Card reaches -850.
    // Parked has no such track and stays beside the canvas; the full-canvas Dimmer is let through.
    EXPECT_EQ(Faults(R"({"root": {"name": "R", "animator": {"states": [
        {"name": "In", "clip": {"length": 0.4, "tracks": [
            {"path": "Below", "prop": "anchored", "keys": [[0, 0, -2100], [0.4, 0, 0]]}]}}]},
      "children": [
        {"name": "Home", "ui": true, "anchored": [0, 0], "rect": [1080, 1920], "children": [
            {"name": "Low", "ui": true, "anchored": [0, -790], "rect": [200, 60], "button": {}},
            {"name": "Clear", "ui": true, "anchored": [0, -770], "rect": [200, 60], "button": {},
             "active": false},
            {"name": "Hidden", "ui": true, "anchored": [0, -800], "rect": [200, 60], "active": false,
             "text": {"text": "later"}, "children": [
                {"name": "Inside", "ui": true, "rect": [100, 40], "button": {}}]},
            {"name": "Dimmer", "ui": true, "rect": [1080, 1920], "button": {}},
            {"name": "Half", "ui": true, "anchored": [0, -500], "rect": [600, 900], "scale": 0.5,
             "children": [{"name": "Deep", "ui": true, "anchored": [0, -500], "rect": [100, 100],
                           "button": {}}]}]},
        {"name": "Below", "ui": true, "anchored": [0, -2100], "rect": [1080, 1920], "children": [
            {"name": "Card", "ui": true, "anchored": [0, -400], "rect": [900, 900], "image": {}}]},
        {"name": "Parked", "ui": true, "anchored": [1200, 0], "rect": [1080, 1920], "children": [
            {"name": "Card", "ui": true, "anchored": [0, -400], "rect": [900, 900], "image": {}}]},
        {"name": "World", "pos": [0, -4.9], "sprite": {"size": [1, 1]}}]}})"),
              (std::vector<std::string>{"Below/Card", "Home/Hidden", "Home/Low"}));
}

// Level pictures in world units: the banner's top edge is at y -4.22.
TEST(BannerCheck, RefusesLevelTouchTargetsUnderTheBanner) {
    std::vector<std::string> paths;
    // Low's box ends at -4.4, Clear's at -4.1. Ball reaches -3.5 - 0.5 - 0.3 = -4.3 in an inactive
    // group, while the offset lifts Raised to -4.1. Wedge's lowest corner is at -4.3. Floor has no
    // collider, so its depth is no fault.
    for (auto& e : CheckLevelUnderBanner("levels/l.json", nlohmann::ordered_json::parse(R"({"root": {
        "name": "Level_1", "children": [
            {"name": "Low", "pos": [0, -4.0], "collider": {"box": [1, 0.8]}},
            {"name": "Clear", "pos": [0, -3.7], "collider": {"box": [1, 0.8]}},
            {"name": "Group", "pos": [1, -3.5], "active": false, "children": [
                {"name": "Ball", "pos": [0, -0.5], "collider": {"circle": 0.3}},
                {"name": "Raised", "pos": [0, -0.5], "collider": {"circle": 0.3, "offset": [0, 0.2]}}]},
            {"name": "Wedge", "pos": [0, -3.9], "collider": {"polygon": [[0, 0], [1, -0.4], [1, 0.3]]}},
            {"name": "Bar", "ui": true, "anchored": [0, -700], "rect": [800, 300], "children": [
                {"name": "Ok", "ui": true, "anchored": [0, -100], "rect": [200, 100], "button": {}}]},
            {"name": "Floor", "pos": [0, -4.6], "sprite": {"size": [6, 1]}}]}})")))
        paths.push_back(e.path);
    std::sort(paths.begin(), paths.end());
    // Ok is measured in canvas pixels: -700 - 100 - 50 = -850. Level paths begin with the root's
    // name, unlike the scene paths above.
    EXPECT_EQ(paths, (std::vector<std::string>{"Level_1/Bar/Ok", "Level_1/Group/Ball", "Level_1/Low",
                                               "Level_1/Wedge"}));
}

}  // namespace
