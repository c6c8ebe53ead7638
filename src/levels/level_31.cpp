/*
 * Keeps a count that Add and Remove move by one and judges it only when Ok is called, while the
 * inherited dragging goes on apart from it.
 */
#include "levels/level_31.h"

#include <string>

#include "core/constants.h"
#include "core/root_gameobject.h"
#include "platform/engine.h"

namespace aha {

void Level_31_DragRope::Describe(ClassBuilder<Level_31_DragRope>& b) {
    b.field("text", &Level_31_DragRope::text);
    b.field("currentSelected", &Level_31_DragRope::currentSelected);
    b.op("Add", &Level_31_DragRope::Add)
        .op("Remove", &Level_31_DragRope::Remove)
        .op("Ok", &Level_31_DragRope::Ok);
}

// Static because the constructor passes its result to the base class, before this object's own
// members exist.
DragRules Level_31_DragRope::Rules() {
    DragRules r = DefaultDragRules(DragInput::Pointer);
    r.dragTag = Constants::Drop;  // the ropes carry "@DROP", not "@DRAG"
    return r;
}

void Level_31_DragRope::ShowCount() {
    TextView* t = text ? text->FindText() : nullptr;
    if (t) t->text = std::to_string(count);
}

void Level_31_DragRope::Add() {
    ++count;
    ShowCount();
}

void Level_31_DragRope::Remove() {
    --count;
    ShowCount();
}

// A wrong count is kept, so after 9 one Add and another Ok win.
void Level_31_DragRope::Ok() {
    if (count == 10)
        ReportWin(node(), winEff.get());
    else if (auto* root = Root())
        root->WrongEff(winEff.get());
}

}  // namespace aha
