#include "levels/level_13.h"

#include "platform/engine.h"

namespace aha {

void Level_13_DragDrop::Describe(ClassBuilder<Level_13_DragDrop>& b) {
    b.field("Point", &Level_13_DragDrop::Point).field("wordZInList", &Level_13_DragDrop::wordZInList);
    b.field("thinkBox", &Level_13_DragDrop::thinkBox);
    b.op("CheckWordLeft", &Level_13_DragDrop::CheckWordLeft);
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
