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

}  // namespace
