#include "platform/content/banner_check.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/base/math.h"

namespace aha {
namespace {

using Json = nlohmann::ordered_json;

struct Place {
    Vec2 pos;     // centre, canvas pixels from the canvas centre
    float scale;  // of the parent: what the node's own offset and size are multiplied by
};

float Number(const Json& v, float fallback) {
    return v.is_number() ? v.get<float>() : fallback;
}

Vec2 Pair(const Json& j, const char* key, Vec2 fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() < 2) return fallback;
    return {Number((*it)[0], fallback.x), Number((*it)[1], fallback.y)};
}

// Where the file's animation states put a node: path from the scene root -> every keyed place.
using Slides = std::map<std::string, std::vector<Vec2>>;

void CollectSlides(const Json& node, const std::string& path, Slides& out) {
    if (auto a = node.find("animator"); a != node.end() && a->is_object())
        if (auto states = a->find("states"); states != a->end() && states->is_array())
            for (const Json& st : *states) {
                const Json* tracks = st.contains("clip") ? &st["clip"] : nullptr;
                if (!tracks || !tracks->contains("tracks") || !(*tracks)["tracks"].is_array()) continue;
                for (const Json& t : (*tracks)["tracks"]) {
                    if (t.value("prop", "") != "anchored" || !t.contains("path") || !t["path"].is_string())
                        continue;
                    std::string target = t["path"].get<std::string>();
                    std::string full = path.empty() ? target : target == "." ? path : path + "/" + target;
                    if (!t.contains("keys") || !t["keys"].is_array()) continue;
                    for (const Json& k : t["keys"])
                        if (k.is_array() && k.size() >= 3)
                            out[full].push_back({Number(k[1], 0), Number(k[2], 0)});
                }
            }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const Json& k : *kids)
            if (k.is_object() && k.contains("name") && k["name"].is_string())
                CollectSlides(
                    k,
                    path.empty() ? k["name"].get<std::string>() : path + "/" + k["name"].get<std::string>(),
                    out);
}

class Walker {
  public:
    Walker(const std::string& file, const Slides& slides, std::vector<ContentError>& errors)
        : file_(file), slides_(slides), errors_(errors) {}

    void Walk(const Json& node, const std::string& path, const std::vector<Place>& parents) {
        if (!node.is_object() || node.contains("template") || !node.value("ui", false)) return;
        Vec2 rect = Pair(node, "rect", {100, 100});
        // A popup drawn at scale 0 grows to its size when it opens: judge it at full size.
        float own = 1;
        if (auto s = node.find("scale"); s != node.end()) {
            own = s->is_array() && !s->empty() ? Number((*s)[0], 1) : Number(*s, 1);
            if (own == 0) own = 1;
        }
        std::vector<Vec2> locals{Pair(node, "anchored", {0, 0})};
        if (auto it = slides_.find(path); it != slides_.end())
            locals.insert(locals.end(), it->second.begin(), it->second.end());

        const float bannerTop = -kCanvasHeight / 2 + kAdBannerHeightPx;
        std::vector<Place> here;
        float lowest = INFINITY;
        for (const Place& p : parents)
            for (Vec2 l : locals) {
                Vec2 c{p.pos.x + l.x * p.scale, p.pos.y + l.y * p.scale};
                float w = rect.x * p.scale * own, h = rect.y * p.scale * own;
                // Slid out of sight there (a screen parked beside or below the canvas).
                if (std::fabs(c.x) >= (kCanvasWidth + w) / 2 || std::fabs(c.y) >= (kCanvasHeight + h) / 2)
                    continue;
                here.push_back({c, p.scale * own});
                lowest = std::min(lowest, c.y - h / 2);
            }
        if (here.empty()) return;
        bool backdrop = rect.x >= kCanvasWidth && rect.y >= kCanvasHeight;
        bool seen = node.contains("text") || node.contains("button") || node.contains("input") ||
                    node.contains("pointer") || node.contains("image");
        if (seen && !backdrop && lowest < bannerTop - 0.5f) {
            char what[160];
            std::snprintf(
                what, sizeof what,
                "reaches down to y %.0f px, under the %.0f px advert banner (its top edge is at y %.0f)",
                lowest, kAdBannerHeightPx, bannerTop);
            errors_.push_back({file_, path, what});
            return;  // its children go with it
        }
        if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
            for (const Json& k : *kids)
                if (k.is_object() && k.contains("name") && k["name"].is_string())
                    Walk(k, path + "/" + k["name"].get<std::string>(), here);
    }

  private:
    const std::string& file_;
    const Slides& slides_;
    std::vector<ContentError>& errors_;
};

}  // namespace

std::vector<ContentError> CheckUnderBanner(const std::string& file, const Json& doc) {
    std::vector<ContentError> errors;
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) return errors;
    const Json& root = doc["root"];
    Slides slides;
    CollectSlides(root, "", slides);
    Walker walker(file, slides, errors);
    std::vector<Place> canvas{{{0, 0}, 1}};
    if (root.value("ui", false)) {
        walker.Walk(root, root.value("name", "root"), canvas);
    } else if (auto kids = root.find("children"); kids != root.end() && kids->is_array()) {
        for (const Json& k : *kids)
            if (k.is_object() && k.contains("name") && k["name"].is_string())
                walker.Walk(k, k["name"].get<std::string>(), canvas);
    }
    return errors;
}

}  // namespace aha
