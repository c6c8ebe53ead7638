#include "levels/content_rules.h"

#include <cmath>
#include <cstdio>

#include "platform/registry/proto.h"

namespace aha {

void RequireNodeFields(const ContentRuleCheck& c, const char* cls,
                       std::initializer_list<const char*> fields) {
    for (const char* f : fields) {
        const Value* v = c.FieldValue(f);
        if (!v || v->node < 0)
            c.fault(c.node, std::string("controllers/") + cls + "/fields/" + f, "is not set");
    }
}

void RequireTaggedNode(const ContentRuleCheck& c, const char* cls, std::initializer_list<const char*> tags,
                       const std::string& what) {
    for (const ProtoNode& n : c.proto.nodes) {
        bool all = true;
        for (const char* t : tags) all = all && n.name.find(t) != std::string::npos;
        if (all) return;
    }
    std::string named;
    for (const char* t : tags) named += (named.empty() ? "\"" : " and \"") + std::string(t) + "\"";
    c.fault(c.node, std::string("controllers/") + cls, "no node named with " + named + ": " + what);
}

void RequireSkeletonAnimations(const ContentRuleCheck& c, const char* cls, const char* field,
                               std::initializer_list<const char*> animations) {
    const std::string path = std::string("controllers/") + cls + "/fields/" + field;
    const Value* v = c.FieldValue(field);
    if (!v || v->node < 0 || v->node >= static_cast<int>(c.proto.nodes.size())) {
        c.fault(c.node, path, "is not set: the skeletal animation view is missing");
        return;
    }
    const ProtoNode& n = c.proto.nodes[v->node];
    if (!n.skeleton) {
        c.fault(c.node, path, "\"" + n.name + "\" has no skeleton view to play its animations on");
        return;
    }
    for (const char* a : animations)
        if (!n.skeleton->animations.count(a))
            c.fault(v->node, "skeleton/animations",
                    std::string("no animation \"") + a + "\", which " + cls + " plays");
}

void RequireSlideBinding(const ContentRuleCheck& c, const char* cls, const char* method) {
    for (const ProtoNode& n : c.proto.nodes)
        for (const ProtoBinding& b : n.onSlide)
            if (b.method == method) return;
    c.fault(c.node, std::string("controllers/") + cls,
            std::string("no node's slide event (pointer onSlide) is bound to ") + method +
                ": it could never run");
}

std::string ReferencedName(const ContentRuleCheck& c, const char* field) {
    const Value* v = c.FieldValue(field);
    if (!v || v->node < 0 || v->node >= static_cast<int>(c.proto.nodes.size())) return "";
    return c.proto.nodes[v->node].name;
}

int ReferencedNode(const ContentRuleCheck& c, const char* field) {
    const Value* v = c.FieldValue(field);
    if (!v || v->node < 0 || v->node >= static_cast<int>(c.proto.nodes.size())) return -1;
    return v->node;
}

std::string NumberText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

void RequirePinchReach(const ContentRuleCheck& c, const char* cls, const char* field, PinchGoal goal,
                       float target, bool world) {
    int at = ReferencedNode(c, field);
    if (at < 0) {
        c.fault(c.node, std::string("controllers/") + cls + "/fields/" + field, "is not set");
        return;
    }
    const ProtoNode& n = c.proto.nodes[at];
    std::string what = goal == PinchGoal::Shrink ? "shrinking" : "growing";
    if (!n.pinch) {
        c.fault(at, "",
                "has no pinch, and the level is won by " + what + " it to scale y " + NumberText(target));
        return;
    }
    // The parents scale the node's world scale, and with it what the pinch's limit means.
    float parents = 1;
    if (world)
        for (int p = n.parent; p >= 0; p = c.proto.nodes[p].parent) parents *= c.proto.nodes[p].scale.y;
    float start = std::fabs(n.scale.y * parents);
    bool shrink = goal == PinchGoal::Shrink;
    if (shrink ? !(start > target) : !(start < target))
        c.fault(at, "scale",
                "starts at scale y " + NumberText(start) + ", already " + (shrink ? "down to " : "up to ") +
                    NumberText(target) + ": the level would be won without a pinch");
    float limit = (shrink ? n.pinch->minScale : n.pinch->maxScale) * std::fabs(parents);
    if (shrink ? !(limit <= target) : !(limit >= target))
        c.fault(at, shrink ? "pinch/min" : "pinch/max",
                "lets the scale y stop at " + NumberText(limit) + ", short of " + NumberText(target) +
                    ": the level could never be won");
}

}  // namespace aha
