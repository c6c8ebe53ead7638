/*
 * Checks a level template before play: the functions look through the nodes in c.proto.nodes and
 * hand what they find wrong to c.fault, with the node index, a path and a sentence. They return no
 * verdict, and none of them changes the template. A reference field resolves to a node index,
 * where a negative number means unset. ReferencedNode folds an index beyond the list into that
 * same case, and RequirePinchReach builds on it. Level controllers call these functions from the
 * rules they register.
 */
#include "levels/content_rules.h"

#include <cmath>
#include <cstdio>

#include "platform/registry/proto.h"

namespace aha {

void RequireNodeFields(const ContentRuleCheck& c, const char* cls,
                       std::initializer_list<const char*> fields) {
    // The loop goes on after a fault, so one run reports every unset field in the list.
    for (const char* f : fields) {
        const Value* v = c.FieldValue(f);
        if (!v || v->node < 0)
            c.fault(c.node, std::string("controllers/") + cls + "/fields/" + f, "is not set");
    }
}

void RequireTaggedNode(const ContentRuleCheck& c, const char* cls, std::initializer_list<const char*> tags,
                       const std::string& what) {
    // One single node has to carry all the tags, as substrings in any order. With {"!Grass",
    // "@DRAG"}, one node holding the first tag and another holding the second do not pass.
    for (const ProtoNode& n : c.proto.nodes) {
        bool all = true;
        for (const char* t : tags) all = all && n.name.find(t) != std::string::npos;
        if (all) return;
    }
    // The empty test picks the opening quote or the joining word, so two tags read "!Grass" and
    // "@DRAG" in the message.
    std::string named;
    for (const char* t : tags) named += (named.empty() ? "\"" : " and \"") + std::string(t) + "\"";
    c.fault(c.node, std::string("controllers/") + cls, "no node named with " + named + ": " + what);
}

void RequireSkeletonAnimations(const ContentRuleCheck& c, const char* cls, const char* field,
                               std::initializer_list<const char*> animations) {
    const std::string path = std::string("controllers/") + cls + "/fields/" + field;
    const Value* v = c.FieldValue(field);
    // The upper bound matters as much as the unset test, because the index is used on nodes right
    // below.
    if (!v || v->node < 0 || v->node >= static_cast<int>(c.proto.nodes.size())) {
        c.fault(c.node, path, "is not set: the skeletal animation view is missing");
        return;
    }
    const ProtoNode& n = c.proto.nodes[v->node];
    if (!n.skeleton) {
        c.fault(c.node, path, "\"" + n.name + "\" has no skeleton view to play its animations on");
        return;
    }
    // Missing animations are reported against the node that owns the skeleton, one fault each,
    // while the faults above point at the controller's field.
    for (const char* a : animations)
        if (!n.skeleton->animations.count(a))
            c.fault(v->node, "skeleton/animations",
                    std::string("no animation \"") + a + "\", which " + cls + " plays");
}

// The first binding with this method name on any node is enough; the fault is raised only after
// the whole template has been searched.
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

// An index outside the node list also gives -1, so a caller that has ruled out -1 may index nodes
// directly.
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

// Two separate faults are possible: a start that already meets the goal, and a limit that stops
// short of it. For a shrink to 0.1 with scale y 0.5 under a parent of 2, the start is 1, which is
// fine. A minScale of 0.04 then gives a limit of 0.08 and passes, while 0.06 gives 0.12 and is
// reported.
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
    // Absolute values are compared, so a mirrored node with a negative scale counts by its size.
    float start = std::fabs(n.scale.y * parents);
    bool shrink = goal == PinchGoal::Shrink;
    // A start exactly on the target is a fault, while a limit exactly on it passes below. Writing
    // the tests as negated comparisons also makes a NaN count as a fault.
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

// Digits are joined wherever they stand in the name, so "a1b2" gives 12.
std::optional<int> PosListIndex(std::string_view name) {
    long long v = 0;
    bool any = false;
    for (char ch : name) {
        if (ch < '0' || ch > '9') continue;
        any = true;
        v = v * 10 + (ch - '0');
        // Stopping beyond 1000000 keeps v from overflowing on a long name and keeps the cast to
        // int exact.
        if (v > 1000000) return std::nullopt;
    }
    if (!any) return std::nullopt;
    return static_cast<int>(v);
}

void CheckPosListButtons(const ContentRuleCheck& c, const char* method, const std::string& what) {
    const Value* list = c.FieldValue("posList");
    // A missing posList counts as having no entries, so any index is then out of range.
    size_t entries = list ? list->list.size() : 0;
    for (size_t i = 0; i < c.proto.nodes.size(); ++i) {
        const ProtoNode& pn = c.proto.nodes[i];
        for (size_t k = 0; k < pn.onClick.size(); ++k) {
            const ProtoBinding& b = pn.onClick[k];
            // Only bindings that call this controller's method with a node as argument matter.
            // That argument is the button being checked, while the fault is placed on node i,
            // which holds the binding.
            if (b.node != c.node || b.method != method || b.arg.node < 0) continue;
            const ProtoNode& button = c.proto.nodes[b.arg.node];
            std::string at = "button/onClick/" + std::to_string(k);
            std::string named = what + " \"" + button.name + "\"";
            // The exact name "2" is a special case and is never checked as an index.
            if (button.name == "2") {
                if (!button.simpleAnimation)
                    c.fault(static_cast<int>(i), at,
                            named + " wobbles with its simple animation, but has none");
                continue;
            }
            auto index = PosListIndex(button.name);
            if (!index)
                c.fault(static_cast<int>(i), at,
                        named + " has no digits: " + method + " reads them as an index into posList");
            else if (static_cast<size_t>(*index) >= entries)
                c.fault(static_cast<int>(i), at,
                        named + " names posList entry " + std::to_string(*index) + ", but posList has " +
                            std::to_string(entries) + " entries");
        }
    }
}

}  // namespace aha
