#include "levels/level_13.h"

#include "platform/engine.h"
#include "platform/registry/proto.h"

namespace aha {

void Level_13_DragDrop::Describe(ClassBuilder<Level_13_DragDrop>& b) {
    b.field("Point", &Level_13_DragDrop::Point).field("wordZInList", &Level_13_DragDrop::wordZInList);
    b.field("thinkBox", &Level_13_DragDrop::thinkBox);
    b.op("CheckWordLeft", &Level_13_DragDrop::CheckWordLeft);
    // Without the box's collider nothing is ever inside, and fewer than three right words can
    // never make three: either way the level could not be won.
    b.rule([](const ContentRuleCheck& c) {
        const std::string fields = "controllers/Level_13_DragDrop/fields/";
        const Value* box = c.FieldValue("thinkBox");
        if (!box || box->node < 0)
            c.fault(c.node, fields + "thinkBox", "the thought box is missing");
        else if (!c.proto.nodes[box->node].collider)
            c.fault(c.node, fields + "thinkBox",
                    "\"" + c.proto.nodes[box->node].name +
                        "\" has no collider: its bounds are the inside of the box");
        const Value* right = c.FieldValue("wordZInList");
        size_t n = right ? right->list.size() : 0;
        if (n < 3)
            c.fault(
                c.node, fields + "wordZInList",
                "needs at least three words (the box wins with exactly three), found " + std::to_string(n));
    });
}

// A word counts by its pivot, not by its picture: one whose card overlaps the edge but whose
// middle is outside is out. The bounds are flat at the box's depth, and so is the test.
int Level_13_DragDrop::CountInside(const std::vector<Ref<Node>>& words) const {
    Node* box = thinkBox.get();
    if (!box) return 0;
    Rect r = Engine::Get().physics().Bounds(box);
    float z = box->position().z;
    int n = 0;
    for (auto& w : words) {
        if (!w) continue;
        Vec3 p = w->position();
        if (p.z == z && r.Contains(p.xy())) ++n;
    }
    return n;
}

void Level_13_DragDrop::CheckWordLeft() {
    countTextOut = CountInside(Point);
    countTextZIn = CountInside(wordZInList);
    if (countTextOut != 0 || countTextZIn != 3) return;
    ReportWin(node(), winEff.get());
}

}  // namespace aha
