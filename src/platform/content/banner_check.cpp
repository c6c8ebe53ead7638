/*
 * Finds nodes that reach below the top edge of the advert banner, by two separate walks over raw
 * JSON. For scenes, CollectSlides first gathers the keyed anchored positions per node path, then
 * Walker carries down the places each parent can be in and judges the lowest visible edge. For
 * levels, WalkLevel adds up vertical offsets in world units and looks only at what can be touched.
 * Both stop at template instances, whose insides are not in the file.
 */
#include "platform/content/banner_check.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/base/math.h"

namespace aha {
namespace {

using Json = nlohmann::ordered_json;

// A node is carried as a list of these, one for each pairing of its own offsets with its parent's
// places, less those that are off screen.
struct Place {
    Vec2 pos;     // centre, canvas pixels from the canvas centre
    float scale;  // of the parent: what the node's own offset and size are multiplied by
};

float Number(const Json& v, float fallback) {
    return v.is_number() ? v.get<float>() : fallback;
}

// A missing key, a non-list or a list shorter than two gives the whole fallback. A single entry
// that is not a number falls back alone: ["a", 5] with fallback {100, 100} gives {100, 5}.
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
                // A clip given as a file name is a text, for which contains is false, so only
                // clips written inline are searched.
                if (!tracks || !tracks->contains("tracks") || !(*tracks)["tracks"].is_array()) continue;
                for (const Json& t : (*tracks)["tracks"]) {
                    if (t.value("prop", "") != "anchored" || !t.contains("path") || !t["path"].is_string())
                        continue;
                    std::string target = t["path"].get<std::string>();
                    // Track paths start at the animated node and "." is that node itself: under
                    // Menu, the target Panel/Ok is filed as Menu/Panel/Ok.
                    std::string full = path.empty() ? target : target == "." ? path : path + "/" + target;
                    if (!t.contains("keys") || !t["keys"].is_array()) continue;
                    // A key is [time, x, y]. Only the keyed places are kept, not those passed
                    // between them.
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
        // A template instance or a node without ui ends the walk here, together with everything
        // below it.
        if (!node.is_object() || node.contains("template") || !node.value("ui", false)) return;
        Vec2 rect = Pair(node, "rect", {100, 100});
        // A popup drawn at scale 0 grows to its size when it opens: judge it at full size.
        float own = 1;
        if (auto s = node.find("scale"); s != node.end()) {
            own = s->is_array() && !s->empty() ? Number((*s)[0], 1) : Number(*s, 1);
            if (own == 0) own = 1;
        }
        // The written position and the keyed ones are judged alike, so a node must be clear of the
        // banner both at rest and where it slides.
        std::vector<Vec2> locals{Pair(node, "anchored", {0, 0})};
        if (auto it = slides_.find(path); it != slides_.end())
            locals.insert(locals.end(), it->second.begin(), it->second.end());

        // Canvas y runs from -960 to 960, so a 150 px banner has its top edge at -960 + 150 =
        // -810.
        const float bannerTop = -kCanvasHeight / 2 + kAdBannerHeightPx;
        std::vector<Place> here;
        float lowest = INFINITY;
        for (const Place& p : parents)
            for (Vec2 l : locals) {
                // The parent's scale shrinks the offset, the node's own scale only its size: under
                // a parent at 0.5, an offset of -1000 lies 500 px down.
                Vec2 c{p.pos.x + l.x * p.scale, p.pos.y + l.y * p.scale};
                float w = rect.x * p.scale * own, h = rect.y * p.scale * own;
                // Slid out of sight there (a screen parked beside or below the canvas).
                if (std::fabs(c.x) >= (kCanvasWidth + w) / 2 || std::fabs(c.y) >= (kCanvasHeight + h) / 2)
                    continue;
                here.push_back({c, p.scale * own});
                lowest = std::min(lowest, c.y - h / 2);
            }
        // Off screen at each of its places, so its children are not judged either.
        if (here.empty()) return;
        bool backdrop = rect.x >= kCanvasWidth && rect.y >= kCanvasHeight;
        bool seen = node.contains("text") || node.contains("button") || node.contains("input") ||
                    node.contains("pointer") || node.contains("image");
        // The half pixel absorbs rounding for an edge lying right on the line. A 100 px high
        // button centred at -770 ends at -820 and is reported.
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
    // All three refer to what CheckUnderBanner holds, so a Walker must not outlive that call.
    const std::string& file_;
    const Slides& slides_;
    std::vector<ContentError>& errors_;
};

// The lowest local y, in world units, that a player can touch on the node; NAN for none.
float TouchBottom(const Json& n) {
    // NAN stands for "nothing yet", because 0 is a real answer.
    float low = NAN;
    auto lower = [&](float y) { low = std::isnan(low) ? y : std::min(low, y); };
    if (auto c = n.find("collider"); c != n.end() && c->is_object()) {
        float oy = Pair(*c, "offset", {0, 0}).y;
        // Circle is tried first, then polygon, then box, so a collider that names no shape counts
        // as a 1 by 1 box reaching 0.5 below its offset.
        if (c->contains("circle")) {
            lower(oy - Number((*c)["circle"], 0.5f));
        } else if (auto poly = c->find("polygon"); poly != c->end() && poly->is_array() && !poly->empty()) {
            for (const Json& p : *poly)
                if (p.is_array() && p.size() >= 2) lower(oy + Number(p[1], 0));
        } else {
            lower(oy - Pair(*c, "box", {1, 1}).y / 2);
        }
    }
    // Colliders are in world units but rect is in pixels: a 192 px high button reaches 96 / 192 =
    // 0.5 units down.
    if (n.value("ui", false) && (n.contains("button") || n.contains("pointer") || n.contains("input")))
        lower(-Pair(n, "rect", {100, 100}).y / 2 / kPixelsPerUnit);
    return low;
}

void WalkLevel(const Json& n, const std::string& path, float parentY, float bannerTop,
               const std::string& file, std::vector<ContentError>& errors) {
    if (!n.is_object()) return;
    float y = parentY + (n.value("ui", false) ? Pair(n, "anchored", {0, 0}).y / kPixelsPerUnit
                                              : Pair(n, "pos", {0, 0}).y);
    float low = TouchBottom(n);
    if (!std::isnan(low) && y + low < bannerTop - 1e-4f) {
        char what[160];
        std::snprintf(what, sizeof what,
                      "can be touched down to y %.2f, under the advert banner (its top edge is at y %.2f)",
                      y + low, bannerTop);
        errors.push_back({file, path, what});
    }
    // An instance has been judged by the keys written on it here; the template's own nodes are not
    // followed.
    if (n.contains("template")) return;
    if (auto kids = n.find("children"); kids != n.end() && kids->is_array())
        for (const Json& k : *kids)
            if (k.is_object())
                WalkLevel(k, path + "/" + k.value("name", std::string("Node")), y, bannerTop, file, errors);
}

}  // namespace

std::vector<ContentError> CheckLevelUnderBanner(const std::string& file, const Json& doc) {
    std::vector<ContentError> errors;
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) return errors;
    // The same edge as for scenes, in world units: -810 / 192 = -4.21875.
    const float bannerTop = (-kCanvasHeight / 2 + kAdBannerHeightPx) / kPixelsPerUnit;
    WalkLevel(doc["root"], doc["root"].value("name", std::string("Node")), 0, bannerTop, file, errors);
    return errors;
}

std::vector<ContentError> CheckUnderBanner(const std::string& file, const Json& doc) {
    std::vector<ContentError> errors;
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) return errors;
    const Json& root = doc["root"];
    Slides slides;
    CollectSlides(root, "", slides);
    Walker walker(file, slides, errors);
    std::vector<Place> canvas{{{0, 0}, 1}};
    // An interface root is walked itself. Otherwise only its direct children are tried, and Walk
    // leaves those without ui at once.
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
