// The level grid's back control, the rank badge, and a small helper that content uses to
// close a popup.
#pragma once
#include <vector>

#include "platform/registry/classdb.h"

namespace aha {

class SelectLevel : public Controller {
  public:
    static void Describe(ClassBuilder<SelectLevel>& b) {
        b.field("canvas", &SelectLevel::canvas);
        b.op("Back", &SelectLevel::Back);
    }
    Ref<Node> canvas;
    void Back();
};

class RankIcon : public Controller {
  public:
    static void Describe(ClassBuilder<RankIcon>& b) { b.field("passLevel", &RankIcon::passLevel); }
    int passLevel = 0;
    void Start() override;
};

// Hides its own node (and any others listed) with a short shrink; bound to close buttons.
class UiHide : public Controller {
  public:
    static void Describe(ClassBuilder<UiHide>& b) {
        b.field("alsoHide", &UiHide::alsoHide);
        b.op("Hide", &UiHide::Hide);
    }
    std::vector<Ref<Node>> alsoHide;
    void Hide();
};

}  // namespace aha
