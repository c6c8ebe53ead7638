#pragma once
// The advert banner covers the bottom strip of every screen and takes the taps that land on it,
// so a screen must not put anything a player reads or presses there. This check walks a scene
// file's interface nodes at every place the file's animation states slide them to.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/content.h"

namespace aha {

// Faults for the interface nodes of `doc` (a scene file, `file` relative to the content folder)
// that reach below the banner's top edge while on screen. Inactive nodes count: they are shown
// later. Full-screen backdrops are left alone; they sit behind the banner by design.
std::vector<ContentError> CheckUnderBanner(const std::string& file, const nlohmann::ordered_json& doc);

// The same for a level template (`file` under levels/), in world units: the nodes whose colliders
// or interface buttons reach below the banner's top edge, as tools/levels/worldkit.py refuses
// them when it writes a level. Rotation and scale are left out, as there.
std::vector<ContentError> CheckLevelUnderBanner(const std::string& file, const nlohmann::ordered_json& doc);

}  // namespace aha
